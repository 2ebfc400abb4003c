/*
 * Feeds stack trace texts to StackTrace::parse and compares the resulting frames, flattened to
 * strings by describe, with expected lists. The rest builds on such frames: shortening member
 * names, deriving a location and package, folding runs of runtime and framework frames with
 * simplified, and turning frames into editor targets. Tests with a table come in pairs: the _data
 * function fills rows, then Qt Test runs the slot of the same name once per row, where QFETCH
 * reads the columns by name and type. The last pair feeds inputs of about 1 MB and bounds the
 * time.
 */
#include "extensions/source_link.h"
#include "extensions/stack_trace.h"
#include "extensions/stack_trace_parser.h"

#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

#include <functional>

using namespace corvane;

using TextMaker = std::function<std::string()>;
// Lets QTest::addColumn and QFETCH carry the std::function inside a QVariant. It has to stay at
// global scope, because the macro specialises a template of Qt's own and would not compile inside
// the unnamed namespace below.
Q_DECLARE_METATYPE(TextMaker)

namespace {

// Passed to simplified and isLink. The bin/main.dart frame of the runtime fixture lies under this
// directory, so changing one without the other changes which frames count as belonging to the
// project.
constexpr std::string_view projectDir = "/home/dev/shop/shop_server";

// CORVANE_FIXTURES must be a string literal supplied by the build, since it is joined to the
// neighbouring literal by the preprocessor's rules. The file is opened without QIODevice::Text, so
// its line endings reach the parser untouched.
std::string fixture(const char* name) {
    QFile file(QStringLiteral(CORVANE_FIXTURES "/stack_traces/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        // qFatal ends the whole process, so a missing file stops the run instead of being parsed
        // as an empty trace.
        qFatal("missing fixture %s", name);
    }
    return file.readAll().toStdString();
}

// One line per frame, innermost first: "uri|line|column|member", or "unparsed|<line>".
QStringList describe(const StackTrace& trace) {
    QStringList out;
    for (const StackFrame& frame : trace.frames()) {
        // An unparsed frame keeps its raw line in member(), so it is handled first and gets its
        // own prefix. A frame with the same text in its member can then not be mistaken for it.
        if (frame.isUnparsed()) {
            out << QStringLiteral("unparsed|") + QString::fromStdString(frame.member());
            continue;
        }
        // An absent number becomes "-", which keeps it apart from a real 0.
        const auto number = [](std::optional<int> n) {
            return n ? QString::number(*n) : QStringLiteral("-");
        };
        out << QString::fromStdString(frame.uri()) + '|' + number(frame.line()) + '|' +
                   number(frame.column()) + '|' + QString::fromStdString(frame.member());
    }
    return out;
}

// Every part gets its own newline, the last one included: {"a", "b"} gives "a\nb\n". The text
// therefore never ends in the middle of a line, a case the parser treats specially.
std::string lines(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += part;
        text += '\n';
    }
    return text;
}

// Shared by parsesFixtures and simplifies. The latter picks entries by index (0, 1, 3, 4, 7 and
// 8), so inserting or reordering entries here means adjusting those indexes too.
const QStringList runtimeFixtureFrames{
    "package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
    "package:shop_server/src/endpoints/order.dart|30|-|OrderEndpoint.create.<fn>",
    "dart:async/zone.dart|-|-|_rootRunUnary",
    "data:,|4|7|new Future.<fn>",
    "|-|-|...",
    "package:corvane/src/server/session.dart|88|12|Session.run.<async>",
    "package:corvane/src/server/server.dart|-|-|Server.handle.<async>",
    "unparsed|this line is not a frame",
    "file:///home/dev/shop/shop_server/bin/main.dart|9|3|main",
};

} // namespace

// The private slots are the tests, which Qt Test finds through the meta-object and runs in the
// order of declaration. A slot ending in _data is not a test itself but the table of the slot it
// is named after.
class TestStackTrace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesFixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("runtime form") << "runtime.txt" << runtimeFixtureFrames;
        // The parts of a chained trace leave no marker between them: their frames are simply
        // appended in the order of the text.
        QTest::newRow("chained parts are concatenated")
            << "chained.txt"
            << QStringList{"package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                           "package:corvane/src/server/session.dart|64|5|Session.run",
                           "file:///home/dev/shop/shop_server/bin/main.dart|9|3|main"};
        // This form has no "#0" numbers. A path without a scheme stays relative as written, and a
        // library may appear without a file, as dart:async does.
        QTest::newRow("compact form")
            << "compact.txt"
            << QStringList{
                   "package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                   "package:shop_server/src/endpoints/order.dart|30|-|OrderEndpoint.create.<fn>",
                   "dart:async|-|-|_CustomZone.runUnary",
                   "lib/src/jobs/cleanup.dart|7|1|CleanupJob.run",
                   "|-|-|...",
               };
    }
    void parsesFixtures() {
        QFETCH(QString, file);
        QFETCH(QStringList, frames);
        // The temporary from toUtf8 lives until the end of the full expression, so the pointer is
        // still valid while fixture reads it.
        QCOMPARE(describe(StackTrace::parse(fixture(file.toUtf8().constData()))), frames);
    }

    // Single lines probing the frame pattern: where the member ends, which colons belong to the
    // URI, and what turns a line into an unparsed frame.
    void parsesLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        // Empty text gives no frames at all, not one unparsed frame holding an empty line.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("only white space and suspensions")
            << " \n<asynchronous suspension>\n\t" << QStringList{};
        // The member runs up to the last " (" that can open a URI, so "(baz)" stays part of the
        // member.
        QTest::newRow("member with parentheses") << "#0      Foo.bar (baz) (package:a/b.dart:1:2)"
                                                 << QStringList{"package:a/b.dart|1|2|Foo.bar (baz)"};
        // The last " (" encloses nothing and a URI needs at least one character, so the split
        // falls back to the earlier " (". Everything from there to the final ")" is then the URI,
        // and since it no longer ends in digits, 3 is not read as a line number.
        QTest::newRow("empty parentheses are not the URI")
            << "#0      Foo.bar (package:a/b.dart:3) ()" << QStringList{"package:a/b.dart:3) (|-|-|Foo.bar"};
        // Numbers are taken from the end: of 1:2:3 the last two become line and column, and 1
        // stays in the URI.
        QTest::newRow("at most two numbers") << "#12 f (file:///x:1:2:3)" << QStringList{"file:///x:1|2|3|f"};
        // Taking both numbers would leave the URI empty, so ":12" is kept as the URI and 5 becomes
        // the line.
        QTest::newRow("URI made of numbers keeps one") << "#0 f (:12:5)" << QStringList{":12|5|-|f"};
        QTest::newRow("colon without digits stays in the URI")
            << "#0 f (package:a/b.dart:x)" << QStringList{"package:a/b.dart:x|-|-|f"};
        QTest::newRow("tabs and Unicode spaces after the number")
            << "#0\t\u00a0 f (dart:core)" << QStringList{"dart:core|-|-|f"};
        // The text ends in ".da", a beginning of ".dart", which marks a trace cut off by a length
        // limit. Such a last line is dropped rather than reported as unparsed.
        QTest::newRow("last line cut inside .dart is dropped")
            << "#0 f (dart:core)\n#1 g (dart:co.da" << QStringList{"dart:core|-|-|f"};
        QTest::newRow("only line cut inside .dart") << "#0 g (dart:co.da" << QStringList{};
        // The same text followed by another line cannot be a cut end, so it is kept as an unparsed
        // frame.
        QTest::newRow("cut line that is not last is unparsed")
            << "#0 g (dart:co.da\n#1 f (dart:core)"
            << QStringList{"unparsed|#0 g (dart:co.da", "dart:core|-|-|f"};
        QTest::newRow("no white space after the number")
            << "#0f (a.dart)" << QStringList{"unparsed|#0f (a.dart)"};
        QTest::newRow("no number") << "# f (a.dart)" << QStringList{"unparsed|# f (a.dart)"};
        // A frame line must end with its ")". One space after it makes the line unparsed, and the
        // space is preserved in the kept text.
        QTest::newRow("trailing space")
            << "#0 f (a.dart) \n#1 g (b.dart)" << QStringList{"unparsed|#0 f (a.dart) ", "b.dart|-|-|g"};
        // The carriage return belongs to the line ending. If it stayed in the line, the ")" would
        // no longer be last and both lines would be unparsed, as in the row above.
        QTest::newRow("windows line endings") << "#0 f (a.dart)\r\n#1 g (b.dart)\r\n"
                                              << QStringList{"a.dart|-|-|f", "b.dart|-|-|g"};
        // 99999999999 does not fit a 32-bit int, whose maximum is 2147483647. The whole line then
        // becomes unparsed, instead of a frame with a wrapped or missing number.
        QTest::newRow("line number too large")
            << "#0 f (a.dart:99999999999)" << QStringList{"unparsed|#0 f (a.dart:99999999999)"};
        // "%zz" is not a percent sign with two hexadecimal digits, so the URI is malformed and the
        // line is kept as text.
        QTest::newRow("malformed escape in URI")
            << "#0 f (file:///a%zz.dart:1)" << QStringList{"unparsed|#0 f (file:///a%zz.dart:1)"};
        // Nothing stands before the first gap or after the second. Empty parts add no frames, and
        // the gap lines themselves are not reported as unparsed.
        QTest::newRow("asynchronous gap with empty parts")
            << "===== asynchronous gap ===========================\n#0 f (dart:core)\n"
               "===== asynchronous gap ===========================\n"
            << QStringList{"dart:core|-|-|f"};
    }
    void parsesLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, frames);
        QCOMPARE(describe(StackTrace::parse(text.toStdString())), frames);
    }

    void rewritesMembers_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("closure") << "A.<anonymous closure>.<anonymous closure>"
                                 << "A.<fn>.<fn>";
        QTest::newRow("async body") << "A.<run_async_body>"
                                    << "A.<async>";
        // The closure marker brings its own "<" and ">". The outer pair is replaced as a whole, so
        // no "<fn>" is left inside the result.
        QTest::newRow("async body of a closure") << "A.<<anonymous closure>_async_body>"
                                                 << "A.<async>";
        // The match starts at the first "<", not at the one nearest to the suffix, so
        // "<x<y_async_body>" is replaced in one piece and ".z" stays.
        QTest::newRow("body reaching back to an earlier <") << "A.<x<y_async_body>.z"
                                                            << "A.<async>.z";
        // At least one character is needed between "<" and the suffix, so this name is left alone.
        QTest::newRow("nothing before the suffix") << "A.<_async_body>"
                                                   << "A.<_async_body>";
        QTest::newRow("suffix not closing the bracket") << "A.<run_async_body.x>"
                                                        << "A.<run_async_body.x>";
        // Each body ends at its own ">". A match reaching from the first "<" to the last ">" would
        // give a single "<async>".
        QTest::newRow("two bodies") << "<a_async_body><b_async_body>"
                                    << "<async><async>";
    }
    void rewritesMembers() {
        QFETCH(QString, member);
        QFETCH(QString, rewritten);
        QCOMPARE(QString::fromStdString(StackTraceParser::rewriteMember(member.toStdString())), rewritten);
    }

    void derivesValues_data() {
        QTest::addColumn<QString>("uri");
        QTest::addColumn<int>("line"); // 0: absent
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("workingDirectory");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("package"); // "-": none
        QTest::addColumn<bool>("core");
        QTest::newRow("package") << "package:shop_server/src/endpoints/order.dart" << 42 << 7 << "/w"
                                 << "package:shop_server/src/endpoints/order.dart 42:7"
                                 << "shop_server" << false;
        // A dart: URI makes isCore true and has no package, even though its path looks much like
        // that of a package URI.
        QTest::newRow("core") << "dart:core-patch/errors_patch.dart" << 10 << 0 << "/w"
                              << "dart:core-patch/errors_patch.dart 10"
                              << "-" << true;
        // A column means nothing without its line, so the location leaves it out.
        QTest::newRow("column without line") << "package:a/b.dart" << 0 << 5 << "/w"
                                             << "package:a/b.dart"
                                             << "a" << false;
        // A data URI can carry a whole program in its text, so the location shows "data:..." in
        // its place and still appends the position.
        QTest::newRow("data") << "data:," << 4 << 7 << "/w"
                              << "data:... 4:7"
                              << "-" << false;
        QTest::newRow("file inside the working directory")
            << "file:///home/dev/shop/bin/main.dart" << 9 << 3 << "/home/dev/shop"
            << "bin/main.dart 9:3"
            << "-" << false;
        QTest::newRow("file next to it") << "file:///home/dev/other/a.dart" << 1 << 0 << "/home/dev/shop"
                                         << "../other/a.dart 1"
                                         << "-" << false;
        // The relative form would be ../../../../opt/tools/x.dart, seven components against four
        // for the absolute path with its root counted, so the absolute path is used.
        QTest::newRow("file far away stays absolute")
            << "file:///opt/tools/x.dart" << 0 << 0 << "/home/dev/shop/server"
            << "/opt/tools/x.dart"
            << "-" << false;
        // The tie: ../../x.dart has three components, and /a/x.dart has three as well, counting
        // the root. The relative form wins when the counts are equal.
        QTest::newRow("as many components is relative") << "file:///a/x.dart" << 0 << 0 << "/a/b/c"
                                                        << "../../x.dart"
                                                        << "-" << false;
        // Here ../../x.dart has three components against two for /x.dart, so the path stays
        // absolute.
        QTest::newRow("one component more is absolute") << "file:///x.dart" << 0 << 0 << "/a/b"
                                                        << "/x.dart"
                                                        << "-" << false;
        // "%20" is decoded before the path is compared with the working directory, and the
        // trailing slash of that directory makes no difference.
        QTest::newRow("escaped file path")
            << "file:///home/my%20shop/bin/main.dart" << 2 << 0 << "/home/my shop/"
            << "bin/main.dart 2"
            << "-" << false;
        QTest::newRow("no scheme, relative") << "lib/src/a.dart" << 3 << 1 << "/p"
                                             << "lib/src/a.dart 3:1"
                                             << "-" << false;
        // The path is normalised first, dropping "." and letting ".." cancel "x". The result
        // /p/lib/a.dart is then made relative to /p.
        QTest::newRow("no scheme, absolute") << "/p/lib/./x/../a.dart" << 0 << 0 << "/p"
                                             << "lib/a.dart"
                                             << "-" << false;
    }
    void derivesValues() {
        QFETCH(QString, uri);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, workingDirectory);
        QFETCH(QString, location);
        QFETCH(QString, package);
        QFETCH(bool, core);
        // Turns the table's 0 into an absent value, so a row cannot stand for a frame whose line
        // really is 0.
        const auto given = [](int n) { return n ? std::optional<int>(n) : std::nullopt; };
        const StackFrame frame(uri.toStdString(), given(line), given(column), "m");
        QCOMPARE(QString::fromStdString(frame.location(workingDirectory.toStdString())), location);
        QCOMPARE(frame.package() ? QString::fromStdString(*frame.package()) : QStringLiteral("-"), package);
        QCOMPARE(frame.isCore(), core);
    }

    void unparsedFrameHasNoDerivedValues() {
        // The text contains both a dart: URI and a package URI. Neither may leak into the derived
        // values, since an unparsed frame is plain text.
        const StackFrame frame = StackFrame::unparsed("dart:core (package:a/b.dart)");
        QCOMPARE(frame.library("/w"), std::string("unparsed"));
        QCOMPARE(frame.location("/w"), std::string("unparsed"));
        QVERIFY(!frame.package());
        QVERIFY(!frame.isCore());
        QVERIFY(!frame.line());
    }

    void simplifies_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("simplified");
        QTest::newRow("project, then framework, then runtime")
            << QString::fromStdString(fixture("folding.txt"))
            << QStringList{
                   "package:shop_server/src/endpoints/order.dart|51|7|OrderEndpoint._validate",
                   "package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                   "package:shop_server/src/data/order_repository.dart|33|11|OrderRepository.insert",
                   "package:shop_server/src/generated/order.dart|40|9|Order.fromJson",
                   "package:corvane/src/server/server.dart|180|3|Server.start.<fn>",
               };
        // Unparsed frames break runs; an "<async>" frame without a line folds to its library.
        QTest::newRow("runtime fixture")
            << QString::fromStdString(fixture("runtime.txt"))
            << QStringList{
                   runtimeFixtureFrames[0],        runtimeFixtureFrames[1],
                   "dart:async|-|-|_rootRunUnary", runtimeFixtureFrames[3],
                   runtimeFixtureFrames[4],        "package:corvane|-|-|Server.handle.<async>",
                   runtimeFixtureFrames[7],        runtimeFixtureFrames[8],
               };
        // Frames are innermost first, so the outermost of the run b, c, d is d. It alone survives,
        // reduced to its library without line or column. The project frames on both sides stay
        // whole.
        QTest::newRow("runtime run in the middle keeps its outermost frame")
            << QString::fromStdString(
                   lines({"#0 a (package:app/a.dart:1:1)", "#1 b (dart:async/zone.dart:10)",
                          "#2 c (dart:async-patch/async_patch.dart:20:3)",
                          "#3 d (package:stack_trace/src/chain.dart:5)", "#4 e (package:app/e.dart:2)"}))
            << QStringList{"package:app/a.dart|1|1|a", "package:stack_trace|-|-|d",
                           "package:app/e.dart|2|-|e"};
        // A runtime frame at the outer end is normally dropped, but not when it is the last one
        // left: the result would otherwise be empty.
        QTest::newRow("a lone runtime frame stays")
            << "#0 main (dart:core-patch/errors_patch.dart:1)" << QStringList{"dart:core|-|-|main"};
        // The unparsed line splits b and c into two runs. The first is reduced to dart:core, while
        // c, being outermost in the trace, is dropped altogether.
        QTest::newRow("unparsed frame between runtime frames")
            << QString::fromStdString(lines({"#0 a (package:app/a.dart:1)", "#1 b (dart:core/x.dart:1)",
                                             "garbage", "#2 c (dart:isolate/y.dart:2)"}))
            << QStringList{"package:app/a.dart|1|-|a", "dart:core|-|-|b", "unparsed|garbage"};
        // b to e form one run, of which the outermost, e, is kept with its line. corvane_auth is
        // not folded although its name starts with "corvane", which also separates g from the
        // earlier run.
        QTest::newRow("framework packages fold together, others do not")
            << QString::fromStdString(
                   lines({"#0 a (package:app/a.dart:1)", "#1 b (package:retry/retry.dart:3)",
                          "#2 c (package:postgres/src/conn.dart:4:2)",
                          "#3 d (package:corvane_postgres_pool/pool.dart:5)",
                          "#4 e (package:executor/executor.dart:6)",
                          "#5 f (package:corvane_auth/auth.dart:7)", "#6 g (package:corvane/server.dart:8)"}))
            << QStringList{"package:app/a.dart|1|-|a", "package:executor/executor.dart|6|-|e",
                           "package:corvane_auth/auth.dart|7|-|f", "package:corvane/server.dart|8|-|g"};
    }
    void simplifies() {
        QFETCH(QString, text);
        QFETCH(QStringList, simplified);
        const StackTrace trace = StackTrace::parse(text.toStdString());
        QCOMPARE(describe(trace.simplified(projectDir)), simplified);
    }

    void linksFramesOfTheServerPackage_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("link");
        QTest::addColumn<QString>("target");
        QTest::newRow("line and column")
            << "#3 OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)" << true
            << "lib/src/endpoints/order.dart:12:5";
        QTest::newRow("line only") << "#0 f (package:shop_server/src/a.dart:12)" << true
                                   << "lib/src/a.dart:12";
        QTest::newRow("no line") << "#0 f (package:shop_server/src/a.dart)" << true << "lib/src/a.dart";
        QTest::newRow("other package") << "#0 f (package:shelf/shelf.dart:3)" << false << "";
        // The prefix compared ends in a slash, so "shop_server_client" does not pass for
        // "shop_server".
        QTest::newRow("package sharing the name's start")
            << "#0 f (package:shop_server_client/a.dart:3)" << false << "";
        // Lying inside the project directory is not enough: a link needs a package URI of the
        // server.
        QTest::newRow("file of the project")
            << "#0 f (file:///home/dev/shop/shop_server/lib/a.dart:3)" << false << "";
        // The line starts with the right prefix but is not a frame, so the text must not be taken
        // for a URI.
        QTest::newRow("unparsed") << "package:shop_server/a.dart" << false << "";
    }
    void linksFramesOfTheServerPackage() {
        QFETCH(QString, line);
        QFETCH(bool, link);
        QFETCH(QString, target);
        const SourceLink links("shop_server");
        QCOMPARE(links.serverPackagePrefix(), std::string("package:shop_server/"));
        const StackTrace trace = StackTrace::parse(line.toStdString());
        // Guards the call to front() below: QCOMPARE returns from the test when the count differs.
        QCOMPARE(trace.frames().size(), std::size_t(1));
        const StackFrame& frame = trace.frames().front();
        QCOMPARE(links.isLink(frame, projectDir), link);
        if (link) {
            QCOMPARE(QString::fromStdString(
                         SourceLink::editorTarget(links.filePath(frame), frame.line(), frame.column())),
                     target);
        }
    }

    void editorTargetIgnoresColumnWithoutLine() {
        QCOMPARE(SourceLink::editorTarget("lib/a.dart", std::nullopt, 5), std::string("lib/a.dart"));
    }

    // Hostile texts of about 1 MB must be read in linear time without deep recursion: a quadratic
    // reading would take minutes, so the generous bound only catches that, not a slow machine.
    void largeInputsStayFast_data() {
        QTest::addColumn<TextMaker>("make");
        QTest::addColumn<int>("frames");
        // Being constexpr, it can be used in the lambdas below without a capture.
        constexpr std::size_t mb = 1 << 20;
        QTest::newRow("open parentheses") << TextMaker([] { return "#0 " + std::string(mb, '('); }) << 1;
        // Each " (" might open the URI, so a parser that tried them one by one, scanning to the
        // end each time, would need quadratic time.
        QTest::newRow("many candidate separators") << TextMaker([] {
            std::string text = "#0 f";
            for (std::size_t i = 0; i < mb / 2; ++i) {
                text += " (";
            }
            return text + "x)";
        }) << 1;
        // Half a million ":1" pairs end the URI, of which at most two may be taken as numbers.
        QTest::newRow("colons and digits") << TextMaker([] {
            std::string text = "#0 f (a";
            for (std::size_t i = 0; i < mb / 2; ++i) {
                text += ":1";
            }
            return text + ")";
        }) << 1;
        QTest::newRow("brackets in the member")
            << TextMaker([] { return "#0 " + std::string(mb, '<') + " (a.dart:1)"; }) << 1;
        // The marker has 19 characters, so mb / 20 repetitions stay just under 1 MB. Each one has
        // to be rewritten, which is slow if the rest of the text is moved every time.
        QTest::newRow("closure markers") << TextMaker([] {
            std::string text = "#0 ";
            for (std::size_t i = 0; i < mb / 20; ++i) {
                text += "<anonymous closure>";
            }
            return text + " (a.dart:1)";
        }) << 1;
        QTest::newRow("white space") << TextMaker([] { return "#0" + std::string(mb, ' ') + "f (a)"; }) << 1;
        QTest::newRow("compact with wide gap")
            << TextMaker([] { return "a 1:1" + std::string(mb, '\t') + "x"; }) << 1;
        // The line is 16 bytes long with its newline, so mb / 16 of them make exactly 1 MB and
        // 65536 frames.
        QTest::newRow("many short lines") << TextMaker([] {
            std::string text;
            for (std::size_t i = 0; i < mb / 16; ++i) {
                text += "#1 f (a.dart:1)\n";
            }
            return text;
        }) << int(mb / 16);
    }
    void largeInputsStayFast() {
        QFETCH(TextMaker, make);
        QFETCH(int, frames);
        // The text is built before the timer starts, so the bound covers parsing and simplifying
        // alone.
        const std::string text = make();
        QElapsedTimer timer;
        timer.start();
        const StackTrace trace = StackTrace::parse(text);
        const StackTrace simplified = trace.simplified(projectDir);
        QCOMPARE(trace.frames().size(), std::size_t(frames));
        // Folding may drop or shorten frames but must not add any.
        QVERIFY(simplified.frames().size() <= trace.frames().size());
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    }
};

// Provides main with a QCoreApplication, so no display is needed. The .moc file is included after
// the class because Q_OBJECT is used in a source file, and the generated code needs the full class
// definition.
QTEST_GUILESS_MAIN(TestStackTrace)
#include "tst_extensions_stack_trace.moc"

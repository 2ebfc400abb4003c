/*
 * Parses stack traces of several textual forms and checks the frames, then what is derived from
 * them: simplified traces, rewritten member names, displayed locations and editor targets. Most
 * tests are pairs in which a _data slot fills a table and Qt Test runs the slot of the same name
 * once for each row. The text goes through StackTrace::parse, and describe or shown turns each
 * frame into one string, so a whole trace is compared as a list. describe prints the stored
 * fields, while shown prints the location as displayed relative to projectDir; a test of parsing
 * details uses the first, a test of display the second.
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
// Lets QTest::addColumn and QFETCH carry a TextMaker. The macro has to stand at global scope,
// outside the unnamed namespace below. The rows of largeInputsStayFast hold a function instead of
// a text, so a text of about 1 MB exists only while its own row runs.
Q_DECLARE_METATYPE(TextMaker)

namespace {

// The same path occurs in the file URIs of the expected frames. Its last component, shop_server,
// is also the package name that the link tests use, so changing one means changing the others.
constexpr std::string_view projectDir = "/home/dev/shop/shop_server";

// Reads the bytes as they are, without translating line endings. A missing file ends the whole
// program through qFatal, because QVERIFY cannot be used in a helper that returns a value.
// CORVANE_FIXTURES must be a string literal, as it is joined to the next literal at compile time.
std::string fixture(const char* name) {
    QFile file(QStringLiteral(CORVANE_FIXTURES "/stack_traces/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("missing fixture %s", name);
    }
    return file.readAll().toStdString();
}

// One line per frame, innermost first: "uri|line|column|member", or "unparsed|<line>".
QStringList describe(const StackTrace& trace) {
    QStringList out;
    for (const StackFrame& frame : trace.frames()) {
        // An unparsed frame keeps its entire source line in member(). It needs its own prefix,
        // since otherwise it would look like a frame without URI and numbers, as the "|-|-|..."
        // entry does.
        if (frame.isUnparsed()) {
            out << QStringLiteral("unparsed|") + QString::fromStdString(frame.member());
            continue;
        }
        // An absent number becomes "-", so a test can tell it from a number that was parsed.
        const auto number = [](std::optional<int> n) {
            return n ? QString::number(*n) : QStringLiteral("-");
        };
        out << QString::fromStdString(frame.uri()) + '|' + number(frame.line()) + '|' +
                   number(frame.column()) + '|' + QString::fromStdString(frame.member());
    }
    return out;
}

// One line per frame, innermost first: "member  location" (what the panel and the CLI show).
QStringList shown(const StackTrace& trace) {
    QStringList out;
    for (const StackFrame& frame : trace.frames()) {
        // For an unparsed frame location() is the word "unparsed", so the expected string is the
        // source line followed by two spaces and that word.
        out << QString::fromStdString(frame.member() + "  " + frame.location(projectDir));
    }
    return out;
}

// The last part gets a newline as well, so the joined text ends the way a trace read from a file
// usually does.
std::string lines(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) {
        text += part;
        text += '\n';
    }
    return text;
}

// Shared by parsesFixtures, which expects the full list, and simplifies, which picks entries by
// index. Adding or moving an entry shifts those indexes. In simplifies entry 2 is cut down to its
// library, entry 5 is folded away and entry 6 stands for both as "package:corvane".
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

// Qt Test finds the tests through the private slots, and pairs each one with its table by the
// _data suffix, so both names must change together. The class holds no fields, so no test depends
// on another having run. Q_OBJECT in a .cpp file is why the .moc file is included at the end.
class TestStackTrace : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void parsesFixtures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("runtime form") << "runtime.txt" << runtimeFixtureFrames;
        // The line between two parts gives no frame of its own; the frames of the second part
        // simply follow those of the first.
        QTest::newRow("chained parts are concatenated")
            << "chained.txt"
            << QStringList{"package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                           "package:corvane/src/server/session.dart|64|5|Session.run",
                           "file:///home/dev/shop/shop_server/bin/main.dart|9|3|main"};
        QTest::newRow("compact form")
            << "compact.txt"
            << QStringList{
                   "package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                   "package:shop_server/src/endpoints/order.dart|30|-|OrderEndpoint.create.<fn>",
                   "dart:async|-|-|_CustomZone.runUnary",
                   "lib/src/jobs/cleanup.dart|7|1|CleanupJob.run",
                   "|-|-|...",
               };
        // The message gives no frames, and the seven expected frames start at the first "at" line.
        // simplifyLeavesBrowserTracesUnchanged relies on the same count of seven.
        QTest::newRow("at lines after a two-line message")
            << "v8.txt"
            << QStringList{"https://shop.example/app.js|31|9|Cart.total",
                           "https://shop.example/app.js|12|3|list.<fn>.map",
                           "file:///C:/srv/shop/checkout.js|8|14|Object.checkout",
                           "native|-|-|JSON.parse",
                           "https://shop.example/app.js|40|5|eval",
                           "wasm://wasm/00a1b2c3|1|497|render",
                           "https://shop.example/app.js|7|2|<fn>"};
        QTest::newRow("member@location lines")
            << "member_at.txt" << QStringList{"https://shop.example/app.js|31|9|Cart.total",
                                              "https://shop.example/app.js|12|3|checkout.<fn>",
                                              "https://shop.example/app.js|5|6|total",
                                              "https://shop.example/app.js|12|-|run",
                                              "https://shop.example/app.js|3|-|<fn>",
                                              "https://shop.example/app.wasm|1|497|render",
                                              "https://shop.example/app.js|7|2|<fn>"};
        // Expects the same three frames as chained.txt: it makes no difference whether the gap
        // stands on its own line or directly after a frame.
        QTest::newRow("chained parts with a gap glued to a line")
            << "chained_glued.txt"
            << QStringList{"package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                           "package:corvane/src/server/session.dart|64|5|Session.run",
                           "file:///home/dev/shop/shop_server/bin/main.dart|9|3|main"};
        // The first line has no position, so the compact form must be recognized without one. A
        // later line with a position but no member stays as an unparsed frame and does not stop
        // the lines after it.
        QTest::newRow("compact form opening without a line number")
            << "compact_shapes.txt"
            << QStringList{"dart:core|-|-|print",
                           "package:shop_server/src/endpoints/order.dart|12|5|OrderEndpoint.create",
                           "unparsed|lib/cart.dart 10:11", "dart:async|-|-|_CustomZone.runUnary"};
    }
    void parsesFixtures() {
        QFETCH(QString, file);
        QFETCH(QStringList, frames);
        // The byte array from toUtf8() lives until the end of this full expression, so the pointer
        // stays valid while fixture() runs. Storing constData() in a variable first would leave it
        // dangling.
        QCOMPARE(describe(StackTrace::parse(fixture(file.toUtf8().constData()))), frames);
    }

    // Single lines probing the frame pattern: where the member ends, which colons belong to the
    // URI, and what turns a line into an unparsed frame.
    void parsesLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        // Empty text gives no frames at all, not one unparsed frame with an empty line.
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("only white space and suspensions")
            << " \n<asynchronous suspension>\n\t" << QStringList{};
        // The member ends at the last " (" that leaves a URI behind it. Splitting at the first one
        // would give the member "Foo.bar" and a URI beginning with "baz".
        QTest::newRow("member with parentheses") << "#0      Foo.bar (baz) (package:a/b.dart:1:2)"
                                                 << QStringList{"package:a/b.dart|1|2|Foo.bar (baz)"};
        // After the last " (" only ")" is left, which would make the URI empty, so the split moves
        // back to the " (" before it. The URI then runs to the final ")", and as ":3" is no longer
        // at its end, it is not read as a line.
        QTest::newRow("empty parentheses are not the URI")
            << "#0      Foo.bar (package:a/b.dart:3) ()" << QStringList{"package:a/b.dart:3) (|-|-|Foo.bar"};
        // Numbers are taken from the end: 3 is the column, 2 is the line, and ":1" remains part of
        // the URI.
        QTest::newRow("at most two numbers") << "#12 f (file:///x:1:2:3)" << QStringList{"file:///x:1|2|3|f"};
        // Taking both numbers would leave no URI. So ":12" stays as the URI and 5, now the only
        // number, is the line and not the column.
        QTest::newRow("URI made of numbers keeps one") << "#0 f (:12:5)" << QStringList{":12|5|-|f"};
        QTest::newRow("colon without digits stays in the URI")
            << "#0 f (package:a/b.dart:x)" << QStringList{"package:a/b.dart:x|-|-|f"};
        // The white space after the frame number is not just the ASCII kind: here a tab, a
        // no-break space and a plain space are skipped together.
        QTest::newRow("tabs and Unicode spaces after the number")
            << "#0\t\u00a0 f (dart:core)" << QStringList{"dart:core|-|-|f"};
        // The text stops at ".da", the beginning of ".dart", as when output was cut off. Such a
        // rest is dropped only at the very end of the trace; the row after next has the same line
        // in first place, where it is kept as unparsed.
        QTest::newRow("last line cut inside .dart is dropped")
            << "#0 f (dart:core)\n#1 g (dart:co.da" << QStringList{"dart:core|-|-|f"};
        QTest::newRow("only line cut inside .dart") << "#0 g (dart:co.da" << QStringList{};
        QTest::newRow("cut line that is not last is unparsed")
            << "#0 g (dart:co.da\n#1 f (dart:core)"
            << QStringList{"unparsed|#0 g (dart:co.da", "dart:core|-|-|f"};
        QTest::newRow("no white space after the number")
            << "#0f (a.dart)" << QStringList{"unparsed|#0f (a.dart)"};
        QTest::newRow("no number") << "# f (a.dart)" << QStringList{"unparsed|# f (a.dart)"};
        // The frame must end in ")", so a space after it makes the line unparsed. The next row
        // shows the exception: white space at the end of the whole trace is removed before the
        // last line is read.
        QTest::newRow("trailing space")
            << "#0 f (a.dart) \n#1 g (b.dart)" << QStringList{"unparsed|#0 f (a.dart) ", "b.dart|-|-|g"};
        QTest::newRow("white space ends only the last line of a trace")
            << "#0 f (a.dart) \n\n#1 g (b.dart)  \n\t\n"
            << QStringList{"unparsed|#0 f (a.dart) ", "b.dart|-|-|g"};
        // A line holding a space is kept as an unparsed frame, whereas the empty line in the row
        // above gives nothing.
        QTest::newRow("a line of white space inside a trace")
            << "#0 f (a.dart)\n \n#1 g (b.dart)" << QStringList{"a.dart|-|-|f", "unparsed| ", "b.dart|-|-|g"};
        QTest::newRow("windows line endings") << "#0 f (a.dart)\r\n#1 g (b.dart)\r\n"
                                              << QStringList{"a.dart|-|-|f", "b.dart|-|-|g"};
        // 99999999999 is above 2147483647, the largest 32-bit int. The line is kept whole as
        // unparsed instead of getting a wrong or a missing number.
        QTest::newRow("line number too large")
            << "#0 f (a.dart:99999999999)" << QStringList{"unparsed|#0 f (a.dart:99999999999)"};
        // "%zz" is not a percent sign followed by two hexadecimal digits, so the URI is malformed
        // and the line is kept as unparsed, although its form and its line number are in order.
        QTest::newRow("malformed escape in URI")
            << "#0 f (file:///a%zz.dart:1)" << QStringList{"unparsed|#0 f (file:///a%zz.dart:1)"};
        // The text before the first gap and after the last one is empty, and an empty part adds no
        // frame.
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

    // V8 and JavaScriptCore: "at" lines, shown as member and location.
    void parsesAtLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("member and URL position")
            << "    at Cart.total (https://shop.example/app.js:31:9)"
            << QStringList{"Cart.total  https://shop.example/app.js 31:9"};
        QTest::newRow("line without column") << "    at Cart.total (https://shop.example/app.js:31)"
                                             << QStringList{"Cart.total  https://shop.example/app.js 31"};
        // Without parentheses the rest of the line is the location, and the member becomes "<fn>",
        // the same name that anonymous functions get.
        QTest::newRow("no member is <fn>") << "    at https://shop.example/app.js:7:2"
                                           << QStringList{"<fn>  https://shop.example/app.js 7:2"};
        QTest::newRow("<anonymous> inside a member is <fn>")
            << "    at list.<anonymous>.map (https://shop.example/app.js:3:4)"
            << QStringList{"list.<fn>.map  https://shop.example/app.js 3:4"};
        // The member itself is in parentheses here, so the first "(" of the line does not begin
        // the location.
        QTest::newRow("(anonymous function) is <fn>")
            << "    at (anonymous function) (https://shop.example/app.js:3:4)"
            << QStringList{"<fn>  https://shop.example/app.js 3:4"};
        QTest::newRow("alias is dropped")
            << "    at Object.checkout [as run] (https://shop.example/app.js:8:14)"
            << QStringList{"Object.checkout  https://shop.example/app.js 8:14"};
        // "native" takes the place of the URI and has no position. In the member@location form,
        // lines with "[native code]" give no frame at all.
        QTest::newRow("native has no line")
            << "    at JSON.parse (native)" << QStringList{"JSON.parse  native"};
        // The last "<anonymous>:1:1" is a position inside the evaluated text, which no file holds.
        // The frame takes 40:5 instead, the place in the script that called eval.
        QTest::newRow("eval takes its origin's position")
            << "    at eval (eval at load (https://shop.example/app.js:40:5), <anonymous>:1:1)"
            << QStringList{"eval  https://shop.example/app.js 40:5"};
        // The inner origin, "<anonymous>:3:1", is again evaluated text, so the search goes on
        // outward to the first real location, 40:5.
        QTest::newRow("nested evals take the outermost origin")
            << "    at eval (eval at run (eval at load (https://shop.example/app.js:40:5), <anonymous>:3:1), "
               "<anonymous>:1:1)"
            << QStringList{"eval  https://shop.example/app.js 40:5"};
        // The hexadecimal offset 0x1f0 is 496. Columns count from one, so it becomes 497, and the
        // line is 1 because the binary has no lines.
        QTest::newRow("WebAssembly offset is the column")
            << "    at render (wasm://wasm/00a1b2c3:wasm-function[42]:0x1f0)"
            << QStringList{"render  wasm://wasm/00a1b2c3 1:497"};
        // With no function name in front, the index in the brackets, 42, serves as the member
        // instead of "<fn>".
        QTest::newRow("WebAssembly without a name is its index")
            << "    at wasm://wasm/00a1b2c3:wasm-function[42]:0x1f0"
            << QStringList{"42  wasm://wasm/00a1b2c3 1:497"};
        QTest::newRow("JavaScriptCore tab") << "\tat total (https://shop.example/app.js:1:2)"
                                            << QStringList{"total  https://shop.example/app.js 1:2"};
        // Lines before the first "at" line are dropped as the error's message, even the indented
        // one. This applies only to this form; unknown text without any such line is kept, as
        // keepsEveryLineOfMixedText checks.
        QTest::newRow("message lines before the first at line are no frames")
            << "Error: out of stock\n  item 7 of the order\n    at Cart.total "
               "(https://shop.example/app.js:31:9)"
            << QStringList{"Cart.total  https://shop.example/app.js 31:9"};
        // Covers both an "at" followed by a space and one that ends the text. Neither becomes an
        // unparsed frame.
        QTest::newRow("at line with nothing after it is skipped")
            << "Error\n    at \n    at f (https://shop.example/app.js:1:1)\n    at"
            << QStringList{"f  https://shop.example/app.js 1:1"};
        // "<anonymous>" has no position, and 99999999999 does not fit an int. Each of these lines
        // keeps its leading spaces as an unparsed frame, and the frame before them is not
        // affected.
        QTest::newRow("unreadable location is unparsed, the rest parses")
            << "    at f (https://shop.example/app.js:1:1)\n    at Array.map (<anonymous>)\n"
               "    at g (https://shop.example/app.js:99999999999:1)"
            << QStringList{"f  https://shop.example/app.js 1:1", "    at Array.map (<anonymous>)  unparsed",
                           "    at g (https://shop.example/app.js:99999999999:1)  unparsed"};
        // The second line cannot be read, but it has the shape of an "at" line, so the message
        // ends before it. Only "Error: out of stock" is dropped.
        QTest::newRow("unreadable at line before the first frame stays")
            << "Error: out of stock\n    at async Promise.all (index 0)\n    at f "
               "(https://shop.example/app.js:1:1)"
            << QStringList{"    at async Promise.all (index 0)  unparsed",
                           "f  https://shop.example/app.js 1:1"};
        // "at least" begins without any indentation, so it does not mark the start of a trace. If
        // it did, "Checkout failed" would be dropped as a message; here both lines stay as
        // unparsed and the "#0" line is read as usual.
        QTest::newRow("a word at at the start of a line opens no message")
            << "Checkout failed\nat least one item is needed\n#0 main (dart:core/main.dart:1:1)"
            << QStringList{"Checkout failed  unparsed", "at least one item is needed  unparsed",
                           "main  dart:core/main.dart 1:1"};
        // Dropping the message must not take real frames with it: a line before the first "at"
        // line that parses in another form is kept.
        QTest::newRow("frames of other forms before the first at line stay")
            << "#0 main (dart:core/main.dart:1:1)\n    at f (https://shop.example/app.js:1:1)"
            << QStringList{"main  dart:core/main.dart 1:1", "f  https://shop.example/app.js 1:1"};
    }
    void parsesAtLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, frames);
        QCOMPARE(shown(StackTrace::parse(text.toStdString())), frames);
    }

    // Paths in browsers' locations are file locations; URLs stay as they are.
    void readsScriptLocations_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("uri");
        QTest::addColumn<QString>("location");
        // The URI is absolute, and only location() shortens it, because the path lies below
        // projectDir. The next row has a path elsewhere, which is shown in full.
        QTest::newRow("absolute POSIX path, inside the project")
            << "    at f (/home/dev/shop/shop_server/web/app.js:3:4)"
            << "file:///home/dev/shop/shop_server/web/app.js"
            << "web/app.js 3:4";
        QTest::newRow("absolute POSIX path elsewhere") << "    at f (/srv/app.js:3:4)"
                                                       << "file:///srv/app.js"
                                                       << "/srv/app.js 3:4";
        QTest::newRow("relative path") << "    at f (web/app.js:3:4)"
                                       << "web/app.js"
                                       << "web/app.js 3:4";
        // The stored URI uses forward slashes and three slashes before the drive letter, while the
        // location turns back into a Windows path. The test expects this on every platform, so it
        // cannot depend on the separator of the system it runs on.
        QTest::newRow("Windows drive path") << "    at f (C:\\srv\\app.js:3:4)"
                                            << "file:///C:/srv/app.js"
                                            << "C:\\srv\\app.js 3:4";
        QTest::newRow("Windows share path") << "    at f (\\\\host\\share\\app.js:3:4)"
                                            << "file://host/share/app.js"
                                            << "\\\\host\\share\\app.js 3:4";
        // A bare "%" has to be stored as "%25", or the URI would contain a malformed escape such
        // as the one parsesLines rejects. location() decodes it, so the user sees the path as it
        // was written.
        QTest::newRow("path with a percent sign") << "    at f (/srv/100%/app.js:3:4)"
                                                  << "file:///srv/100%25/app.js"
                                                  << "/srv/100%/app.js 3:4";
        // The port is a number after a colon too, but it is not at the end of the location, so
        // only 3 and 4 are taken as the position.
        QTest::newRow("URL with a port") << "f@http://localhost:8080/app.js:3:4"
                                         << "http://localhost:8080/app.js"
                                         << "http://localhost:8080/app.js 3:4";
        // There are no slashes after the scheme, yet "node:" marks a URL, so the text is not
        // turned into a file path.
        QTest::newRow("URL of another scheme") << "    at f (node:internal/modules/run:3:4)"
                                               << "node:internal/modules/run"
                                               << "node:internal/modules/run 3:4";
    }
    void readsScriptLocations() {
        QFETCH(QString, line);
        QFETCH(QString, uri);
        QFETCH(QString, location);
        const StackTrace trace = StackTrace::parse(line.toStdString());
        // A failed QCOMPARE returns from the slot, so frames()[0] below is reached only when there
        // is exactly one frame.
        QCOMPARE(trace.frames().size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(trace.frames()[0].uri()), uri);
        QCOMPARE(QString::fromStdString(trace.frames()[0].location(projectDir)), location);
    }

    // SpiderMonkey and Safari: "member@location" lines.
    void parsesMemberAtLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("member and URL position")
            << "Cart.total@https://shop.example/app.js:31:9"
            << QStringList{"Cart.total  https://shop.example/app.js 31:9"};
        QTest::newRow("leading dot is dropped") << ".load@https://shop.example/app.js:1:2"
                                                << QStringList{"load  https://shop.example/app.js 1:2"};
        QTest::newRow("empty member is <fn>")
            << "@https://shop.example/app.js:1:2" << QStringList{"<fn>  https://shop.example/app.js 1:2"};
        // The "@" inside the quoted argument is not the separator. Cutting the line at the first
        // "@" would leave a broken location starting with the rest of the argument.
        QTest::newRow("parameters are dropped") << "total(3, \"x@y\")@https://shop.example/app.js:5:6"
                                                << QStringList{"total  https://shop.example/app.js 5:6"};
        // In this notation "/" separates nested functions and a trailing "<" marks an anonymous
        // one, so "load/<" is a closure inside load.
        QTest::newRow("closure step") << "load/<@https://shop.example/app.js:1:1"
                                      << QStringList{"load.<fn>  https://shop.example/app.js 1:1"};
        // The name before the "<" is dropped: "b<" and "<" are two steps, and each becomes ".<fn>"
        // after "a".
        QTest::newRow("two closure steps") << "a/b</<@https://shop.example/app.js:1:1"
                                           << QStringList{"a.<fn>.<fn>  https://shop.example/app.js 1:1"};
        QTest::newRow("named closure step") << "a/.name<@https://shop.example/app.js:1:1"
                                            << QStringList{"a.<fn>  https://shop.example/app.js 1:1"};
        QTest::newRow("eval takes its origin's line") << "run@https://shop.example/app.js line 12 > eval:1:1"
                                                      << QStringList{"run  https://shop.example/app.js 12"};
        QTest::newRow("Function and nested evals take the outermost origin")
            << "run@https://shop.example/app.js line 12 > eval line 2 > Function:1:1"
            << QStringList{"run  https://shop.example/app.js 12"};
        // The colon after 31 is removed along with the number, though no column follows it.
        QTest::newRow("line without column")
            << "f@https://shop.example/app.js:31:" << QStringList{"f  https://shop.example/app.js 31"};
        // A column means nothing without its line, so 9 is dropped and both colons are cut off the
        // URI.
        QTest::newRow("column without line has neither")
            << "f@https://shop.example/app.js::9" << QStringList{"f  https://shop.example/app.js"};
        QTest::newRow("bare location is <fn>")
            << "https://shop.example/app.js:31:9" << QStringList{"<fn>  https://shop.example/app.js 31:9"};
        QTest::newRow("member with spaces") << "global code@https://shop.example/app.js:2:1"
                                            << QStringList{"global code  https://shop.example/app.js 2:1"};
        // Native lines are skipped both with and without a member, instead of being kept as
        // unparsed frames.
        QTest::newRow("native code is skipped")
            << "[native code]\nforEach@[native code]\nf@https://shop.example/app.js:1:1"
            << QStringList{"f  https://shop.example/app.js 1:1"};
        QTest::newRow("WebAssembly offset is the column")
            << "render@https://shop.example/app.wasm:wasm-function[42]:0x1f0"
            << QStringList{"render  https://shop.example/app.wasm 1:497"};
        QTest::newRow("WebAssembly without a name is its index")
            << "@https://shop.example/app.wasm:wasm-function[42]:0x1f0"
            << QStringList{"42  https://shop.example/app.wasm 1:497"};
        // An "@" alone is not enough: the second line has a member and a URI but no position, so
        // it is unparsed like the first.
        QTest::newRow("lines without @ and position are unparsed, the rest parses")
            << ".load\n.load@dart:async/zone.dart\nf@https://shop.example/app.js:1:1"
            << QStringList{".load  unparsed", ".load@dart:async/zone.dart  unparsed",
                           "f  https://shop.example/app.js 1:1"};
        QTest::newRow("package frame")
            << "f@package:shop_server/src/a.dart:3:4" << QStringList{"f  package:shop_server/src/a.dart 3:4"};
    }
    void parsesMemberAtLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, frames);
        QCOMPARE(shown(StackTrace::parse(text.toStdString())), frames);
    }

    // URI, optionally " line[:column]", two or more white-space characters, member.
    void parsesCompactLines_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("no line number on the first line")
            << "dart:core  print\npackage:a/b.dart 10:11  main"
            << QStringList{"dart:core|-|-|print", "package:a/b.dart|10|11|main"};
        // Only the gap before the member has to be at least two characters wide. Four spaces do as
        // well, and none of them ends up in the member.
        QTest::newRow("line without column")
            << "lib/cart.dart 10    Cart.total" << QStringList{"lib/cart.dart|10|-|Cart.total"};
        QTest::newRow("position without member is unparsed")
            << "lib/cart.dart 10:11\ndart:core  print"
            << QStringList{"unparsed|lib/cart.dart 10:11", "dart:core|-|-|print"};
        // A wide gap normally starts the member, but "10:11" has the form of a position, so it is
        // not accepted as one and the whole line stays unparsed.
        QTest::newRow("position after a wide gap is no member")
            << "lib/cart.dart    10:11" << QStringList{"unparsed|lib/cart.dart    10:11"};
        // With a single space there is no telling where the member begins, so the line is not
        // split at all.
        QTest::newRow("one space before the member is not compact")
            << "lib/cart.dart 10:11 Cart.total" << QStringList{"unparsed|lib/cart.dart 10:11 Cart.total"};
        QTest::newRow("closures are rewritten")
            << "lib/cart.dart 1:2  Cart.<anonymous closure>" << QStringList{"lib/cart.dart|1|2|Cart.<fn>"};
    }
    void parsesCompactLines() {
        QFETCH(QString, text);
        QFETCH(QStringList, frames);
        QCOMPARE(describe(StackTrace::parse(text.toStdString())), frames);
    }

    void splitsChainedParts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        const QString gap = "===== asynchronous gap ===========================";
        QTest::newRow("gap glued to a runtime line")
            << "#0 f (dart:core/a.dart:1)" + gap + "\n#0 g (package:a/b.dart:2)"
            << QStringList{"dart:core/a.dart|1|-|f", "package:a/b.dart|2|-|g"};
        // The carriage return follows the gap, not the frame, and must neither hide the gap nor be
        // left in a member or URI.
        QTest::newRow("gap glued to a line ending in CR LF")
            << "#0 f (dart:core/a.dart:1)" + gap + "\r\n#0 g (package:a/b.dart:2)\r\n"
            << QStringList{"dart:core/a.dart|1|-|f", "package:a/b.dart|2|-|g"};
        QTest::newRow("gap glued to a compact line")
            << "dart:core  print" + gap + "\nlib/a.dart 1:2  main"
            << QStringList{"dart:core|-|-|print", "lib/a.dart|1|2|main"};
        // The form is found for each part separately, so an "at" part can be followed by a
        // member@location part.
        QTest::newRow("parts of different forms")
            << "    at f (https://shop.example/app.js:1:1)\n" + gap + "\nf@https://shop.example/b.js:2:2"
            << QStringList{"https://shop.example/app.js|1|1|f", "https://shop.example/b.js|2|2|f"};
        // White space at the end is removed from each part, not just from the whole text. The
        // first frame is therefore read although a space follows its ")" and a line with one space
        // comes after it; in parsesLines the same line in mid-trace is unparsed.
        QTest::newRow("white space before a gap ends the part")
            << "#0 f (a.dart) \n \n" + gap + "\n#1 g (b.dart)" << QStringList{"a.dart|-|-|f", "b.dart|-|-|g"};
        // The gap has to reach the end of its line. With an "x" after it the line is ordinary
        // text, and since it no longer ends in ")" it becomes one unparsed frame.
        QTest::newRow("gap text inside a line does not split")
            << "#0 f (dart:core/a.dart:1)" + gap + "x"
            << QStringList{"unparsed|#0 f (dart:core/a.dart:1)" + gap + "x"};
    }
    void splitsChainedParts() {
        QFETCH(QString, text);
        QFETCH(QStringList, frames);
        QCOMPARE(describe(StackTrace::parse(text.toStdString())), frames);
    }

    // Every line of a text in no known form, or of mixed forms, is a frame or an unparsed frame,
    // in the order of the text.
    void keepsEveryLineOfMixedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("unknown text")
            << "Something failed\nwhile saving: disk full\n  see the log"
            << QStringList{"unparsed|Something failed", "unparsed|while saving: disk full",
                           "unparsed|  see the log"};
        // Here each line is tried on its own against the frame forms, so four forms can follow one
        // another and the two lines that match none stay in place between them.
        QTest::newRow("every form in one text")
            << "#0 main (dart:core/main.dart:1:1)\nnot a frame\nf@https://shop.example/a.js:2:3\n"
               "lib/cart.dart 4:5  Cart.total\n.load\n#1 g (package:a/b.dart:6)"
            << QStringList{
                   "dart:core/main.dart|1|1|main", "unparsed|not a frame", "https://shop.example/a.js|2|3|f",
                   "lib/cart.dart|4|5|Cart.total", "unparsed|.load",       "package:a/b.dart|6|-|g"};
    }
    void keepsEveryLineOfMixedText() {
        QFETCH(QString, text);
        QFETCH(QStringList, frames);
        QCOMPARE(describe(StackTrace::parse(text.toStdString())), frames);
    }

    // No frame of a browser's trace is core or of the framework's packages.
    void simplifyLeavesBrowserTracesUnchanged_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("at lines") << "v8.txt";
        QTest::newRow("member@location lines") << "member_at.txt";
    }
    void simplifyLeavesBrowserTracesUnchanged() {
        QFETCH(QString, file);
        const StackTrace trace = StackTrace::parse(fixture(file.toUtf8().constData()));
        // Keeps the comparison below from passing with two empty traces. Both fixtures hold seven
        // frames, as parsesFixtures lists them.
        QCOMPARE(trace.frames().size(), std::size_t(7));
        QCOMPARE(describe(trace.simplified(projectDir)), describe(trace));
    }

    void rewritesMembers_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("rewritten");
        QTest::newRow("closure") << "A.<anonymous closure>.<anonymous closure>"
                                 << "A.<fn>.<fn>";
        QTest::newRow("async body") << "A.<run_async_body>"
                                    << "A.<async>";
        // The closure is nested in the brackets of the async body, and the result is a single
        // "<async>" with no "<fn>" left inside.
        QTest::newRow("async body of a closure") << "A.<<anonymous closure>_async_body>"
                                                 << "A.<async>";
        // The replaced stretch starts at the earliest "<", before x, not at the nearest one before
        // y. Otherwise "A.<x<async>.z" would be left.
        QTest::newRow("body reaching back to an earlier <") << "A.<x<y_async_body>.z"
                                                            << "A.<async>.z";
        // There must be at least one character between "<" and the suffix; without it the member
        // stays as it is.
        QTest::newRow("nothing before the suffix") << "A.<_async_body>"
                                                   << "A.<_async_body>";
        // The ">" has to follow the suffix directly. Here ".x" stands between them, so nothing is
        // replaced.
        QTest::newRow("suffix not closing the bracket") << "A.<run_async_body.x>"
                                                        << "A.<run_async_body.x>";
        // The second search must not reach back to the "<" of the first body, or both would melt
        // into one "<async>".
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
        // The working directory has no influence on a package URI. The package is the part between
        // "package:" and the first slash.
        QTest::newRow("package") << "package:shop_server/src/endpoints/order.dart" << 42 << 7 << "/w"
                                 << "package:shop_server/src/endpoints/order.dart 42:7"
                                 << "shop_server" << false;
        QTest::newRow("core") << "dart:core-patch/errors_patch.dart" << 10 << 0 << "/w"
                              << "dart:core-patch/errors_patch.dart 10"
                              << "-" << true;
        QTest::newRow("column without line") << "package:a/b.dart" << 0 << 5 << "/w"
                                             << "package:a/b.dart"
                                             << "a" << false;
        // The content of a data URI is replaced by "...", as it may be long, but the position is
        // still shown.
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
        // From /home/dev/shop/server the relative path would be ../../../../opt/tools/x.dart,
        // longer than the absolute one, so the absolute path is shown.
        QTest::newRow("file far away stays absolute")
            << "file:///opt/tools/x.dart" << 0 << 0 << "/home/dev/shop/server"
            << "/opt/tools/x.dart"
            << "-" << false;
        // Counting the root as a component, /a/x.dart has three, and so has ../../x.dart. On a tie
        // the relative path is taken.
        QTest::newRow("as many components is relative") << "file:///a/x.dart" << 0 << 0 << "/a/b/c"
                                                        << "../../x.dart"
                                                        << "-" << false;
        // The relative path ../../x.dart has three components and /x.dart has two with its root,
        // so the absolute path is shown. Together with the row above this fixes the exact limit.
        QTest::newRow("one component more is absolute") << "file:///x.dart" << 0 << 0 << "/a/b"
                                                        << "/x.dart"
                                                        << "-" << false;
        // The URI is decoded before it is compared with the directory, which contains a real
        // space. The slash at the end of the directory makes no difference.
        QTest::newRow("escaped file path")
            << "file:///home/my%20shop/bin/main.dart" << 2 << 0 << "/home/my shop/"
            << "bin/main.dart 2"
            << "-" << false;
        QTest::newRow("file of a Windows drive") << "file:///C:/srv/app.js" << 3 << 4 << "/w"
                                                 << "C:\\srv\\app.js 3:4"
                                                 << "-" << false;
        QTest::newRow("file of a Windows share") << "file://host/share/app.js" << 0 << 0 << "/w"
                                                 << "\\\\host\\share\\app.js"
                                                 << "-" << false;
        // A relative path is shown unchanged and is not resolved against the working directory,
        // whereas the absolute one in the next row is.
        QTest::newRow("no scheme, relative") << "lib/src/a.dart" << 3 << 1 << "/p"
                                             << "lib/src/a.dart 3:1"
                                             << "-" << false;
        // The "." and "x/.." steps are removed first, which gives /p/lib/a.dart, and then the path
        // is made relative to /p.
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
        // Turns the 0 that marks an absent number in the table into an empty optional.
        const auto given = [](int n) { return n ? std::optional<int>(n) : std::nullopt; };
        // Builds the frame directly, so a failure here points to StackFrame and not to the parser.
        // The member "m" plays no part in the values checked.
        const StackFrame frame(uri.toStdString(), given(line), given(column), "m");
        QCOMPARE(QString::fromStdString(frame.location(workingDirectory.toStdString())), location);
        QCOMPARE(frame.package() ? QString::fromStdString(*frame.package()) : QStringLiteral("-"), package);
        QCOMPARE(frame.isCore(), core);
    }

    // The text names both a core library and a package, but an unparsed frame must not look inside
    // it: all it offers is the word "unparsed".
    void unparsedFrameHasNoDerivedValues() {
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
        // Each project frame stays, a run of framework or runtime frames is reduced to its
        // outermost one, and a runtime frame left at the outer end is dropped.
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
        // Frames 1 to 3 form one run, in which package:stack_trace counts as runtime. Only #3, the
        // outermost, is left, and it shows its library without file or line. It is not dropped,
        // because a project frame follows it.
        QTest::newRow("runtime run in the middle keeps its outermost frame")
            << QString::fromStdString(
                   lines({"#0 a (package:app/a.dart:1:1)", "#1 b (dart:async/zone.dart:10)",
                          "#2 c (dart:async-patch/async_patch.dart:20:3)",
                          "#3 d (package:stack_trace/src/chain.dart:5)", "#4 e (package:app/e.dart:2)"}))
            << QStringList{"package:app/a.dart|1|1|a", "package:stack_trace|-|-|d",
                           "package:app/e.dart|2|-|e"};
        // A runtime frame at the outer end is normally dropped, but a trace must not become empty.
        // The frame is still cut down to its library.
        QTest::newRow("a lone runtime frame stays")
            << "#0 main (dart:core-patch/errors_patch.dart:1)" << QStringList{"dart:core|-|-|main"};
        // The unparsed line separates b and c into two runs, so b stays. c is then alone at the
        // outer end and is dropped.
        QTest::newRow("unparsed frame between runtime frames")
            << QString::fromStdString(lines({"#0 a (package:app/a.dart:1)", "#1 b (dart:core/x.dart:1)",
                                             "garbage", "#2 c (dart:isolate/y.dart:2)"}))
            << QStringList{"package:app/a.dart|1|-|a", "dart:core|-|-|b", "unparsed|garbage"};
        // Frames 1 to 4 are one run, and only executor, its outermost frame, remains. corvane_auth
        // begins with the same word as a framework package but is not one, so it stays and ends
        // the run. Unlike runtime frames, framework frames keep their file and line here.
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
        // The prefix "package:shop_server/" is replaced by "lib/", which is where a Dart package
        // keeps its public sources, and the position is added with colons.
        QTest::newRow("line and column")
            << "#3 OrderEndpoint.create (package:shop_server/src/endpoints/order.dart:12:5)" << true
            << "lib/src/endpoints/order.dart:12:5";
        QTest::newRow("line only") << "#0 f (package:shop_server/src/a.dart:12)" << true
                                   << "lib/src/a.dart:12";
        QTest::newRow("no line") << "#0 f (package:shop_server/src/a.dart)" << true << "lib/src/a.dart";
        QTest::newRow("other package") << "#0 f (package:shelf/shelf.dart:3)" << false << "";
        // The prefix ends in a slash. Without it "shop_server_client" would match as well and link
        // to a file that does not exist in the server.
        QTest::newRow("package sharing the name's start")
            << "#0 f (package:shop_server_client/a.dart:3)" << false << "";
        // The file lies in the project, but only a package URI makes a link, so the path alone is
        // not enough.
        QTest::newRow("file of the project")
            << "#0 f (file:///home/dev/shop/shop_server/lib/a.dart:3)" << false << "";
        QTest::newRow("unparsed") << "package:shop_server/a.dart" << false << "";
        QTest::newRow("at line of the server package")
            << "    at f (package:shop_server/src/a.dart:3:4)" << true << "lib/src/a.dart:3:4";
        QTest::newRow("member@location line of the server package")
            << "f@package:shop_server/src/a.dart:3:" << true << "lib/src/a.dart:3";
        // The prefix counts only at the beginning of the URI; the same text further on must not
        // make a link.
        QTest::newRow("script URL naming the package later")
            << "    at f (https://shop.example/package:shop_server/a.js:3:4)" << false << "";
        QTest::newRow("script path of the project")
            << "f@/home/dev/shop/shop_server/lib/a.js:3:4" << false << "";
        QTest::newRow("script of another package") << "    at f (package:shelf/a.dart:3:4)" << false << "";
    }
    void linksFramesOfTheServerPackage() {
        QFETCH(QString, line);
        QFETCH(bool, link);
        QFETCH(QString, target);
        const SourceLink links("shop_server");
        QCOMPARE(links.serverPackagePrefix(), std::string("package:shop_server/"));
        const StackTrace trace = StackTrace::parse(line.toStdString());
        // Ends the slot unless there is exactly one frame, so front() is not called on an empty
        // list.
        QCOMPARE(trace.frames().size(), std::size_t(1));
        const StackFrame& frame = trace.frames().front();
        QCOMPARE(links.isLink(frame, projectDir), link);
        // filePath() is asked only for frames that are links. The rows without a link leave the
        // target empty, and it is not compared.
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
        constexpr std::size_t mb = 1 << 20;
        QTest::newRow("open parentheses") << TextMaker([] { return "#0 " + std::string(mb, '('); }) << 1;
        // Each " (" could be where the member ends, over half a million times. Scanning the rest
        // of the line again for each of them would be quadratic.
        QTest::newRow("many candidate separators") << TextMaker([] {
            std::string text = "#0 f";
            for (std::size_t i = 0; i < mb / 2; ++i) {
                text += " (";
            }
            return text + "x)";
        }) << 1;
        // A loop that cuts ":1" off the end must stop after two numbers and must not walk through
        // all 524288 of them.
        QTest::newRow("colons and digits") << TextMaker([] {
            std::string text = "#0 f (a";
            for (std::size_t i = 0; i < mb / 2; ++i) {
                text += ":1";
            }
            return text + ")";
        }) << 1;
        // Each "<" could open an async body. Looking for the suffix anew from every one of them
        // would read the remaining megabyte each time.
        QTest::newRow("brackets in the member")
            << TextMaker([] { return "#0 " + std::string(mb, '<') + " (a.dart:1)"; }) << 1;
        // The marker has 19 characters, so about 52000 of them make roughly 1 MB. Replacing them
        // one by one in the same string would move the rest of the text each time.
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
        // 65536 origins are nested in one another. A function that called itself for each level
        // could run out of stack here.
        QTest::newRow("nested eval origins") << TextMaker([] {
            std::string text = "    at eval (";
            for (std::size_t i = 0; i < mb / 16; ++i) {
                text += "eval at f (";
            }
            text += "https://a/b.js:1:1";
            for (std::size_t i = 0; i < mb / 16; ++i) {
                text += "), <anonymous>:1:1";
            }
            return text + ")";
        }) << 1;
        // The same opening without any closing parenthesis: a search for the matching end fails
        // every time and must not start again from each level.
        QTest::newRow("eval origins without ends") << TextMaker([] {
            std::string text = "    at eval (";
            for (std::size_t i = 0; i < mb / 16; ++i) {
                text += "eval at f ( ";
            }
            return text + ")";
        }) << 1;
        // None of the alias brackets is closed, so each search for "]" would run to the end of the
        // line if it were repeated.
        QTest::newRow("aliases without ends") << TextMaker([] {
            std::string text = "    at f";
            for (std::size_t i = 0; i < mb / 8; ++i) {
                text += " [as g";
            }
            return text + " (https://a/b.js:1:1)";
        }) << 1;
        QTest::newRow("open parameter lists before @")
            << TextMaker([] { return std::string(mb, '(') + "@https://a/b.js:1:1"; }) << 1;
        // Half a megabyte of closure separators is followed by as many possible ends of the
        // member, so neither may be searched once for each of the other.
        QTest::newRow("many @ and slashes") << TextMaker([] {
            return std::string(mb / 2, '/') + std::string(mb / 2, '@') + "https://a/b.js:1:1";
        }) << 1;
        QTest::newRow("many eval words") << TextMaker([] {
            std::string text = "f@https://a/b.js";
            for (std::size_t i = 0; i < mb / 16; ++i) {
                text += " line 12 >";
            }
            return text + ":1:1";
        }) << 1;
        QTest::newRow("many WebAssembly markers") << TextMaker([] {
            std::string text = "f@https://a/b.wasm";
            for (std::size_t i = 0; i < mb / 16; ++i) {
                text += ":wasm-function[";
            }
            return text + "1]:0x1";
        }) << 1;
        // A line has 30 characters, so 32768 of them make just under 1 MB. "Error" is the message
        // and adds nothing to the expected count.
        QTest::newRow("many short at lines") << TextMaker([] {
            std::string text = "Error\n";
            for (std::size_t i = 0; i < mb / 32; ++i) {
                text += "    at f (https://a/b.js:1:1)\n";
            }
            return text;
        }) << int(mb / 32);
        // A line has exactly 16 characters, so mb / 16 gives 65536 lines and as many frames. This
        // row tests the cost of many frames, not of one long line.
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
        // The text is made before the timer starts, so only parsing and simplifying are measured.
        const std::string text = make();
        QElapsedTimer timer;
        timer.start();
        const StackTrace trace = StackTrace::parse(text);
        const StackTrace simplified = trace.simplified(projectDir);
        QCOMPARE(trace.frames().size(), std::size_t(frames));
        // Simplifying may drop or fold frames but never add any. The exact result is left to
        // simplifies.
        QVERIFY(simplified.frames().size() <= trace.frames().size());
        QVERIFY2(timer.elapsed() < 20000, qPrintable(QString::number(timer.elapsed()) + " ms"));
    }
};

// Runs the tests with a QCoreApplication and without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestStackTrace)
#include "tst_extensions_stack_trace.moc"

// Long session log answers are read one session at a time (ListPieces): the records, and the error
// of a bad answer, must be those of reading the whole text at once.

#include "client/serialization/list_pieces.h"
#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"
#include "util/errors.h"

#include <QTest>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>

using namespace corvane;
using corvane::service::Protocol;

namespace {

// Written without raw strings: moc misreads escaped quotes in them.
const std::string session =
    "{\"sessionLogEntry\":{\"id\":17,\"serverId\":\"default\",\"time\":\"2024-03-05T14:07:09.250Z\","
    "\"endpoint\":\"greeting\",\"method\":\"hello\",\"duration\":0.125,\"numQueries\":1,\"slow\":false,"
    "\"error\":\"Boom ] } [ {\",\"stackTrace\":\"at hello (lib/src/greeting:12:7)\",\"isOpen\":false,"
    "\"touched\":\"2024-03-05T14:07:09.375125Z\"},"
    "\"queries\":[{\"serverId\":\"default\",\"sessionLogId\":17,\"query\":\"SELECT \\\"a\\\" FROM b -- ]}\","
    "\"duration\":0.001,\"numRows\":1,\"slow\":false,\"order\":1}],"
    "\"logs\":[{\"sessionLogId\":17,\"serverId\":\"default\",\"time\":\"2024-03-05T14:07:09.251Z\","
    "\"logLevel\":2,\"message\":\"quote \\\" backslash \\\\ ] \\u00e9 größer 😀\",\"order\":0}],"
    "\"messages\":[{\"sessionLogId\":17,\"serverId\":\"default\",\"messageId\":3,\"endpoint\":\"chat\","
    "\"messageName\":\"Hi\",\"duration\":0.5,\"slow\":true,\"order\":2}]}";

// JSON written with ' for " (no character of these texts is a ').
std::string q(std::string text) {
    // {'a':1} becomes {"a":1}. It is applied to the short texts around a session, which is itself
    // written with real double quotes.
    std::replace(text.begin(), text.end(), '\'', '"');
    return text;
}

// An answer of three sessions whose middle one has one log entry with `members` (JSON, ' for ")
// after its usual ones: the edges of reading an entry straight from the text.
std::string withLogMembers(const std::string& members) {
    const std::size_t logs = session.find("\"logs\":[") + 8;
    const std::size_t messages = session.find("],\"messages\"");
    const std::string entry = q("{'sessionLogId':17,'serverId':'default','time':'2024-03-05T14:07:09.251Z',"
                                "'logLevel':2,'message':'m','order':0,") +
                              q(members) + "}";
    const std::string middle = session.substr(0, logs) + entry + session.substr(messages);
    return q("{'sessionLog':[") + session + "," + middle + "," + session + "]}";
}

// The outcome of reading text: its records written back, or the error's kind and message.
template <class Read> QString outcome(Read&& read) {
    // The word "records" in front separates success from failure, and the type name separates two
    // exceptions that have the same message. Both readers run in the same program, so their type
    // names are comparable.
    try {
        const std::shared_ptr<SessionLogResult> result = read();
        // Encoding the result again compares the records by content, where comparing the pointers
        // would say nothing.
        return QString::fromStdString("records " + SerializationManager::encode(result));
    } catch (const std::exception& e) {
        return QString::fromStdString(std::string(typeid(e).name()) + " " + e.what());
    }
}

QString wholeOutcome(const std::string& text) {
    // Below the size that is read in pieces.
    return outcome([&] { return Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(text); });
}

} // namespace

class TestLongAnswers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void piecesReadAsTheWholeText_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("inPieces"); // false: the shape is left to the whole-text reader
        const std::string two = "[" + session + "," + session + "]";
        QTest::newRow("two sessions") << QString::fromStdString(q("{'sessionLog':") + two + "}") << true;
        QTest::newRow("one session, spaced")
            << QString::fromStdString(" \n{ \"sessionLog\" :\n [\n\t" + session + " \r\n] \n} \n") << true;
        QTest::newRow("other members around the list")
            << QString::fromStdString(q("{'before':{'x':[1,']',[]]},'sessionLog':") + two +
                                      ",\"after\":\"[{\\\"sessionLog\\\":[]}]\"}")
            << true;

        QTest::newRow("number beyond range in a session")
            << QString::fromStdString(q("{'sessionLog':[") + session.substr(0, session.size() - 1) +
                                      q(",'extra':1e999,'big':123456789012345678901234567890}]}"))
            << true;
        QTest::newRow("session beyond range between good ones")
            << QString::fromStdString(q("{'sessionLog':[") + session + q(",{'x':18446744073709551616,") +
                                      session.substr(1) + "," + session + "]}")
            << true;
        // A session's document is built from the whole text's structurals: it may nest as deep as
        // the element alone, and no deeper. The first two read, the last two are refused.
        for (const int depth : {1021, 1022, 1023, 1024}) {
            QTest::newRow(qPrintable(QStringLiteral("session nesting %1 deep").arg(depth)))
                << QString::fromStdString(q("{'sessionLog':[{'x':") + std::string(depth - 1, '[') +
                                          std::string(depth - 1, ']') + "," + session.substr(1) + "]}")
                << true;
        }
        QTest::newRow("same key deeper and as a value")
            << QString::fromStdString(q("{'x':'sessionLog','other':{'sessionLog':[1]},'sessionLog':") + two +
                                      q(",'y':[{'sessionLog':[2]}]}"))
            << true;
        // Errors of one session.
        QTest::newRow("null session")
            << QString::fromStdString(q("{'sessionLog':[") + session + ",null]}") << true;
        QTest::newRow("session not an object") << QString::fromStdString(q("{'sessionLog':[7]}")) << true;
        QTest::newRow("session without its entry")
            << QString::fromStdString(q("{'sessionLog':[{'queries':[],'logs':[],'messages':[]}]}")) << true;
        QTest::newRow("wrong kind deep inside")
            << QString::fromStdString(q("{'sessionLog':[") + session +
                                      q(",{'sessionLogEntry':{'serverId':1}}]}"))
            << true;
        QTest::newRow("bad literal inside a session")
            << QString::fromStdString(q("{'sessionLog':[{'sessionLogEntry':tru}]}")) << true;
        QTest::newRow("missing comma inside a session")
            << QString::fromStdString(q("{'sessionLog':[{'logs':[] 'queries':[]}]}")) << true;
        QTest::newRow("other member of the wrong kind")
            << QString::fromStdString(q("{'sessionLog':[") + session + q("],'x':tru}")) << true;

        QTest::newRow("trailing garbage")
            << QString::fromStdString(q("{'sessionLog':[") + session + "]} ]") << true;
        QTest::newRow("texts and numbers for sessions")
            << QString::fromStdString(q("{'sessionLog':[ 'a' , 2.5e3 ,true]}")) << true;
        // Edges of reading an entry straight from the text: each reads as the whole text does.
        const char* const entryEdges[][2] = {
            {"escapes",
             "'error':'\\' \\\\ \\/ \\b\\f\\n\\r\\t \\u00e9\\u00E9 \\u20ac \\ud83d\\ude00 \\u0000 end'"},
            {"escaped stack trace", "'stackTrace':'#0 a (b:1:2)\\n#1 c (d:3:4)\\n'"},
            {"lone high surrogate", "'error':'\\ud800 x'"},
            {"high surrogate before a plain escape", "'error':'\\ud800\\n'"},
            {"lone low surrogate", "'error':'\\udc00'"},
            {"bad unicode digits", "'error':'\\u12g4'"},
            {"unknown escape", "'error':'\\x41'"},
            {"18 digits", "'id':999999999999999999"},
            {"19 digits in range", "'id':9223372036854775807,'messageId':-9223372036854775808"},
            {"19 digits beyond range", "'id':9223372036854775808"},
            {"20 digits", "'id':12345678901234567890"},
            {"leading zero", "'id':0123"},
            {"negative zero", "'id':-0"},
            {"real for a whole number", "'id':3.0"},
            {"exponent for a whole number", "'id':1e2"},
            {"text for a whole number", "'id':'3'"},
            {"level beyond the names", "'logLevel':99"},
            {"null optional", "'error':null,'stackTrace':null,'id':null"},
            {"null required", "'serverId':null"},
            {"null level", "'logLevel':null"},
            {"unknown scalar keys", "'new':'x\\n','flag':true,'off':false,'none':null,'n':-1.5e3,'i':7"},
            {"unknown object and list", "'new':{'a':[1,{'b':2}]},'list':[[],{}]"},
            {"unknown key, deep", "'new':[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[1]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
            {"unknown key with a broken value", "'new':tru"},
            {"unknown key with a bad escape", "'new':'\\q'"},
            {"repeated keys", "'message':'first','message':'second','order':5,'order':6"},
            {"repeated key, null last", "'message':'first','message':null"},
            {"keys out of order", "'order':9,'message':'early','id':4"},
            {"escaped key in an entry", "'mess\\u0061ge':'x'"},
            {"date with microseconds", "'time':'2024-03-05T14:07:09.251123Z'"},
            {"date in another form", "'time':'2024-03-05 14:07:09+01:00'"},
            {"bad date", "'time':'2024-02-30T14:07:09.251Z'"},
            // The day of the entries around it, the rest in another form or out of range.
            {"date of a known day with a space for T", "'time':'2024-03-05 14:07:09.251Z'"},
            {"date of a known day with a zone", "'time':'2024-03-05T14:07:09.251+01:00'"},
            {"date of a known day with a bad hour", "'time':'2024-03-05T24:07:09.251Z'"},
            {"date of a known day with a bad second", "'time':'2024-03-05T14:07:60.251Z'"},
            {"leap day", "'time':'2024-02-29T14:07:09.251Z'"},
            {"leap day of a common year", "'time':'2023-02-29T14:07:09.251Z'"},
            // Keys matched by their length and a few words: neighbours of the fields' own.
            {"keys of a field's length", "'messageIx':5,'referencf':'x','ordeR':3,'sessionLogIe':4"},
            {"keys a byte longer or shorter", "'order2':1,'orde':2,'i':3,'idd':4,'stackTrace_':'x'"},
        };
        for (const auto& [name, members] : entryEdges) {
            QTest::newRow(name) << QString::fromStdString(withLogMembers(members)) << true;
        }
        // Escapes where a text's words begin and end: a short text's last word is read past its
        // end, and escapes are resolved a word at a time.
        for (const std::size_t length : {2, 3, 7, 8, 9, 15, 16, 17, 31, 32, 33, 40}) {
            const std::string plain(length - 1, 'x');
            const std::pair<const char*, std::string> texts[] = {
                {"escape last", plain.substr(1) + "\\n"},
                {"escape first", "\\t" + plain.substr(1)},
                {"quote last", plain.substr(1) + "\\\""},
                {"no escape", plain + "y"},
            };
            for (const auto& [where, text] : texts) {
                QTest::newRow(qPrintable(QStringLiteral("text of %1, %2").arg(length).arg(where)))
                    << QString::fromStdString(
                           withLogMembers("'error':'" + text + "','stackTrace':'" + text + "'"))
                    << true;
            }
        }
        const std::string queryOf = session.substr(0, session.find("\"duration\":0.001"));
        const char* const reals[] = {"0.1",
                                     "-0.0",
                                     "1E+2",
                                     "2.5e-3",
                                     "1e22",
                                     "1e23",
                                     "9007199254740993.0",
                                     "123456789012345678901234567890.5",
                                     "1.7976931348623157e308",
                                     "1e308",
                                     "1e999",
                                     "5e-324",
                                     "1e-400",
                                     "7",
                                     "-12345678901234567890",
                                     "1.",
                                     "01.5"};
        for (const char* real : reals) {
            QTest::newRow(qPrintable(QStringLiteral("query duration %1").arg(real)))
                << QString::fromStdString(q("{'sessionLog':[") + session + "," + queryOf +
                                          "\"duration\":" + real + session.substr(queryOf.size() + 16) + "]}")
                << true;
        }
        QTest::newRow("refused session between good ones")
            << QString::fromStdString(q("{'sessionLog':[") + session +
                                      q(",{'sessionLogEntry':{'serverId':7}},") + session + "]}")
            << true;
        QTest::newRow("session read from its document between direct ones")
            << QString::fromStdString(q("{'sessionLog':[") + session + q(",{'x':{'y':[1]},") +
                                      session.substr(1) + "," + session + "]}")
            << true;
        // Shapes read whole.

        QTest::newRow("escaped key") << QString::fromStdString(q("{'session\\u004cog':") + two + "}")
                                     << false;
        QTest::newRow("empty object") << QString::fromStdString(q("{}")) << false;
        QTest::newRow("unclosed text") << QString::fromStdString(q("{'sessionLog':[{'a':'b}]}")) << false;
        QTest::newRow("not an object") << QString::fromStdString("[" + session + "]") << false;
        QTest::newRow("null") << "null" << false;
        QTest::newRow("no list") << QString::fromStdString(q("{'other':[1]}")) << false;
        QTest::newRow("null list") << QString::fromStdString(q("{'sessionLog':null}")) << false;
        QTest::newRow("object list") << QString::fromStdString(q("{'sessionLog':{}}")) << false;
        QTest::newRow("empty list") << QString::fromStdString(q("{'sessionLog':[]}")) << false;
        QTest::newRow("list twice") << QString::fromStdString(q("{'sessionLog':[7],'sessionLog':") + two +
                                                              "}")
                                    << false;
        QTest::newRow("truncated") << QString::fromStdString(q("{'sessionLog':[") + session) << false;
        QTest::newRow("missing comma between sessions")
            << QString::fromStdString(q("{'sessionLog':[") + session + session + "]}") << false;
        QTest::newRow("list left open")
            << QString::fromStdString(q("{'sessionLog':[") + session + "}") << false;
    }

    void piecesReadAsTheWholeText() {
        QFETCH(QString, json);
        QFETCH(bool, inPieces);
        const std::string text = json.toStdString();
        // A simdjson DOM parser holds one document at a time, and parsing again overwrites the
        // previous one, so find is given two. They and the padded text are declared before pieces
        // and therefore outlive it.
        simdjson::dom::parser splitter;
        simdjson::dom::parser parser;
        // simdjson reads a little past the end of its input, so the text is copied into a buffer
        // with padding.
        const simdjson::padded_string padded(text);
        std::unique_ptr<ListPieces> pieces =
            ListPieces::find(splitter, parser, padded, "sessionLog", nullptr);
        QCOMPARE(pieces != nullptr, inPieces);
        if (pieces) {
            QCOMPARE(outcome([&] {
                         // The template arguments name the record and the member that receives the
                         // list, and the string is its key in the JSON.
                         return readRecordInPieces<SessionLogResult, &SessionLogResult::sessionLog>(
                             *pieces, "sessionLog");
                     }),
                     wholeOutcome(text));
        }
    }

    // Split as it is read (as a long answer that stays whole is): the records and errors of the
    // whole text, or nothing for a shape that is read whole.
    void piecesSplitAsReadReadAsTheWholeText_data() { piecesReadAsTheWholeText_data(); }
    void piecesSplitAsReadReadAsTheWholeText() {
        QFETCH(QString, json);
        QFETCH(bool, inPieces);
        const std::string text = json.toStdString();
        simdjson::dom::parser splitter;
        simdjson::dom::parser parser;
        const simdjson::padded_string padded(text);
        std::unique_ptr<ListPieces> pieces = ListPieces::open(splitter, parser, padded, "sessionLog");
        const QString read = pieces ? outcome([&] {
            const auto record =
                readRecordInPieces<SessionLogResult, &SessionLogResult::sessionLog>(*pieces, "sessionLog");
            return record ? record : throw std::runtime_error("read whole");
        })
                                    : QStringLiteral("not opened");
        if (inPieces) {
            QCOMPARE(read, wholeOutcome(text));
        } else {
            QVERIFY2(read == "not opened" || read.endsWith(" read whole"), qPrintable(read));
        }
    }

    // A long answer handed over (as the client hands it) is read in pieces, its text released as it
    // goes, with the records of the whole text.
    void longAnswerHandedOverIsReadInPieces() {
        // Now and then a session read from its document, after text and structurals before it
        // were released.
        const std::string fromDocument = q("{'x':{'y':[1]},") + session.substr(1);
        std::string list = "[";
        std::string text;
        for (int i = 0; text.size() < 3 * (std::size_t{1} << 20); ++i) {
            list += (i > 0 ? "," : "") + (i % 50 == 49 ? fromDocument : session);
            if (i % 64 == 0) {
                text = q("{'sessionLog':") + list + "]}";
            }
        }
        text = q("{'sessionLog':") + list + "]}";
        const QString whole = outcome([&] {
            simdjson::dom::parser parser;
            return SessionLogResult::fromJson(parser.parse(text).value());
        });
        QVERIFY(whole.startsWith("records "));
        QCOMPARE(wholeOutcome(text), whole);
        std::string handed = text;
        QCOMPARE(outcome([&] {
                     return Protocol::instance()
                         .decodeTaking(std::move(handed), RequestedType("SessionLogResult"))
                         .as<std::shared_ptr<SessionLogResult>>();
                 }),
                 whole);
    }
};

QTEST_GUILESS_MAIN(TestLongAnswers)
#include "tst_protocol_long_answers.moc"

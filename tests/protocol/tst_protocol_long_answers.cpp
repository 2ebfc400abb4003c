// Long session log answers are read one session at a time (ListPieces): the records, and the error
// of a bad answer, must be those of reading the whole text at once.

#include "client/serialization/list_pieces.h"
#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"
#include "util/errors.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <typeinfo>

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
    std::replace(text.begin(), text.end(), '\'', '"');
    return text;
}

// The outcome of reading text: its records written back, or the error's kind and message.
template <class Read> QString outcome(Read&& read) {
    try {
        const std::shared_ptr<SessionLogResult> result = read();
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
        simdjson::dom::parser splitter;
        simdjson::dom::parser parser;
        const simdjson::padded_string padded(text);
        std::unique_ptr<ListPieces> pieces =
            ListPieces::find(splitter, parser, padded, "sessionLog", nullptr);
        QCOMPARE(pieces != nullptr, inPieces);
        if (pieces) {
            QCOMPARE(outcome([&] {
                         return readRecordInPieces<SessionLogResult, &SessionLogResult::sessionLog>(
                             *pieces, "sessionLog");
                     }),
                     wholeOutcome(text));
        }
    }

    // A long answer handed over (as the client hands it) is read in pieces, its text released as it
    // goes, with the records of the whole text.
    void longAnswerHandedOverIsReadInPieces() {
        std::string list = "[";
        std::string text;
        for (int i = 0; text.size() < 3 * (std::size_t{1} << 20); ++i) {
            list += (i > 0 ? "," : "") + session;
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

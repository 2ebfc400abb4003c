// What a hostile server writes into its answers, through the real sessions page: markup and terminal
// escapes in every text, right-to-left overrides, broken UTF-8, a megabyte on one line, a 100,000-line
// trace, huge counts and compression bombs. Each row ends in the data (the table, and the inspector of
// the first session) or in the error page with its "Error Details", and the event loop keeps turning:
// no turn outside the decode of the answer itself is longer than 250 ms. Each row reports its peak
// memory.

#include "business/session_log_state.h"
#include "protocol/service/protocol.h"
#include "protocol/service/session_log_result.h"
#include "views/common/elided_label.h"
#include "views/common/error_container.h"
#include "views/exceptions/stack_trace_panel.h"
#include "views/logs/log_viewer.h"
#include "views/logs/session_log_properties.h"
#include "views/logs/session_log_table.h"
#include "views/logs/session_log_table_model.h"
#include "views/pages/error_page.h"

#include "support/hostile_http_server.h"
#include "view_test_support.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <fstream>
#include <functional>

#include <zlib.h>

using namespace corvane;
using namespace views_test;
using test_support::HostileHttpServer;

namespace {

using Connection = HostileHttpServer::Connection;

// The answer limit stays the product's own (256 MB), so the big rows are decoded, not refused.
const CallTimeouts kTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(20000),
                             256LL * 1024 * 1024};

// A JSON string holding `raw`: quotes, backslashes and control characters escaped, other bytes as
// they are (so broken UTF-8 stays broken).
std::string json(std::string_view raw) {
    std::string out = "\"";
    for (const char c : raw) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

const std::string kTime = R"("2024-03-05T14:07:09.100Z")";

// One session whose every text is `text` (each already JSON: a string literal).
std::string sessionJson(int id, const std::string& text, const std::string& trace) {
    const std::string sid = std::to_string(id);
    return R"({"sessionLogEntry":{"id":)" + sid + R"(,"serverId":)" + text + R"(,"time":)" + kTime +
           R"(,"touched":)" + kTime + R"(,"endpoint":)" + text + R"(,"method":)" + text +
           R"(,"duration":0.25,"error":)" + text + R"(,"stackTrace":)" + trace + R"(},)" +
           R"("queries":[{"serverId":)" + text + R"(,"sessionLogId":)" + sid + R"(,"query":)" + text +
           R"(,"duration":0.1,"error":)" + text + R"(,"slow":false,"order":1}],)" +
           R"("logs":[{"sessionLogId":)" + sid + R"(,"serverId":)" + text + R"(,"time":)" + kTime +
           R"(,"logLevel":1,"message":)" + text + R"(,"error":)" + text + R"(,"stackTrace":)" + trace +
           R"(,"order":0}],"messages":[]})";
}

std::string sessionsWithText(const std::string& raw) {
    const std::string text = json(raw);
    const std::string trace =
        json("#0      Endpoint." + raw + " (package:shop_server/a.dart:1:2)\n#1      main");
    return R"({"sessionLog":[)" + sessionJson(1, text, trace) + "," + sessionJson(2, json("plain"), trace) +
           "]}";
}

std::string traceOfLines(int lines) {
    std::string trace;
    for (int i = 0; i < lines; ++i) {
        trace += "#" + std::to_string(i) + "      Endpoint.frame" + std::to_string(i) +
                 " (package:shop_server/src/a.dart:" + std::to_string(i + 1) + ":1)\n";
    }
    return trace;
}

std::string minimalSession(int id) {
    return R"({"sessionLogEntry":{"id":)" + std::to_string(id) + R"(,"serverId":"s","time":)" + kTime +
           R"(,"touched":)" + kTime + R"(},"queries":[],"logs":[],"messages":[]})";
}

std::string manySessions(int count) {
    std::string out = R"({"sessionLog":[)";
    out.reserve(std::size_t(count) * 130);
    for (int i = 1; i <= count; ++i) {
        out += (i > 1 ? "," : "") + minimalSession(i);
    }
    return out + "]}";
}

std::string manyKeysInOneEntry(int keys) {
    std::string extra;
    extra.reserve(std::size_t(keys) * 12);
    for (int i = 0; i < keys; ++i) {
        extra += ",\"k" + std::to_string(i) + "\":0";
    }
    return R"({"sessionLog":[{"sessionLogEntry":{"id":1,"serverId":"s","time":)" + kTime + R"(,"touched":)" +
           kTime + extra + R"(},"queries":[],"logs":[],"messages":[]}]})";
}

// `size` zero bytes compressed as gzip (windowBits 31) or zlib-wrapped deflate (15).
std::string compressedZeros(long long size, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    std::string out;
    std::vector<unsigned char> zeros(1 << 20, 0);
    std::vector<unsigned char> chunk(1 << 16);
    for (long long left = size; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            const auto n = static_cast<uInt>(std::min<long long>(left, (long long)zeros.size()));
            stream.next_in = zeros.data();
            stream.avail_in = n;
            left -= n;
        }
        do {
            stream.next_out = chunk.data();
            stream.avail_out = static_cast<uInt>(chunk.size());
            deflate(&stream, left > 0 ? Z_NO_FLUSH : Z_FINISH);
            out.append(reinterpret_cast<char*>(chunk.data()), chunk.size() - stream.avail_out);
        } while (stream.avail_out == 0);
        if (left == 0 && stream.avail_in == 0) {
            break;
        }
    }
    deflateEnd(&stream);
    return out;
}

std::string methodIn(const std::string& body) {
    const std::string key = "\"method\":\"";
    const std::size_t at = body.find(key);
    return at == std::string::npos
               ? std::string()
               : body.substr(at + key.size(), body.find('"', at + key.size()) - at - key.size());
}

// The sessions page's own call gets the row's answer; every other (the endpoint catalogue) a valid one.
HostileHttpServer::Script forSessions(std::shared_ptr<const std::string> answer) {
    return [answer](Connection& c) {
        if (methodIn(c.requestBody()) == "getSessionLog") {
            c.write(*answer);
        } else {
            c.write(HostileHttpServer::answer(200, R"("greeting:\n  - hello:\n")"));
        }
    };
}

// Measures the longest time the event loop went without turning.
struct LoopWatch {
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longestGap = 0;
    LoopWatch() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longestGap = std::max(longestGap, now - last);
            last = now;
        });
        clock.start();
        timer.start();
    }
};

// Peak resident memory of this process since the last reset, in MB.
// The address sanitizer's redzones and freed-memory quarantine about double what a row takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long kPeakBoundMb = 4096;
#else
constexpr long long kPeakBoundMb = 2048;
#endif

long long peakMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6)) / 1024;
        }
    }
    return -1;
}

void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Row {
    std::string answer; // the whole HTTP answer
    bool data = true;   // the page shows the sessions (else its error page)
    QString shownError; // for the error page: a fragment of "Error Details"
    QString text;       // a text every label that shows it must show literally
};

std::string answerOf(int status, const std::string& body, const std::string& headers = {}) {
    return HostileHttpServer::answer(status, body, "application/json", headers);
}

QPushButton* buttonIn(const QWidget* root, const QString& label) {
    for (QPushButton* b : root->findChildren<QPushButton*>()) {
        if (b->text() == label && b->isVisible()) {
            return b;
        }
    }
    return nullptr;
}

QString writeProjectFor(const QString& root, int port) {
    return test_support::writeProjectFolder(
        root, "shop_server",
        test_support::ProjectFolder::named("shop_server", {"development"}, port)
            .with("passwords.yaml", "shared:\n  serviceSecret: hostile-text-secret\n"));
}

} // namespace

class TestHostileTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(Appearance::light); }

    void hostileTexts_data() {
        QTest::addColumn<QString>("kind");
        const char* kinds[] = {
            "markup",
            "terminal escapes",
            "right-to-left override",
            "invalid UTF-8",
            "lone surrogate",
            "1 MB single line",
            "100,000-line stack trace",
            "exception record with markup and 1 MB",
            "a million keys in one entry",
            "a million sessions",
            "gzip bomb",
            "deflate bomb",
        };
        for (const char* kind : kinds) {
            QTest::newRow(kind) << QString(kind);
        }
    }

    void hostileTexts() {
        QFETCH(QString, kind);
        Row row;
        const std::string markup =
            "<b>bold</b><img src=\"/etc/hostname\"><a href=\"https://example.invalid/\">"
            "link</a><table><tr><td><table><tr><td>cell";
        if (kind == "markup") {
            row.answer = answerOf(200, sessionsWithText(markup));
            row.text = QString::fromStdString(markup);
        } else if (kind == "terminal escapes") {
            // Sized by the array, so the NUL and what follows it are part of the text.
            static constexpr char kEscapes[] =
                "\x1b[2J\x1b]0;title\x07\x1b]8;;http://x.invalid\x1b\\link\r\nforged\0end";
            row.answer = answerOf(200, sessionsWithText(std::string(kEscapes, sizeof kEscapes - 1)));
        } else if (kind == "right-to-left override") {
            row.answer = answerOf(200, sessionsWithText("user\xe2\x80\xae"
                                                        "fdp.exe\xe2\x81\xa6"
                                                        "x"));
            row.text = QString::fromUtf8("user\xe2\x80\xae"
                                         "fdp.exe\xe2\x81\xa6"
                                         "x");
        } else if (kind == "invalid UTF-8") {
            row.answer = answerOf(200, sessionsWithText("bad \xff\xfe\xc3\x28 bytes"));
            row.data = false;
            row.shownError = "not valid UTF-8";
        } else if (kind == "lone surrogate") {
            // Escaped in the JSON, so the bytes are valid UTF-8; the text it stands for is not, and the
            // reader refuses it.
            std::string body = sessionsWithText("lone SURROGATE here");
            for (std::size_t at; (at = body.find("SURROGATE")) != std::string::npos;) {
                body.replace(at, 9, "\\ud800");
            }
            row.answer = answerOf(200, body);
            row.data = false;
            row.shownError = "Invalid JSON";
        } else if (kind == "1 MB single line") {
            row.answer = answerOf(200, sessionsWithText(std::string(1'000'000, 'm')));
        } else if (kind == "100,000-line stack trace") {
            const std::string trace = json(traceOfLines(100'000));
            row.answer = answerOf(200, R"({"sessionLog":[)" + sessionJson(1, json("failed"), trace) + "]}");
        } else if (kind == "exception record with markup and 1 MB") {
            row.answer = answerOf(500, R"({"className":"FileNotFoundException","data":{"message":)" +
                                           json(markup + std::string(1'000'000, 'x')) + "}}");
            row.data = false;
            row.shownError = "FileNotFoundException";
        } else if (kind == "a million keys in one entry") {
            row.answer = answerOf(200, manyKeysInOneEntry(1'000'000));
        } else if (kind == "a million sessions") {
            row.answer = answerOf(200, manySessions(1'000'000));
        } else if (kind == "gzip bomb" || kind == "deflate bomb") {
            const bool gzip = kind == "gzip bomb";
            row.answer = answerOf(200, compressedZeros(1LL << 30, gzip ? 31 : 15),
                                  gzip ? "Content-Encoding: gzip\r\n" : "Content-Encoding: deflate\r\n");
            row.data = false;
        }
        // The decode of the answer's body alone, as the page's one turn for it will do it.
        const std::string body = row.answer.substr(row.answer.find("\r\n\r\n") + 4);
        QElapsedTimer decodeClock;
        decodeClock.start();
        try {
            (void)service::Protocol::instance().decode<std::shared_ptr<SessionLogResult>>(body);
        } catch (...) {
        }
        const qint64 decodeMs = decodeClock.elapsed();

        HostileHttpServer server(forSessions(std::make_shared<const std::string>(std::move(row.answer))));
        Fixture fixture;
        const QString path = writeProjectFor(fixture.dir.path(), server.port());
        AppState& state = fixture.start({path}, path);
        state.setCallTimeouts(kTimeouts);
        resetPeak();

        auto page = std::make_unique<LogViewer>(state);
        page->resize(1200, 800);
        LoopWatch watch;
        page->show();
        const auto& cell = page->sessionLogState().sessionLogProvider;
        QTRY_VERIFY_WITH_TIMEOUT(!cell.get().isLoading(), 30000);
        QTRY_VERIFY((cell.get().hasData() && page->table()) || page->findChild<ErrorPage*>());

        QString shown;
        if (cell.get().hasData()) {
            QVERIFY2(row.data, "an answer meant to fail was shown as data");
            SessionLogTableModel* model = page->table()->sessionModel();
            QVERIFY(model->rowCount() > 0);
            page->table()->selectRow(0);
            QTRY_VERIFY(page->inspector() && page->inspector()->session());
            QTest::qWait(50); // the inspector's first paint
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                if (label->text().contains(u'<') && label->textFormat() != Qt::PlainText &&
                    label->isVisible()) {
                    QVERIFY2(label->text().startsWith("You need to accept"),
                             qPrintable(label->text().left(200)));
                }
            }
            if (!row.text.isEmpty()) {
                bool found = false;
                for (const QLabel* label : page->inspector()->findChildren<QLabel*>()) {
                    const auto* elided = qobject_cast<const ElidedLabel*>(label);
                    if ((elided ? elided->fullText() : label->text()) == row.text) {
                        found = true;
                        QCOMPARE(label->textFormat(), Qt::PlainText);
                    }
                }
                QVERIFY2(found, "the endpoint and method are shown as written");
            }
            if (auto* error = page->inspector()->findChild<ErrorContainer*>()) {
                QVERIFY(error->shownLines().size() <= 3);
            }
        } else {
            QVERIFY2(!row.data, qPrintable(QString::fromStdString(errorText(cell.get().error())).left(300)));
            auto* errorPage = page->findChild<ErrorPage*>();
            QVERIFY(errorPage);
            QTRY_VERIFY(errorPage->isVisible());
            QPushButton* details = buttonIn(page.get(), "Details");
            QVERIFY(details);
            details->click();
            QDialog* dialog = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<QDialog*>(top);
                    d && d->windowTitle() == "Error Details" && d->isVisible()) {
                    dialog = d;
                }
            }
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            const auto* error = dialog->findChild<ErrorContainer*>();
            QVERIFY(error);
            shown = error->text();
            QVERIFY(error->shownLines().size() <= 3);
            if (!row.shownError.isEmpty()) {
                QVERIFY2(shown.contains(row.shownError), qPrintable(shown.left(300)));
            }
            QTest::qWait(50);
            delete dialog;
        }
        const long long peak = peakMegabytes();
        qInfo().noquote() << kind << "| answer" << body.size() / 1024 << "KB | decode" << decodeMs
                          << "ms | longest turn" << watch.longestGap << "ms | peak" << peak << "MB |"
                          << (cell.get().hasData() ? QString("data") : "error: " + shown.left(120));
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(watch.longestGap < 250 + decodeMs,
                 qPrintable(QString::number(watch.longestGap) + " ms without a turn, decode " +
                            QString::number(decodeMs) + " ms"));
#endif
        QVERIFY2(peak < kPeakBoundMb, qPrintable(QString::number(peak) + " MB"));
    }
};

QTEST_MAIN(TestHostileTexts)
#include "tst_views_hostile_texts.moc"

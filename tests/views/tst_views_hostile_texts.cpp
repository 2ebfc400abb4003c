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

#include "support/hostile_answers.h"
#include "support/peak_memory.h"
#include "view_test_support.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace corvane;
using namespace views_test;
using test_support::HostileHttpServer;

namespace {

using namespace test_support::hostile;

// The answer limit stays the product's own (256 MB), so the big rows are decoded, not refused.
const CallTimeouts kTimeouts{std::chrono::milliseconds(3000), std::chrono::milliseconds(20000),
                             256LL * 1024 * 1024};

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

// The address sanitizer's redzones and freed-memory quarantine about double what a row takes.
#if defined(__SANITIZE_ADDRESS__)
constexpr long long kPeakBoundMb = 4096;
#else
constexpr long long kPeakBoundMb = 2048;
#endif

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
        for (const char* kind : textKinds()) {
            QTest::newRow(kind) << QString(kind);
        }
    }

    void hostileTexts() {
        QFETCH(QString, kind);
        TextRow row = textRow(kind.toStdString());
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
        const long long heldBefore = test_support::resetPeakMemory();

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
            if (!row.text.empty()) {
                const QString text = QString::fromStdString(row.text);
                bool found = false;
                for (const QLabel* label : page->inspector()->findChildren<QLabel*>()) {
                    const auto* elided = qobject_cast<const ElidedLabel*>(label);
                    if ((elided ? elided->fullText() : label->text()) == text) {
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
            if (!row.error.empty()) {
                QVERIFY2(shown.contains(QString::fromStdString(row.error)), qPrintable(shown.left(300)));
            }
            QTest::qWait(50);
            delete dialog;
        }
        const long long peak = test_support::peakMemoryMb();
        qInfo().noquote() << kind << "| answer" << body.size() / 1024 << "KB | decode" << decodeMs
                          << "ms | longest turn" << watch.longestGap << "ms | peak" << peak << "MB (from"
                          << heldBefore << "MB) |"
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

#include "theme/theme.h"
#include "views/common/activity_indicator.h"

#include <QAccessible>
#include <QImage>
#include <QStackedLayout>
#include <QTest>

#include <chrono>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// How many pixels the indicator itself draws (no window background), at its hinted size.
int drawnPixels(ActivityIndicator& indicator) {
    QImage image(indicator.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    indicator.render(&image, {}, {}, QWidget::RenderFlags());
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            drawn += qAlpha(image.pixel(x, y)) != 0;
        }
    }
    return drawn;
}

QString accessibleName(QWidget& widget) {
    return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
}

} // namespace

class TestActivityIndicator : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { Theme::apply(Appearance::light); }

    // A quick load hides it again before the delay: nothing is drawn, nothing animates, and no
    // timer is left to wake the tool later. Screen readers hear "Loading" all the same.
    void quickLoadNeverShows() {
        // Long enough that a loaded machine cannot reach it during the test.
        ActivityIndicator indicator(nullptr, 1min);
        indicator.resize(indicator.sizeHint());
        indicator.show();
        QCoreApplication::processEvents();
        QVERIFY(indicator.isRevealPending());
        QVERIFY(!indicator.isRevealed());
        QVERIFY(!indicator.isAnimating());
        QCOMPARE(drawnPixels(indicator), 0);
        QCOMPARE(accessibleName(indicator), QStringLiteral("Loading"));

        indicator.hide();
        QVERIFY(!indicator.isRevealPending());
        QVERIFY(!indicator.isAnimating());
    }

    // With a delay of zero the reveal is due at the next turn of the event loop: hiding first must
    // still cancel it.
    void hiddenBeforeTheDelayNeverStarts() {
        ActivityIndicator indicator(nullptr, 0ms);
        indicator.resize(indicator.sizeHint());
        indicator.show();
        QVERIFY(indicator.isRevealPending());
        indicator.hide();
        QCoreApplication::processEvents();
        QVERIFY(!indicator.isRevealPending());
        QVERIFY(!indicator.isRevealed());
        QVERIFY(!indicator.isAnimating());
    }

    // A slow load reveals it: it draws and spins while shown, stops when hidden, and spins again at
    // once (no second delay) when its page comes back still loading.
    void slowLoadShowsAndStopsWhenHidden() {
        ActivityIndicator indicator(nullptr, 0ms);
        indicator.resize(indicator.sizeHint());
        indicator.show();
        QTRY_VERIFY(indicator.isRevealed());
        QVERIFY(indicator.isAnimating());
        QVERIFY(drawnPixels(indicator) > 0);
        QCOMPARE(accessibleName(indicator), QStringLiteral("Loading"));

        indicator.hide();
        QVERIFY(!indicator.isAnimating());

        indicator.show();
        QVERIFY(indicator.isAnimating());
        QVERIFY(!indicator.isRevealPending());
    }

    // The start-up holds the window back until its pages have their answers: what ends the wait.
    void whenLoaded_data() {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("ranAtOnce");
        QTest::newRow("nothing loading") << "none" << true;
        QTest::newRow("the answer replaces the spinner") << "switch" << false;
        QTest::newRow("the spinner is dropped") << "delete" << false;
        QTest::newRow("patience runs out") << "patience" << false;
    }

    void whenLoaded() {
        QFETCH(QString, end);
        QFETCH(bool, ranAtOnce);
        QWidget root;
        auto* stack = new QStackedLayout(&root);
        ActivityIndicator* loading = end == "none" ? nullptr : new ActivityIndicator;
        auto* answer = new QWidget;
        // A spinner that is not on the current page is not waited for.
        auto* elsewhere = new ActivityIndicator;
        if (loading) {
            stack->addWidget(loading);
        }
        stack->addWidget(answer);
        stack->addWidget(elsewhere);
        // Another page still loading holds the wait until it is done too.
        ActivityIndicator* second = end == "none" ? nullptr : new ActivityIndicator(&root);

        int runs = 0;
        corvane::whenLoaded(root, end == "patience" ? 0ms : 1min, [&runs] { ++runs; });
        QCOMPARE(runs, ranAtOnce ? 1 : 0);
        QCoreApplication::processEvents();
        if (end == "switch") {
            stack->setCurrentWidget(answer);
        } else if (end == "delete") {
            delete loading;
        }
        if (end == "switch" || end == "delete") {
            QCoreApplication::processEvents();
            QCOMPARE(runs, 0);
            second->hide();
        }
        QTRY_COMPARE(runs, 1);
        // Once only, and nothing left behind.
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void whenLoadedNeverRunsAfterTheWindowIsGone() {
        int runs = 0;
        {
            QWidget root;
            new ActivityIndicator(&root);
            corvane::whenLoaded(root, 0ms, [&runs] { ++runs; });
        }
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestActivityIndicator)
#include "tst_views_activity_indicator.moc"

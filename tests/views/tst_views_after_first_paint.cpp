// Work put off until a window's first frame: it runs once, after the window has painted, and not
// before; a window that never paints gets it at the latest time; a window gone first never does.

#include "views/common/after_first_paint.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

using namespace corvane;
using namespace std::chrono_literals;

namespace {

// Records whether the window had painted when the work ran.
class PaintedWindow : public QWidget {
public:
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override { painted = true; }
};

} // namespace

class TestAfterFirstPaint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void runsOnceAfterTheFirstFrame() {
        PaintedWindow window;
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Sessions")));
        int runs = 0;
        bool paintedFirst = false;
        afterFirstPaint(window, 10s, [&] {
            ++runs;
            paintedFirst = window.painted;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // not shown, not painted
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintedFirst);
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void runsAtTheLatestWhenNeverPainted() {
        PaintedWindow window; // never shown
        int runs = 0;
        afterFirstPaint(window, 20ms, [&] { ++runs; });
        QTRY_COMPARE(runs, 1);
        QVERIFY(!window.painted);
    }

    void neverRunsForAWindowGoneFirst() {
        int runs = 0;
        {
            PaintedWindow window;
            afterFirstPaint(window, 0ms, [&] { ++runs; });
        }
        // The latest time has come: nothing may run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_views_after_first_paint.moc"

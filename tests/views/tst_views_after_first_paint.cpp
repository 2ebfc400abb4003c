// Work put off until a window's first frame: it runs once, a moment after the window has painted
// (after what the frame itself queued), and not before; a window that never paints gets it at the latest
// time; a window gone first never does.

#include "views/common/after_first_paint.h"

#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>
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
    // Work the first paint queues, as a frame's own follow-ups do.
    bool queuedRan = false;

protected:
    void paintEvent(QPaintEvent*) override {
        if (!painted) {
            QTimer::singleShot(0, this, [this] { queuedRan = true; });
        }
        painted = true;
    }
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
        bool queuedFirst = false;
        afterFirstPaint(window, 30ms, 10s, [&] {
            ++runs;
            paintedFirst = window.painted;
            queuedFirst = window.queuedRan;
        });
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0); // not shown, not painted
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(paintedFirst);
        QVERIFY(queuedFirst);
        window.repaint();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 1);
    }

    void runsAtTheLatestWhenNeverPainted() {
        PaintedWindow window; // never shown
        int runs = 0;
        afterFirstPaint(window, 0ms, 20ms, [&] { ++runs; });
        QTRY_COMPARE(runs, 1);
        QVERIFY(!window.painted);
    }

    void neverRunsForAWindowGoneFirst() {
        int runs = 0;
        {
            PaintedWindow window;
            afterFirstPaint(window, 0ms, 0ms, [&] { ++runs; });
        }
        // The latest time has come: nothing may run.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
    }
};

QTEST_MAIN(TestAfterFirstPaint)
#include "tst_views_after_first_paint.moc"

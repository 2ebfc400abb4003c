#pragma once

// Start-up timing on request: with CORVANE_REPORT_FIRST_FRAME set, the first paint of a window is
// timed, one line is printed and the program quits. The benchmark script starts the tool and a bare
// window the same way and compares the two, so nobody has to read the screen.
//
//   first-frame-ms <ms since the process started, from /proc> realtime-us <wall clock of the frame>
//
// The wall clock lets the caller measure from the moment it started the process, to the microsecond.
// With the value "content" the frame counted is the first that shows rows in a list or table (the
// sessions of the opened project), not the first frame of the window.

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace corvane {

class FirstFrameReport : public QObject {
public:
    // Watches `window` when the environment asks for it; otherwise does nothing.
    static void watch(QWidget* window) {
        if (qEnvironmentVariableIsSet("CORVANE_REPORT_FIRST_FRAME")) {
            qApp->installEventFilter(new FirstFrameReport(window));
        }
    }

    bool eventFilter(QObject* object, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == window_ && (!content_ || showsRows(object))) {
            seen_ = true;
            // Queued, so the whole window has been drawn and flushed when the time is taken.
            QTimer::singleShot(0, this, [] {
                report();
                QCoreApplication::exit(0);
            });
        }
        return false;
    }

private:
    explicit FirstFrameReport(QWidget* window)
        : QObject(window)
        , window_(window)
        , content_(qgetenv("CORVANE_REPORT_FIRST_FRAME") == "content") {}

    // Whether the painted widget is the viewport of a list or table that has rows.
    static bool showsRows(QObject* painted) {
        const auto* view = qobject_cast<QAbstractItemView*>(painted->parent());
        return view && view->viewport() == painted && view->model() && view->model()->rowCount() > 0;
    }

    static double secondsOf(clockid_t clock) {
        timespec t{};
        clock_gettime(clock, &t);
        return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }

    // The process's start in seconds since boot: field 22 of /proc/self/stat, in clock ticks.
    static double processStartSinceBoot() {
        std::ifstream in("/proc/self/stat");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto close = text.rfind(')'); // the command name may hold spaces
        if (close == std::string::npos) {
            return -1;
        }
        std::istringstream fields(text.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 22 && fields >> field; ++i) {
        }
        return std::stod(field) / double(sysconf(_SC_CLK_TCK));
    }

    static void report() {
        const double start = processStartSinceBoot();
        const double ms = start < 0 ? -1 : (secondsOf(CLOCK_BOOTTIME) - start) * 1000.0;
        std::printf("first-frame-ms %.1f realtime-us %.0f\n", ms, secondsOf(CLOCK_REALTIME) * 1e6);
        std::fflush(stdout);
    }

    QWidget* window_;
    bool content_;
    bool seen_ = false;
};

} // namespace corvane

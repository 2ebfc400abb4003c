#pragma once

#include <QMetaObject>

#include <memory>

class QWidget;

namespace corvane {

class AppState;
class SessionLogPrefetch;
class SessionManager;

// Everything start-up runs beside something else to bring the first frame forward, in the order
// main() calls it. What runs where, and why:
//
//   thread        what                              beside                       why
//   helper 1      credential store warm-up          the toolkit's start          loading the Secret Service
//                 (library, session bus)                                         library and joining the bus
//                                                                                outlast the key read itself
//   helper 2      font configuration (FcInit)       the account session's        otherwise read when the
//   window
//                                                   confirmation                 first lays out text
//   UI, async     the opening sessions page's       the account service          the page takes the answer
//   over
//                 first answer (SessionLogPrefetch) confirming the stored user   instead of asking afterwards
//   UI            the window shown once that page   -                            a quick server's sessions
//   are
//                 has its answer, or after 150 ms                                in the first frame
//   UI            the window icon                   after the first frame        the icon theme's index costs
//                                                                                ~13 ms the frame does not
//                                                                                need
//   UI            the first-frame report            on request only              scripts/bench times start-up
//
// Both helper threads are detached and touch no Qt object; everything else is on the UI thread.
// Each earns its place in scripts/bench's first-frame rows (median of 9 runs of 15-21 starts, 15 and
// 2 cores, tool / sessions listed over the bare window): both 1.55 / 1.60, without the font
// thread 1.57 / 1.66 (on 2 cores 1.63 against 1.49 for the tool), without the warm-up 1.66 / 1.72.
namespace start_up {

// Before QApplication exists.
void beforeToolkit();
// Right after QApplication exists.
void besideToolkit();

// Asks for the opening sessions page's first answer as soon as the session knows a signed-in user
// (the last run's, loaded from the preferences), while the account service is asked to confirm it.
// Only one such prefetch is made; the window takes it with takePrefetch() when it is built.
class OpeningPrefetch {
public:
    OpeningPrefetch(SessionManager& session, AppState& state);
    ~OpeningPrefetch();
    OpeningPrefetch(const OpeningPrefetch&) = delete;
    OpeningPrefetch& operator=(const OpeningPrefetch&) = delete;

    // The prefetch, if one was made, once: later pages fetch for themselves. Stops listening.
    std::shared_ptr<SessionLogPrefetch> takePrefetch();

private:
    std::shared_ptr<SessionLogPrefetch> prefetch_;
    QMetaObject::Connection listening_;
};

// The built window: shown when its opening page has loaded (or after a moment), its icon set after
// the first frame, and the first frame reported when the environment asks for it.
void openWindow(QWidget& window);

} // namespace start_up
} // namespace corvane

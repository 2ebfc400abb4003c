#pragma once

#include <QMetaObject>

#include <memory>
#include <string>

class QWidget;

namespace corvane {

class AppState;
class SessionLogPrefetch;
class SessionManager;

// Everything start-up runs beside something else to bring the first frame forward, in the order
// main() calls it. What runs where, and why:
//
// clang-format off
//   thread      what                                 beside                         why
//   helper 1    credential store warm-up (library,   the toolkit's start            loading the library and joining
//               session bus), then the account key                                  the bus outlast the key read;
//               read ahead straight from the Secret                                 the read, ~7 ms, no longer
//               Service (not through QtKeychain)                                    waits on the UI thread
//   helper 2    font configuration (FcInit)          the account session's          otherwise read when the window
//                                                    confirmation                   first lays out text
//   UI, async   the opening sessions page's first    the account service            the page takes the answer
//               answer (SessionLogPrefetch)          confirming the stored user     instead of asking afterwards
//   UI          the window shown once that page has  -                              a quick server's sessions are
//               its answer, or after 150 ms                                         in the first frame
//   UI          the window icon                      after the first frame          the icon theme's index costs
//                                                                                   ~13 ms the frame does not need
//   UI          the sessions bar's endpoint          after the bar's first paint    its request and answer fell
//               catalogue (SessionLogFilterPanel)    (its drop-downs are closed)    between the frame and its report
//   UI          the first-frame report               on request only                scripts/bench times start-up
// clang-format on
//
// Both helper threads are detached and touch no Qt object; everything else is on the UI thread.
// Each earns its place in scripts/bench's first-frame rows (median of 9 runs of 15-21 starts, 15 and
// 2 cores, tool / sessions listed over the bare window): both 1.55 / 1.60, without the font
// thread 1.57 / 1.66 (on 2 cores 1.63 against 1.49 for the tool), without the warm-up 1.66 / 1.72.
//
// Where the rest of the first frame's time goes, on the UI thread (traced starts on 15 cores under
// Xvfb with the demo project; the bare window's frame comes 17-19 ms sooner):
//   before main()                 2-3 ms more CPU than the bare window, which loads 12 libraries
//                                 fewer (the network module with Kerberos and proxy libraries,
//                                 QtKeychain, yaml-cpp, simdjson)
//   QApplication                  ~10 ms, as for the bare window
//   set-up to the first call      ~1 ms: preferences, the held keys (one round trip on the toolkit's
//                                 own X connection; a connection of its own, 1-5 ms, only when a
//                                 key is held), the account client
//   the stored key's read         none left: helper 1 has read it ahead (it was 6.6-7.4 ms of D-Bus
//                                 round trips and ~2 ms of libgcrypt key agreement on this thread)
//   the account service's answer  ~0.7 ms; the sessions prefetch is answered meanwhile (~2.6 ms of
//                                 the UI thread to take in)
//   building the window           ~5.5 ms, then ~3 ms for the sessions view once the answer is in
//   show, the first paint         ~2 ms in show(), ~5.5 ms to the painted frame (the bare window:
//                                 ~6 ms from QApplication to its frame)
// The read ahead and the held keys on the toolkit's connection together: 1.73 -> 1.54 (sessions
// listed over the bare window, median of 25 interleaved starts on 2 cores), 1.59 -> 1.49 on 13.
// Before main() the program resolves ~6,000 symbol relocations more than the bare window (the vtables
// of its widget classes point into Qt), about 2 ms.
// Tried in paired starts and not kept: building the window while the key is read (no gain in 121
// pairs: the read's steps then wait for the UI thread, and it took ~12 ms); the key read as a
// QtKeychain job on a thread of its own, with that build (3-5 ms sooner in 61 pairs, but QtKeychain's
// jobs are not safe on two threads: the store's tests crashed inside QtKeychain on the UI thread).
// Every store job on one thread of the store's own, with the key read ahead there and that build:
// 2.6-3 ms sooner in 61 pairs, but a first try left eight store and sign-in tests crashing or
// hanging (the store's thread still running at exit, answers that never came); not finished.
// With the key read ahead: building the window (and the sessions view) while both servers answer,
// hidden until the session is confirmed: no gain in 25 interleaved starts on 2 cores (1.61 both)
// or on 13 (1.51 both), since the answers then wait for the build.
//
// The UI thread's CPU time to the frame with the sessions, 2 cores, median of 41 traced starts:
// ~31.8 ms (the bare window's frame: ~20.3). Before main() 9.4-10.7 against 7.4-8.2; QApplication
// ~6.2, as for the bare window (~15 ms of wall time for both); set-up ~1.2; waiting for the account
// service ~4.3 ms of wall time with ~1 ms of CPU (each client's first request waits ~2 ms before
// it starts connecting); building the window ~4; the sessions view ~1.9; show() ~1.3; to the
// painted frame ~8 (the bare window ~7). The loader's own start-up time (LD_DEBUG=statistics) is 2.3-2.4 M
// cycles against 1.8 M, ~0.2 ms at 2.6 GHz: the extra symbol relocations are not where the time before main()
// goes. On 2 cores the machine is busy during start (the server, the X server, the bus and the keyring daemon
// take the other core), so work moved onto another thread costs as much as it saves. Tried in 101 interleaved
// pairs on 2 cores and not kept (window / sessions frame):
//   - the window built in the turn after the stored user is loaded: +1.1 / +0.8 ms. Request
//     bodies and answers pass through the UI thread's event loop, so they wait for the build;
//   - connecting ahead when a client is made (QNetworkAccessManager::connectToHost): +2.4 / -0.9;
//   - the system proxy look-up made once on a pool thread at start (its first call holds the
//     UI thread 0.6-3.5 ms, later ones ~0.05): +2.1 / +0.7;
//   - -Wl,-z,now: no change beyond the noise (it binds only the program's own calls; the
//     libraries stay lazy);
//   - yaml-cpp linked statically: CPU before main() 9.5 ms against 9.4;
//   - the application font, plain and bold, drawn once (its engines, the ASCII glyphs) in the turn
//     after the requests went out, while the answers are awaited: +3.0 / +0.4 ms in 81 pairs;
//   - the page without a project ("No project configured") built when first shown: +0.7 / +0.1 ms
//     in 81 pairs.
namespace start_up {

// Before QApplication exists. The account key of `runMode` is read ahead.
void beforeToolkit(const std::string& runMode);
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

#include "app/start_up.h"

#include "accounts/account_authentication_key_manager.h"
#include "accounts/credential_store_warm_up.h"
#include "accounts/session_manager.h"
#include "app/first_frame_report.h"
#include "business/session_log_prefetch.h"
#include "views/common/activity_indicator.h"
#include "views/common/after_first_paint.h"

#include <QApplication>
#include <QIcon>

#include <fontconfig/fontconfig.h>

#include <chrono>
#include <thread>

namespace corvane::start_up {

namespace {

// How long the main window may be held back for its opening page's first answer.
constexpr std::chrono::milliseconds kFirstFramePatience{150};
// The window icon is set this long after the first frame (the frame's own follow-ups first: the
// opening page's next requests, input), or after kIconPatience if the window has not painted.
constexpr std::chrono::milliseconds kIconSettle{200};
constexpr std::chrono::milliseconds kIconPatience{1000};

} // namespace

void beforeToolkit(const std::string& runMode) {
    credential_store::warmUpInBackground(AccountAuthenticationKeyManager::defaultCredentialService,
                                         AccountAuthenticationKeyManager::entryNameFor(runMode));
}

void besideToolkit() {
    // The toolkit's own later call finds the configuration loaded; the library allows either to
    // come first.
    std::thread([] { FcInit(); }).detach();
}

OpeningPrefetch::OpeningPrefetch(SessionManager& session, AppState& state) {
    listening_ = QObject::connect(&session, &SessionManager::changed, &session, [this, &session, &state] {
        if (session.userInfo()) {
            QObject::disconnect(listening_);
            prefetch_ = prefetchOpeningSessionLog(state);
        }
    });
}

OpeningPrefetch::~OpeningPrefetch() {
    QObject::disconnect(listening_);
}

std::shared_ptr<SessionLogPrefetch> OpeningPrefetch::takePrefetch() {
    QObject::disconnect(listening_);
    return std::exchange(prefetch_, nullptr);
}

void openWindow(QWidget& window) {
    FirstFrameReport::watch(&window);
    QWidget* shown = &window;
    whenLoaded(window, kFirstFramePatience, [shown] { shown->show(); });
    afterFirstPaint(window, kIconSettle, kIconPatience,
                    [] { QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("dev.corvane.gui"))); });
}

} // namespace corvane::start_up

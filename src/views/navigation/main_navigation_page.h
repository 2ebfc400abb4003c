#pragma once

#include "business/main_navigation.h"

#include <memory>

class QWidget;

namespace corvane {

class AppState;
class SessionLogPrefetch;

// The page shown for a main destination (an empty one for `database`, which nothing selects). The
// sessions page takes openingSessions over as its first answer.
QWidget* createMainNavigationPage(MainNavigation page, AppState& state, QWidget* parent,
                                  std::shared_ptr<SessionLogPrefetch> openingSessions = nullptr);

} // namespace corvane

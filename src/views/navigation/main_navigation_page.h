#pragma once

#include "business/main_navigation.h"

class QWidget;

namespace corvane {

class AppState;

// The page shown for a main destination. The sessions and health pages replace their placeholders
// here when they land.
QWidget* createMainNavigationPage(MainNavigation page, AppState& state, QWidget* parent);

} // namespace corvane

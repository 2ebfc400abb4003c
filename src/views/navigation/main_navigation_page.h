#pragma once

#include "business/main_navigation.h"

class QWidget;

namespace corvane {

class AppState;

// The page shown for a main destination (an empty one for `database`, which nothing selects).
QWidget* createMainNavigationPage(MainNavigation page, AppState& state, QWidget* parent);

} // namespace corvane

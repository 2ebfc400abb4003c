#pragma once

namespace corvane {

// How the window's theme is chosen; the default follows the operating system. Plain C++: the
// application state holds the choice without depending on the widgets.
enum class ThemeMode { system, light, dark };

} // namespace corvane

#pragma once

#include <optional>
#include <string_view>

namespace corvane {

// How the window's theme is chosen; the default follows the operating system. Plain C++: the
// application state holds the choice without depending on the widgets.
enum class ThemeMode { system, light, dark };

// The name kept in the preferences.
constexpr std::string_view themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::light:
        return "light";
    case ThemeMode::dark:
        return "dark";
    case ThemeMode::system:
        break;
    }
    return "system";
}

constexpr std::optional<ThemeMode> themeModeFromName(std::string_view name) {
    for (const ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark}) {
        if (themeModeName(mode) == name) {
            return mode;
        }
    }
    return std::nullopt;
}

} // namespace corvane

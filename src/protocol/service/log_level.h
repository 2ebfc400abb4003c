#pragma once

#include "client/serialization/enum_traits.h"

#include <array>
#include <string_view>

namespace corvane {

// The level of a log entry; it travels as its index. Its text form is enumQualifiedName
// ("LogLevel.warning").
enum class LogLevel { debug, info, warning, error, fatal };

template <> struct EnumTraits<LogLevel> {
    static constexpr std::string_view name = "LogLevel";
    static constexpr EnumForm form = EnumForm::byIndex;
    static constexpr std::array<std::string_view, 5> names{"debug", "info", "warning", "error", "fatal"};
};

} // namespace corvane

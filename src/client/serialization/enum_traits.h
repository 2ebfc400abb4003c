#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace corvane {

// How an enumeration travels: its index (0 for the first value) or its name as text.
enum class EnumForm { byIndex, byName };

// Specialise for each wire enumeration:
//   template <> struct EnumTraits<LogLevel> {
//       static constexpr std::string_view name = "LogLevel";
//       static constexpr EnumForm form = EnumForm::byIndex;
//       static constexpr std::array<std::string_view, 5> names{"debug", "info", "warning", "error", "fatal"};
//   };
// The enumerators must be declared in the same order, starting at 0.
template <class E> struct EnumTraits;

template <class E>
concept SerializableEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::names.size();
} && std::is_convertible_v<decltype(EnumTraits<E>::name), std::string_view> &&
    std::is_convertible_v<decltype(EnumTraits<E>::form), EnumForm>;

// ArgumentError: Value "<value>" cannot be converted to "<enumName>".
[[noreturn]] void throwEnumConversionError(std::string_view value, std::string_view enumName);

template <SerializableEnum E> std::string_view enumName(E value) {
    return EnumTraits<E>::names[static_cast<std::size_t>(value)];
}

// "LogLevel.warning": the text form of an enumeration value.
template <SerializableEnum E> std::string enumQualifiedName(E value) {
    return std::string(EnumTraits<E>::name) + "." + std::string(enumName(value));
}

template <SerializableEnum E> E enumFromIndex(std::int64_t index) {
    if (index < 0 || static_cast<std::uint64_t>(index) >= EnumTraits<E>::names.size()) {
        throwEnumConversionError(std::to_string(index), EnumTraits<E>::name);
    }
    return static_cast<E>(index);
}

// Names compare exactly, case-sensitive.
template <SerializableEnum E> E enumFromName(std::string_view name) {
    const auto& names = EnumTraits<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) {
            return static_cast<E>(i);
        }
    }
    throwEnumConversionError(name, EnumTraits<E>::name);
}

} // namespace corvane

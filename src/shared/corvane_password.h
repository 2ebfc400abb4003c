#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace corvane {

// Passwords by name. The values are secrets: never print, log or put them into a message.
using PasswordMap = std::map<std::string, std::string>;

// The passwords with a fixed name and a fixed environment variable.
enum class CorvanePassword { databasePassword, serviceSecret, redisPassword };

struct CorvanePasswordInfo {
    CorvanePassword member;
    std::string_view name;
    std::string_view variable;
};

// In member order, which is also the order in which the variables are applied.
inline constexpr std::array<CorvanePasswordInfo, 3> kCorvanePasswords{{
    {CorvanePassword::databasePassword, "database", "CORVANE_DATABASE_PASSWORD"},
    {CorvanePassword::serviceSecret, "serviceSecret", "CORVANE_SERVICE_SECRET"},
    {CorvanePassword::redisPassword, "redis", "CORVANE_REDIS_PASSWORD"},
}};

constexpr std::string_view passwordName(CorvanePassword member) {
    return kCorvanePasswords[static_cast<std::size_t>(member)].name;
}

constexpr std::string_view passwordVariable(CorvanePassword member) {
    return kCorvanePasswords[static_cast<std::size_t>(member)].variable;
}

// Any variable named this prefix plus at least one character defines the password named by the rest.
inline constexpr std::string_view kUserPasswordPrefix = "CORVANE_PASSWORD_";

// True for every variable the password loader reads (and the bare prefix, which names no password but
// is as likely to hold one): such variables carry secrets and must not reach a program the tool starts.
constexpr bool isPasswordVariable(std::string_view variable) {
    if (variable.starts_with(kUserPasswordPrefix)) {
        return true;
    }
    for (const CorvanePasswordInfo& fixed : kCorvanePasswords) {
        if (variable == fixed.variable) {
            return true;
        }
    }
    return false;
}

} // namespace corvane

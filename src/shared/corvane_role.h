#pragma once

#include <array>
#include <string_view>

namespace corvane {

// The role a server runs in; the accepted texts are the member names.
enum class CorvaneRole { monolith, serverless, maintenance };

inline constexpr std::array<std::string_view, 3> kCorvaneRoleNames{"monolith", "serverless", "maintenance"};

} // namespace corvane

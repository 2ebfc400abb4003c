#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The label of a health check: the built-in checks have readable names, any other is its own label.
std::string formatHealthCheckName(std::string_view name);

} // namespace corvane

#pragma once

#include <string>
#include <string_view>

namespace corvane {

// The label of a health check: the built-in checks have readable names, any other is its own label.
std::string formatHealthCheckName(std::string_view name);

// A check's reading in the unit its chart shows: CPU and memory as percent with one decimal
// ("32.8 %"), the database response time in milliseconds ("12 ms", one decimal below 10 ms). A check
// of the server's own has no known unit and keeps three decimals ("0.450").
std::string formatHealthCheckValue(std::string_view name, double value);

} // namespace corvane

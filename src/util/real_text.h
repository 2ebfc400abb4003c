#pragma once

#include <string>

namespace corvane {

// The wire's text form of a real: shortest round-trip digits, fixed notation above 1e-7 and below 1e21
// and exponent notation outside (1e-7, 1.5e+21), with ".0" appended to a whole value (1.0).
// Throws ArgumentError for not-a-number and infinities, which JSON cannot carry.
std::string formatReal(double value);

} // namespace corvane

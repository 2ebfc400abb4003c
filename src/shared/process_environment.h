#pragma once

#include <map>
#include <string>

namespace corvane {

// Environment variables by name. The loaders always take this map, so that tests can hand in their own
// and production callers pass readProcessEnvironment().
using EnvironmentMap = std::map<std::string, std::string>;

// The variables of this process, read once at the call.
EnvironmentMap readProcessEnvironment();

} // namespace corvane

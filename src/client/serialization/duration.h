#pragma once

#include <chrono>

namespace corvane {

// A span of time in microseconds. The wire carries whole milliseconds, truncated toward zero.
using Duration = std::chrono::microseconds;

} // namespace corvane

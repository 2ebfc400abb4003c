#pragma once

// This process's peak resident memory, for the hostile tables' reports: reset before a row, read
// after it (Linux: the VmHWM mark, which clear_refs sets back to what the process holds now).

#include <malloc.h>

#include <fstream>
#include <string>

namespace test_support {

namespace detail {
// A line of /proc/self/status ("VmHWM:", "VmRSS:") in MB; -1 where it cannot be read.
inline long long statusMb(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stoll(line.substr(key.size())) / 1024;
        }
    }
    return -1;
}
} // namespace detail

// Freed memory of earlier rows is handed back first, so a row's peak is not their leftovers; what
// the process still holds (returned, in MB) is where the row starts from.
inline long long resetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    return detail::statusMb("VmRSS:");
}

// The peak since the last reset, in MB; -1 where the mark cannot be read.
inline long long peakMemoryMb() {
    return detail::statusMb("VmHWM:");
}

} // namespace test_support

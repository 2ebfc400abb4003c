#pragma once

// This process's peak resident memory, for the hostile tables' reports: reset before a row, read
// after it (Linux: the VmHWM mark, which clear_refs sets back to what the process holds now).

#include <malloc.h>

#include <fstream>
#include <string>

namespace test_support {

// Freed memory of earlier rows is handed back first, so a row's peak is not their leftovers.
inline void resetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The peak since the last reset, in MB; -1 where the mark cannot be read.
inline long long peakMemoryMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stoll(line.substr(6)) / 1024;
        }
    }
    return -1;
}

} // namespace test_support

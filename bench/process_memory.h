#pragma once

// What the benchmarks read of their own memory, from /proc/self.
#include <fstream>
#include <string>

namespace duovak::bench {

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), or -1.
inline long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::string(field).size()));
    return -1;
}

// Sets the peak (VmHWM) back to what is resident now.
inline void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace duovak::bench

#pragma once
// What the kernel says of this process's memory: a line of /proc/self/status in kilobytes
// ("RssAnon" counts only anonymous memory, not touched pages of a mapped file; "VmRSS", "VmHWM").
#include <cstdlib>
#include <fstream>
#include <string>

namespace qrb::bench {

inline double StatusKilobytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = name + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::atof(line.c_str() + key.size());
    return 0;
}

}  // namespace qrb::bench

// Shared benchmark helpers.
#pragma once
#include <fstream>
#include <string>

namespace benchsupport {

// Peak resident memory of this process so far, in kilobytes (VmHWM of /proc/self/status).
inline long PeakResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

} // namespace benchsupport

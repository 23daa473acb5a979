// Small pieces the measuring programs share.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace stalvo::bench {

// A "Name:  123 kB" field of a /proc/<pid>/status file, in kB; -1 when it is not there.
inline long ProcStatusKb(const std::string& statusPath, const char* field) {
    std::ifstream status(statusPath);
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
        }
    }
    return -1;
}

}  // namespace stalvo::bench

#include "viewer/report_text.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "common/platform/file.h"

namespace stalvo::viewer {

bool ReportFileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

std::string ReadReportFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw platform::ErrnoError(errno, path);
    }
    std::string bytes;
    std::array<char, 8192> buffer{};
    while (bytes.size() < kReportShowLimit) {
        const std::size_t want = std::min(buffer.size(), kReportShowLimit - bytes.size());
        const std::size_t got = std::fread(buffer.data(), 1, want, file);
        bytes.append(buffer.data(), got);
        if (got < want) {
            break;
        }
    }
    const bool failed = std::ferror(file) != 0;
    const int readError = errno;
    std::fclose(file);
    if (failed) {
        throw platform::ErrnoError(readError, path);
    }
    return bytes;
}

}  // namespace stalvo::viewer

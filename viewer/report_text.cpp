/*
 * Looks for the report on disk and reads its start in 8 kB pieces, up to kReportShowLimit.
 */
#include "viewer/report_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <span>

#include "common/platform/file.h"

namespace stalvo::viewer {

bool ReportFileExists(const std::string& path) {
    std::error_code error;
    // The error code overload returns false where the path cannot be examined, instead of
    // throwing.
    return std::filesystem::is_regular_file(path, error);
}

std::string ReadReportFile(const std::string& path) {
    // Through the platform layer, which opens nothing but a regular file.
    const auto file = platform::DiskFiles().OpenInput(path);
    std::string bytes;
    std::array<std::uint8_t, 8192> buffer{};
    while (bytes.size() < kReportShowLimit) {
        const std::size_t want = std::min(buffer.size(), kReportShowLimit - bytes.size());
        const std::size_t got =
            file->ReadAt(bytes.size(), std::span<std::uint8_t>(buffer.data(), want));
        bytes.append(reinterpret_cast<const char*>(buffer.data()), got);
        // A short count is taken as the end of the file: 10000 bytes come as 8192, then 1808.
        if (got < want) {
            break;
        }
    }
    file->Close();
    return bytes;
}

}  // namespace stalvo::viewer

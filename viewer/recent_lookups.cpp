#include "viewer/recent_lookups.h"

#include <algorithm>

#include "common/layout.h"
#include "common/platform/small_file.h"

namespace stalvo::viewer {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// Far more than 50 names need: a longer file is read only this far.
constexpr std::size_t kReadLimit = 4096;

bool NameByte(unsigned char c) {
    const bool digit = c >= '0' && c <= '9';
    const bool lower = c >= 'a' && c <= 'z';
    return c >= 0x20 && !digit && !lower;
}

bool KeptName(std::string_view name) {
    return !name.empty() && name.size() <= kRecentNameCapacity &&
           std::all_of(name.begin(), name.end(),
                       [](char c) { return NameByte(static_cast<unsigned char>(c)); });
}

// The next line of `bytes` ended by CR LF, taken off the front; false when there is none.
bool TakeLine(std::string_view& bytes, std::string_view& line) {
    const std::size_t end = bytes.find(kLineEnd);
    if (end == std::string_view::npos) {
        return false;
    }
    line = bytes.substr(0, end);
    bytes.remove_prefix(end + kLineEnd.size());
    return true;
}

}  // namespace

std::string RecentLookupsPath(const std::string& profile) {
    return ExecFolder(profile) + std::string(kRecentFileName);
}

std::vector<std::string> ParseRecentLookups(std::string_view bytes) {
    std::vector<std::string> names;
    std::string_view line;
    if (!TakeLine(bytes, line) || line != kRecentHeader) {
        return names;
    }
    while (names.size() < kRecentLimit && TakeLine(bytes, line) && KeptName(line)) {
        if (std::find(names.begin(), names.end(), line) == names.end()) {
            names.emplace_back(line);
        }
    }
    return names;
}

std::string FormatRecentLookups(const std::vector<std::string>& names) {
    std::string bytes(kRecentHeader);
    bytes += kLineEnd;
    std::size_t written = 0;
    for (const std::string& name : names) {
        if (written == kRecentLimit) {
            break;
        }
        if (KeptName(name)) {
            bytes += name;
            bytes += kLineEnd;
            ++written;
        }
    }
    return bytes;
}

void RecentLookups::Load() {
    const auto bytes = platform::ReadFileStart(path_, kReadLimit);
    names_ = bytes ? ParseRecentLookups(*bytes) : std::vector<std::string>{};
}

void RecentLookups::Add(std::string_view name) {
    if (!KeptName(name)) {
        return;
    }
    std::erase(names_, name);
    names_.insert(names_.begin(), std::string(name));
    if (names_.size() > kRecentLimit) {
        names_.resize(kRecentLimit);
    }
    platform::ReplaceFileWhole(path_, FormatRecentLookups(names_));
}

std::string_view RecentCursor::Older(const std::vector<std::string>& names) {
    if (names.empty()) {
        position_ = -1;
        return {};
    }
    position_ = std::min(position_ + 1, static_cast<int>(names.size()) - 1);
    return names[static_cast<std::size_t>(position_)];
}

std::string_view RecentCursor::Newer(const std::vector<std::string>& names) {
    position_ = std::min(position_ - 1, static_cast<int>(names.size()) - 1);
    if (position_ < 0) {
        position_ = -1;
        return {};
    }
    return names[static_cast<std::size_t>(position_)];
}

}  // namespace stalvo::viewer

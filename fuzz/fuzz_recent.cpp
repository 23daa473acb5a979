// Any bytes as the recent-lookups file: the history read from it is empty or partial, never an
// error, and it survives being written back.
//
// The input is the file's bytes, then, after the last NUL byte (when there is one), a name
// looked up next. The history must hold at most 50 names, each 1 to 30 bytes of the name
// box's text (no digit, no lower-case letter, no control byte), none twice, each one a line of
// the file in the file's order; written out and read again it is the same. Read from a real
// file it is the history of the file's first 4,096 bytes; after the name is added, a fresh read
// of the file gives that name first and the others after it, at most 50.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "viewer/recent_lookups.h"

namespace {

using stalvo::viewer::kRecentLimit;
using stalvo::viewer::kRecentNameCapacity;

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("recent lookups", what);
}

bool NameText(std::string_view name) {
    return !name.empty() && name.size() <= kRecentNameCapacity &&
           std::all_of(name.begin(), name.end(), [](char c) {
               const auto b = static_cast<unsigned char>(c);
               return b >= 0x20 && !(b >= '0' && b <= '9') && !(b >= 'a' && b <= 'z');
           });
}

void CheckHistory(const std::vector<std::string>& names, std::string_view file) {
    if (names.size() > kRecentLimit) {
        Finding(std::to_string(names.size()) + " names");
    }
    std::size_t at = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!NameText(names[i])) {
            Finding("a name outside the name box's text: \"" + names[i] + "\"");
        }
        if (std::count(names.begin(), names.end(), names[i]) != 1) {
            Finding("\"" + names[i] + "\" twice");
        }
        // Each name is a whole line, after the line of the name before it.
        const std::string line = "\r\n" + names[i] + "\r\n";
        const std::size_t found = file.find(line, at);
        if (found == std::string_view::npos) {
            Finding("\"" + names[i] + "\" is not a line of the file after the names before it");
        }
        at = found + line.size() - 2;
    }
    if (stalvo::viewer::ParseRecentLookups(stalvo::viewer::FormatRecentLookups(names)) != names) {
        Finding("the history written out does not read back the same");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stalvo;
    static fuzz::ScratchFolder scratch;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.rfind('\0');
    const std::string_view file = input.substr(0, nul);
    const bool adding = nul != std::string_view::npos;

    const auto names = viewer::ParseRecentLookups(file);
    CheckHistory(names, file);

    const std::string path = scratch.root() + "/exec/Recent.txt";
    fuzz::WriteWholeFile(path, file);
    viewer::RecentLookups history(path);
    history.Load();
    if (history.names() != viewer::ParseRecentLookups(file.substr(0, 4096))) {
        Finding("the history read from the file is not that of its first 4,096 bytes");
    }
    if (!adding) {
        return 0;
    }
    const std::string name(input.substr(nul + 1));
    std::vector<std::string> expected = history.names();
    if (NameText(name)) {
        std::erase(expected, name);
        expected.insert(expected.begin(), name);
        expected.resize(std::min(expected.size(), kRecentLimit));
    }
    history.Add(name);
    // The file is rewritten by the history's own writer: read it once that is done.
    history.Flush();
    viewer::RecentLookups again(path);
    again.Load();
    if (again.names() != expected || history.names() != expected) {
        Finding("after adding \"" + name + "\" the file holds another history");
    }
    return 0;
}

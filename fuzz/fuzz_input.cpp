/*
 * Turns one flat run of fuzz bytes into eight optional file contents plus a text tail, and back
 * again. The split form can be written to a temporary folder as real files, or read from such a
 * folder to be joined into a seed. Both directions go through the same name table, so a position
 * in the array means the same file everywhere.
 */
#include "fuzz/fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace stalvo::fuzz {

namespace fs = std::filesystem;

// The order is part of the input layout: callers pick files by index, such as 1 for CHART.IDX or 2
// and 3 for the horse pair, so reordering changes what existing inputs mean.
const std::array<const char*, kDataFileCount>& DataFileNames() {
    static const std::array<const char*, kDataFileCount> names = {
        "CHART.MAP",  "CHART.IDX",  "HORSE.IDX",   "HORSE.MAP",
        "jockey.IDX", "jockey.MAP", "trainer.IDX", "trainer.MAP"};
    return names;
}

DataSetInput SplitDataSet(const std::uint8_t* data, std::size_t size) {
    DataSetInput input;
    std::size_t at = 0;
    for (std::size_t i = 0; i < kDataFileCount; ++i) {
        // With 1 to 3 bytes left, no length fits: the file is present but empty, not absent, and
        // the leftover bytes are dropped. Later files and the tail are then empty too.
        if (size - at < 4) {
            input.files[i] = std::string();
            at = size;
            continue;
        }
        const std::uint32_t length = static_cast<std::uint32_t>(data[at]) |
                                     (static_cast<std::uint32_t>(data[at + 1]) << 8) |
                                     (static_cast<std::uint32_t>(data[at + 2]) << 16) |
                                     (static_cast<std::uint32_t>(data[at + 3]) << 24);
        at += 4;
        if (length == kAbsentFile) {
            continue;
        }
        // `at` never passes `size`, so the subtraction cannot wrap. A length of 10 with 6 bytes
        // left takes 6.
        const std::size_t take = std::min<std::size_t>(length, size - at);
        input.files[i] = std::string(reinterpret_cast<const char*>(data + at), take);
        at += take;
    }
    input.tail.assign(reinterpret_cast<const char*>(data + at), size - at);
    return input;
}

std::string JoinDataSet(const DataSetInput& input) {
    std::string out;
    auto put32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    for (const auto& file : input.files) {
        if (!file) {
            put32(kAbsentFile);
            continue;
        }
        // Writes the real size, so an input whose length was cut to 6 joins with 6 and still
        // splits the same.
        put32(static_cast<std::uint32_t>(file->size()));
        out += *file;
    }
    out += input.tail;
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    // "a\nb" and "a\nb\n" both give two lines, while "a\n\n" gives "a" and an empty line.
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            lines.emplace_back(text);
            break;
        }
        lines.emplace_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    return lines;
}

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "stalvo-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `root_` is set only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a scratch folder");
    }
    root_ = pattern;
    fs::create_directories(root_ + "/data");
    fs::create_directories(root_ + "/exec");
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    fs::remove_all(root_, ignored);
}

void ScratchFolder::WriteDataSet(const DataSetInput& input) const {
    const auto& names = DataFileNames();
    for (std::size_t i = 0; i < kDataFileCount; ++i) {
        const std::string path = DataFolder() + names[i];
        if (input.files[i]) {
            WriteWholeFile(path, *input.files[i]);
        } else {
            std::error_code ignored;
            // Clears a file left by an earlier input in the same folder.
            fs::remove(path, ignored);
        }
    }
}

DataSetInput ScratchFolder::ReadDataSet(const std::string& folder) {
    DataSetInput input;
    const auto& names = DataFileNames();
    for (std::size_t i = 0; i < kDataFileCount; ++i) {
        // `folder` must end with a separator, since the name is appended directly.
        input.files[i] = ReadWholeFile(folder + names[i]);
    }
    return input;
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

void ReportFinding(const char* kind, const std::string& what) {
    std::fprintf(stderr, "%s finding: %s\n", kind, what.c_str());
    // abort runs no destructors, so a live ScratchFolder stays on disk.
    std::abort();
}

}  // namespace stalvo::fuzz

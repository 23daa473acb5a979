#include "tools/datatool/raw_set.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace stalvo::datatool {

namespace fs = std::filesystem;

Bytes RawFile::RecordAt(std::uint64_t n) const {
    if (recordSize == 0 || n >= records()) {
        return {};
    }
    return Bytes(bytes.data() + n * recordSize, recordSize);
}

namespace {

void Load(const fs::path& folder, RawFile& file) {
    const fs::path path = folder / file.name;
    std::error_code error;
    const auto status = fs::status(path, error);
    if (!fs::exists(status)) {
        return;
    }
    if (fs::is_directory(status)) {
        throw UnreadableError(path.string() + " is a folder, not a data file");
    }
    std::FILE* in = std::fopen(path.string().c_str(), "rb");
    if (in == nullptr) {
        throw UnreadableError("cannot open " + path.string() + ": " + std::strerror(errno));
    }
    file.present = true;
    file.bytes.reserve(static_cast<std::size_t>(fs::file_size(path, error)));
    std::uint8_t chunk[1 << 16];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
        file.bytes.insert(file.bytes.end(), chunk, chunk + got);
    }
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    if (failed) {
        throw UnreadableError("cannot read " + path.string());
    }
}

}  // namespace

RawDataSet LoadRawDataSet(const std::string& dir) {
    cli::Progress silent;
    return LoadRawDataSet(dir, silent);
}

RawDataSet LoadRawDataSet(const std::string& dir, cli::Progress& progress) {
    progress.Phase("reading the files", 8);
    const fs::path folder(dir);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        throw UnreadableError("the data folder " + dir + " does not exist");
    }
    RawDataSet set;
    std::uint64_t loaded = 0;
    for (RawFile* file : {&set.chartIdx, &set.chartMap, &set.horseIdx, &set.horseMap,
                          &set.jockeyIdx, &set.jockeyMap, &set.trainerIdx, &set.trainerMap}) {
        Load(folder, *file);
        progress.Advance(++loaded);
    }
    return set;
}

std::string DecodeName(Bytes packed, std::size_t codes) {
    static constexpr char kSpecial[] = {' ', '\'', '-', '.', '@'};
    std::string name;
    for (std::size_t j = 0; j < codes && (5 * j + 5) <= 8 * packed.size(); ++j) {
        unsigned code = 0;
        for (std::size_t bit = 5 * j; bit < 5 * j + 5; ++bit) {
            code = (code << 1) | ((Byte(packed, bit / 8) >> (7 - bit % 8)) & 1u);
        }
        name += code < 5     ? kSpecial[code]
                : code == 31 ? static_cast<char>(127)
                             : static_cast<char>(code + 60);
    }
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

}  // namespace stalvo::datatool

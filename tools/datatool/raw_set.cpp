#include "tools/datatool/raw_set.h"

#include <algorithm>
#include <filesystem>
#include <new>

#include "common/io_error.h"
#include "common/platform/file.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/io_error_text.h"

#include "tools/cli/messages.h"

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
    file.path = path.string();
    std::error_code error;
    // A link that leads nowhere is a missing file; a loop of links is not.
    const auto status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found) {
        return;
    }
    if (error) {
        throw UnreadableError(cli::FileFault(path, error));
    }
    if (fs::is_directory(status)) {
        throw UnreadableError(cli::ItemFault(path.string(), cli::kNotAFile));
    }
    file.present = true;
    file.bytes = ReadWholeFile(path.string());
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
        throw UnreadableError(cli::FolderFault(folder, error));
    }
    // A folder that cannot be read would otherwise look like one without the files.
    fs::directory_iterator listing(folder, error);
    if (error) {
        throw UnreadableError(cli::FolderFault(folder, error));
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

namespace {

// The bytes of the regular file at `path` in a container of bytes or of characters, read
// straight into it (a source's text is never held twice).
template <typename Container>
Container ReadWhole(const std::string& path) {
    Container bytes;
    try {
        // The platform layer opens nothing but a regular file, so no pipe or device can make
        // the read wait for good or run on without end.
        const auto file = platform::DiskFiles().OpenInput(path);
        // The size only guides the first reservation: a file may grow or shrink meanwhile, and
        // a sparse giant must not reserve what it does not hold.
        bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(file->Size(), 1u << 26)));
        std::uint8_t chunk[1 << 16];
        while (true) {
            cli::ThrowIfInterrupted();
            const std::size_t got = file->ReadAt(bytes.size(), chunk);
            bytes.insert(bytes.end(), chunk, chunk + got);
            if (got < sizeof chunk) {
                break;
            }
        }
        file->Close();
    } catch (const IoError& error) {
        throw UnreadableError(cli::IoErrorText(error));
    } catch (const std::bad_alloc&) {
        throw UnreadableError(cli::ItemFault(path, "the file does not fit in memory"));
    }
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> ReadWholeFile(const std::string& path) {
    return ReadWhole<std::vector<std::uint8_t>>(path);
}

std::string ReadWholeText(const std::string& path) {
    return ReadWhole<std::string>(path);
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

// The eight files of a data set read whole into memory, for checking and dumping. Nothing is
// assumed about their contents: every record is taken through RecordAt, which gives an empty
// span for a record the file does not hold.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/bytes.h"
#include "data/chart_record.h"
#include "data/charts.h"
#include "data/horse_record.h"
#include "data/person_record.h"
#include "tools/cli/progress.h"

namespace stalvo::datatool {

// The folder or one of its files exists but cannot be read.
class UnreadableError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct RawFile {
    std::string name;
    std::size_t recordSize = 0;
    bool present = false;
    std::vector<std::uint8_t> bytes;
    // Where it was looked for (set by LoadRawDataSet), for messages.
    std::string path;

    // Whole records held, header included.
    std::size_t records() const { return bytes.size() / recordSize; }
    // The record, or an empty span when the file does not hold all of it.
    Bytes RecordAt(std::uint64_t n) const;
};

struct RawDataSet {
    RawFile chartIdx{"CHART.IDX", kChartRecordSize, false, {}, {}};
    RawFile chartMap{"CHART.MAP", kChartMapRecordSize, false, {}, {}};
    RawFile horseIdx{"HORSE.IDX", kHorseRecordSize, false, {}, {}};
    RawFile horseMap{"HORSE.MAP", kHorseMapRecordSize, false, {}, {}};
    RawFile jockeyIdx{"jockey.IDX", kPersonRecordSize, false, {}, {}};
    RawFile jockeyMap{"jockey.MAP", kPersonMapRecordSize, false, {}, {}};
    RawFile trainerIdx{"trainer.IDX", kPersonRecordSize, false, {}, {}};
    RawFile trainerMap{"trainer.MAP", kPersonMapRecordSize, false, {}, {}};
};

// Reads the files of `dir`; a missing file is left not present. Throws UnreadableError, its
// message "<file or folder>: <what is wrong>" (tools/cli/messages.h), when the folder is missing,
// is not a folder or cannot be read, or a file cannot be read.
RawDataSet LoadRawDataSet(const std::string& dir);
// The same, showing its progress.
RawDataSet LoadRawDataSet(const std::string& dir, cli::Progress& progress);

// The bytes of the regular file at `path`; throws UnreadableError ("<path>: the file is missing",
// "<path>: not a regular file", tools/cli/messages.h) when it cannot be had.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path);
// The same as text.
std::string ReadWholeText(const std::string& path);

// The 4 bytes of a chart key as one number, in key order.
inline std::uint32_t KeyValue(Bytes record, std::size_t offset) {
    return (std::uint32_t{Byte(record, offset)} << 24) |
           (std::uint32_t{Byte(record, offset + 1)} << 16) |
           (std::uint32_t{Byte(record, offset + 2)} << 8) | Byte(record, offset + 3);
}
inline std::uint32_t RaceKeyValue(Bytes record, std::size_t offset) {
    return KeyValue(record, offset) & ~std::uint32_t{0x1F};
}

// Decodes `codes` packed 5-bit codes (up to 48) from the start of `packed`, trailing blanks cut.
std::string DecodeName(Bytes packed, std::size_t codes);

}  // namespace stalvo::datatool

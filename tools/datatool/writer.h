// Writes the eight files of a data set from its source.
//
// What the writer computes:
// - CHART.IDX holds the races in source order from record 1: race record, entry records in
//   finishing order (entry k has entry number k), closing record. Record 0 is zero bytes.
// - Race record: key (entry 0), distance, course byte (surface | condition << 2 | star << 5),
//   entry count, race values 1–3. Entry record: start key, previous start key, trainer word,
//   jockey word, margin (byte 27), runner value 4 (byte 31). Closing record: class byte in
//   byte 8, class amount shifted left by 2 in bytes 10–11. Every other byte is zero, runner
//   values 1–3 included. A value or margin of null is written as 255.
// - Each entry's previous start key is the key of the same horse's start in the race that sorts
//   just before it (by date, track, race), or four 0xFF bytes; each horse's latest start key is
//   that of its last start, or four zero bytes. Overrides replace either.
// - CHART.MAP: N1 and N2, then the first run and the second run, each sorted by race key, each
//   record the race key and the CHART.IDX number of its race record. Races with in_map false
//   are left out.
// - HORSE.IDX: N1 and N2, then the two runs sorted by name: packed name, latest key (bytes
//   20–23), trainer code (24–25), byte 31 = mark << 7 | (foaled − 1980). HORSE.MAP is its header
//   record alone.
// - jockey/trainer.IDX: one record per named person in code order from record 1, name in 48
//   packed codes. The .MAP files run from record 0 to the highest code that is named or used
//   by an entry or horse; a code without a name holds 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/cli/progress.h"
#include "tools/datatool/source.h"

namespace stalvo::datatool {

// Checks the source against every limit of the file formats and throws SourceError naming the
// first item that breaks one. WriteDataSet calls it before writing anything.
void ValidateSource(const Source& source);

struct WriteSummary {
    std::size_t files = 0;
    std::uint64_t bytes = 0;
};

// Writes the eight files into `dataDir` (created when missing), all or none: the new set is
// written beside the old one and replaces it as a whole (staged_set.h says how, and what a crash
// leaves). Throws SourceError for a bad source, std::runtime_error for a failed write and
// cli::Interrupted when interrupted; in every case the old set is left as it was.
WriteSummary WriteDataSet(const Source& source, const std::string& dataDir);
// The same, showing its progress.
WriteSummary WriteDataSet(const Source& source, const std::string& dataDir,
                          cli::Progress& progress);

// The previous start key of every entry and the latest start key of every horse, as the writer
// computes them before overrides. previous[entryBase[i] + k] belongs to entry k (from 0) of
// race i. The source must be valid.
struct ChainKeys {
    std::vector<std::size_t> entryBase;
    std::vector<ChartKey> previous;
    std::vector<ChartKey> latest;
};
ChainKeys ComputeChainKeys(const Source& source);

// ParseSource + WriteDataSet: the API tests use to make a data set from JSON text.
void BuildDataSet(const std::string& jsonText, const std::string& dataDir);

// The same, reading the JSON source from a file.
void BuildDataSetFromFile(const std::string& jsonPath, const std::string& dataDir);

// The text of a whole file; throws std::runtime_error naming the file when it cannot be read.
std::string ReadTextFile(const std::string& path);

// The source that stands for standard input ("stalvo-data build - DIR"), and how messages name it.
inline constexpr std::string_view kStandardInput = "-";
inline constexpr std::string_view kStandardInputName = "standard input";

// The text of a JSON source given on the command line: standard input for "-", read to its end;
// a pipe named by its path (/dev/stdin, a shell's <(...), a FIFO) read to its end in the same
// way, waiting for its writer as any reader of a pipe does; otherwise the regular file the
// path names (ReadTextFile), never a device or a socket. A source is input read once from its
// start to its end, not a file opened in place. Throws UnreadableError naming it on failure.
std::string ReadSourceText(const std::string& path);
// Whether ReadSourceText reads `path` as a pipe: "-", or a FIFO by its path.
bool SourceIsPipe(const std::string& path);

}  // namespace stalvo::datatool

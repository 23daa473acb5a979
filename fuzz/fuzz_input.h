// Fuzz input layouts shared by the fuzzers, the seed maker and the regression tests.
//
// A data-set input is the eight data files, each as a 4-byte little-endian length and that
// many bytes (a length past the end of the input takes what is left; 0xFFFFFFFF means the file
// is absent), followed by free text: lines ended by LF that the fuzzers read as today's date,
// names to look up and picks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stalvo::fuzz {

inline constexpr std::size_t kDataFileCount = 8;
inline constexpr std::uint32_t kAbsentFile = 0xFFFFFFFFu;

// In the order the split takes them.
const std::array<const char*, kDataFileCount>& DataFileNames();

struct DataSetInput {
    std::array<std::optional<std::string>, kDataFileCount> files;  // nullopt: absent
    std::string tail;                                              // the free text
};

DataSetInput SplitDataSet(const std::uint8_t* data, std::size_t size);

// Ends the fuzzing process on a finding, saying what it was ("<kind> finding: <what>"); the
// fuzzer then keeps the input that led to it.
[[noreturn]] void ReportFinding(const char* kind, const std::string& what);
std::string JoinDataSet(const DataSetInput& input);

// The lines of a text, LF-separated (a CR before the LF is kept).
std::vector<std::string> SplitLines(std::string_view text);

// One scratch folder per process, removed at exit: "<tmp>/data/" for the data files and
// "<tmp>/exec/" for the report file.
class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& root() const { return root_; }
    std::string DataFolder() const { return root_ + "/data/"; }
    std::string ReportPath() const { return root_ + "/exec/F1Memo.txt"; }

    // Writes the present files and removes the absent ones from the data folder.
    void WriteDataSet(const DataSetInput& input) const;
    // Reads the eight files of a data folder back into an input (for the seeds).
    static DataSetInput ReadDataSet(const std::string& folder);

  private:
    std::string root_;
};

// Reads a whole file as bytes; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, std::string_view bytes);

}  // namespace stalvo::fuzz

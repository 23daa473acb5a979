// Small helpers the tool tests share: whole files as bytes, the eight file names and the
// scratch folder.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/scratch_folder.h"

namespace stalvo::datatool::testing {

using stalvo::test::ScratchFolder;

inline constexpr std::array<const char*, 8> kDataFiles = {"CHART.IDX",   "CHART.MAP",  "HORSE.IDX",
                                                          "HORSE.MAP",   "jockey.IDX", "jockey.MAP",
                                                          "trainer.IDX", "trainer.MAP"};

inline std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Record n (of `size` bytes) of a file's bytes; empty when the file is too short.
inline std::vector<std::uint8_t> RecordOf(const std::vector<std::uint8_t>& file, std::size_t n,
                                          std::size_t size) {
    if ((n + 1) * size > file.size()) {
        return {};
    }
    return {file.begin() + static_cast<std::ptrdiff_t>(n * size),
            file.begin() + static_cast<std::ptrdiff_t>((n + 1) * size)};
}

inline std::string Fixture(const std::string& name) {
    return std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/" + name;
}

}  // namespace stalvo::datatool::testing

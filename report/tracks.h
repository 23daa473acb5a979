// The track table, the condition words and the surface marks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace stalvo {

struct TrackRow {
    std::string_view code;  // three characters, for example "Aqu"
    char letter;
    std::string_view name;  // at most 15 characters
};

// 64 rows, indexed by track number; row 0 stands for no track ("000", '@', 15 hyphens).
extern const std::array<TrackRow, 64> kTrackTable;

// The three-character code of the row for the low 6 bits of `track`.
std::string TrackCode(unsigned track);

// '*' when course-byte bit 5 is set, otherwise ' ', 'T', 'i' or 't' for bits 0–1.
char SurfaceMark(std::uint8_t courseByte);

// The four-character word of the dirt (turf flag 0) or turf (1) group, index taken mod 8.
std::string ConditionWord(unsigned turfFlag, unsigned conditionIndex);

}  // namespace stalvo

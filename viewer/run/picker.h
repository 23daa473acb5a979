// The seam between the report run and whoever lets the user choose a name that was not found.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace stalvo {

inline constexpr int kNeighbourCount = 31;  // positions −15 … +15
inline constexpr int kPickerLines = 15;
inline constexpr int kPickerMiddleLine = 7;
inline constexpr int kPickerOffsetLimit = 8;

// The 31 horse-index names around the place where a name would sort, and which 15 of them are
// on the picker's lines: line j shows position PickerOffset + j − 7.
struct NeighbourData {
    std::array<std::string, kNeighbourCount> NeighbourNames;  // index = position + 15
    std::int32_t PickerOffset = 0;

    const std::string& NameAt(int position) const { return NeighbourNames.at(position + 15); }
    const std::string& LineText(int line) const { return NameAt(PickerOffset + line - 7); }
};

class Picker {
  public:
    virtual ~Picker() = default;
    // Shows the picker modally with its lines loaded from `data` (PickerOffset 0, the middle
    // line selected) and returns the text of the line selected when it closed. The picker may
    // move data.PickerOffset while it is open.
    virtual std::string Pick(NeighbourData& data) = 0;
};

}  // namespace stalvo

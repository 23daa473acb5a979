// Horse names found by a later word: typing BANNER finds AMERICAN BANNER.
//
// The index holds every distinct name of both runs of HORSE.IDX once, in name order, and one
// entry for each word of a name after its first (a word begins after a blank or a hyphen),
// sorted by the name's text from that word on. The entries whose text begins with the typed
// letters are one range of that order, found by two halving searches; the names they belong to
// are then taken in name order. Built once from HORSE.IDX read from start to end, on a worker;
// 24 bytes a name and 4 an entry.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "common/platform/file.h"
#include "data/name_completion.h"
#include "data/race_map.h"

namespace stalvo {

class HorseWords {
  public:
    HorseWords() = default;

    // From HORSE.IDX (records 1 … N1 + N2, cut to the search's reach); a failed read throws
    // IoError, a WorkProgress that says stop throws WorkStopped.
    static HorseWords Build(platform::InputFile& horseIndex, const WorkProgress& progress);

    // Adds to `out`, until it is full, the names in which a later word begins with `typed`
    // (letters upper-cased, cut to 24 characters) but that do not begin with it themselves, in
    // name order, leaving out names `out` holds already.
    void AddLaterWordMatches(std::string_view typed, NameCompletions& out) const;

    // HORSE.IDX as it was when the index was built: the index answers for that file only.
    const platform::FileStamp& stamp() const { return stamp_; }
    std::size_t name_count() const { return names_.size(); }
    std::size_t memory_bytes() const {
        return names_.capacity() * kHorseNameLength + words_.capacity() * 4;
    }

  private:
    std::string_view NameAt(std::uint32_t ordinal) const;
    std::string_view TextOf(std::uint32_t word) const;

    using Name = std::array<char, kHorseNameLength>;
    std::vector<Name> names_;           // ascending, no two alike
    std::vector<std::uint32_t> words_;  // name ordinal << 5 | offset of the word
    platform::FileStamp stamp_{};
};

}  // namespace stalvo

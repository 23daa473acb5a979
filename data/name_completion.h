// Names on file from their first letters, then from a later word: the suggestions under the
// name box.
//
// Each run of HORSE.IDX is sorted on its own, so each is searched with the halving search for
// the place where the typed letters would sort, and a short walk from there collects the names
// that begin with them; the two short lists are merged in order. No run is scanned: a call
// reads at most 19 probes and 11 walked records per run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "data/horses.h"

namespace stalvo {

// The most suggestions shown under the name box.
inline constexpr std::size_t kCompletionLimit = 10;

// Up to kCompletionLimit horse names in order, held in place (a search allocates nothing).
class NameCompletions {
  public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    bool full() const { return count_ == kCompletionLimit; }
    // Name i without its trailing blanks.
    std::string_view operator[](std::size_t i) const;
    // Name i as stored: 24 characters, blanks at the end.
    std::string_view Padded(std::size_t i) const;

    void Clear() { count_ = 0; }
    // Adds a 24-character name; does nothing once full.
    void Add(std::string_view padded);

  private:
    std::array<std::array<char, kHorseNameLength>, kCompletionLimit> names_{};
    std::array<std::uint8_t, kCompletionLimit> lengths_{};
    std::size_t count_ = 0;
};

class HorseWords;

// Fills `out` with the first names of HORSE.IDX, in order, that begin with `typed` (letters
// upper-cased, cut to 24 characters), both runs merged; a name in both runs counts once. An
// empty text, or a horse pair that is not open, gives none. The horse record buffer is left
// alone. A failed read throws IoError.
void CompleteHorseNames(Horses& horses, std::string_view typed, NameCompletions& out);

// The same, and then, while the list has room, the names in which a later word begins with the
// typed text, from `words` (none when it is null).
void CompleteHorseNames(Horses& horses, std::string_view typed, NameCompletions& out,
                        const HorseWords* words);

}  // namespace stalvo

// Jockey and trainer names for the chart and records texts: as the block prints them (lower
// case, cut to its columns), with the block's own mark, 0x7F characters, for a person who is
// not on file, also for a code past the end of the map file or a map value past the index
// file, which the block itself would fail on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "data/people.h"

namespace stalvo::viewer {

// What the chart and records texts write for a horse no chain reaches and for the people of one
// role whom the files do not name.
inline constexpr std::string_view kNotOnFile = "(not on file)";

inline constexpr std::size_t kJockeyColumns = 14;
inline constexpr std::size_t kTrainerColumns = 16;

// The person's whole name text as the files hold it, without the blanks or zero bytes that
// fill it out; nullopt for a person
// who is not on file (the block's mark).
std::optional<std::string> PersonName(PersonFiles& files, std::uint16_t code);

// The first `columns` characters of the person's name text, letters in lower case.
std::string PersonColumns(PersonFiles& files, std::uint16_t code, std::size_t columns);

}  // namespace stalvo::viewer

// The invariants every past-performance block holds, whatever the race table held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/report_run.h"

namespace stalvo::fuzz {

// What the race table and the year say about the block's shape.
struct BlockExpectation {
    bool noStart = false;      // latest start day 0: header with the top end, no race lines
    unsigned headerShift = 0;  // columns the age needed beyond its width of 3
    // Per race slot the block may show (1 … limit, up to the first empty slot): whether a
    // trainer line comes before it and the columns its distance needed beyond its width of 4.
    struct Race {
        bool trainerLineBefore = false;
        unsigned shift = 0;
    };
    std::vector<Race> races;
};

BlockExpectation ExpectBlock(const RaceTable& table, std::uint16_t limit, std::uint16_t thisYear);

// Empty when `text` is one well-formed block; otherwise what is wrong, with the line number.
// Without an expectation the shape rules are checked and a shift of one column is allowed
// wherever a number may need it.
std::string CheckBlock(std::string_view text, const std::optional<BlockExpectation>& expected,
                       std::uint16_t limit = RaceLimit);

}  // namespace stalvo::fuzz

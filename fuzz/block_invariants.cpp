/*
 * Checks the text of a report block line by line against its fixed layout, and works out from a
 * race table what shape the block should have. ExpectBlock derives the trainer changes and column
 * shifts from the records. CheckBlock splits the text and walks the lines with a little state: the
 * day count of the header or of a race line sets how many layoff lines must come next. Checking
 * stops at the first fault. Without an expectation the shifts are inferred from the lines
 * themselves.
 */
#include "fuzz/block_invariants.h"

#include <algorithm>

#include "common/bytes.h"

namespace stalvo::fuzz {

namespace {

constexpr std::size_t kBoxColumn = 37;  // 0-based column of the box's left edge
constexpr unsigned kLineLimit = 20;

std::string Repeat(std::size_t n, char c) {
    return std::string(n, c);
}
char B(unsigned v) {
    return static_cast<char>(v);
}

// Covers columns 37 to 53. TopEnd adds six more and so closes the box at column 59.
const std::string& TopEdge() {
    static const std::string s = B(0xDA) + Repeat(8, B(0xC4)) + B(0xC2) + Repeat(7, B(0xC4));
    return s;
}
const std::string& TopEnd() {
    static const std::string s = Repeat(5, B(0xC4)) + B(0xBF);
    return s;
}
const std::string& TrainerEdge() {
    static const std::string s = B(0xB3) + Repeat(8, ' ') + "|" + Repeat(7, ' ');
    return s;
}
// Seven blanks, the plus and 29 blanks put the left edge at column 37; the right edge falls at 37
// + 22 = 59, as in a race line without a shift.
const std::string& LayoffText() {
    static const std::string s =
        "       +" + Repeat(29, ' ') + B(0xC3) + Repeat(8, ' ') + "+" + Repeat(12, ' ') + B(0xB4);
    return s;
}
const std::string& ClosingText() {
    static const std::string s =
        Repeat(37, ' ') + B(0xC0) + Repeat(8, B(0xC4)) + B(0xC1) + Repeat(12, B(0xC4)) + B(0xD9);
    return s;
}

// The minus sign counts as a column: -7 gives 2 and 123 gives 3.
std::size_t DecimalLength(long long v) {
    std::size_t n = v < 0 ? 2 : 1;
    for (long long a = v < 0 ? -v : v; a >= 10; a /= 10) {
        ++n;
    }
    return n;
}

// The columns by which a number outgrows its field and so pushes the rest of the line to the
// right.
unsigned Extra(std::size_t length, std::size_t width) {
    return length > width ? static_cast<unsigned>(length - width) : 0;
}

bool SlotEmpty(const RaceEntry& slot) {
    return Byte(slot, 0) == 0 && Byte(slot, 1) == 0 && Byte(slot, 2) == 0 && Byte(slot, 3) == 0;
}

// Columns 1–3: "  -" or a number up to 999 right-aligned in 3 columns.
std::optional<unsigned> DayCountField(const std::string& line) {
    // The blank after the field is required, so a count of four digits is refused instead of being
    // cut to three.
    if (line.size() < 4 || line[3] != ' ') {
        return std::nullopt;
    }
    const std::string field = line.substr(0, 3);
    if (field == "  -") {
        // Counts as 0 and so calls for no layoff lines; CheckHeader looks at the text again to
        // tell the dash from a written 0.
        return 0;
    }
    // Blanks are skipped only in front: " 45" gives 45, while "4 5" fails in the loop.
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string::npos) {
        return std::nullopt;
    }
    unsigned value = 0;
    for (std::size_t i = first; i < 3; ++i) {
        if (field[i] < '0' || field[i] > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<unsigned>(field[i] - '0');
    }
    return value;
}

// The 37 blanks, 17 columns of edge and 16 more make 70; what those last 16 hold is not examined.
bool IsTrainerLine(const std::string& line) {
    return line.size() == 70 && line.compare(0, 37, Repeat(37, ' ')) == 0 &&
           line.compare(37, TrainerEdge().size(), TrainerEdge()) == 0;
}

std::string CheckHeader(const std::string& line, const std::optional<BlockExpectation>& expected,
                        unsigned& dayCount) {
    const auto days = DayCountField(line);
    if (!days) {
        return "header: day count field";
    }
    dayCount = *days;
    const bool noStart = line.compare(0, 3, "  -") == 0;
    if (expected && expected->noStart != noStart) {
        return "header: day count does not match the latest start day";
    }
    // With no expectation, an edge missing from column 37 is looked for one column further on and
    // nowhere else.
    unsigned shift = 0;
    if (expected) {
        shift = expected->headerShift;
    } else if (line.size() > kBoxColumn + 1 && line[kBoxColumn] != TopEdge()[0]) {
        shift = 1;
    }
    if (line.size() < kBoxColumn + shift + TopEdge().size() ||
        line.compare(kBoxColumn + shift, TopEdge().size(), TopEdge()) != 0) {
        return "header: top edge not at its column";
    }
    // Without a shift this is 54, so a header without a start is 60 long and one with a start 70.
    const std::size_t after = kBoxColumn + shift + TopEdge().size();
    if (noStart) {
        if (line.size() != after + TopEnd().size() || line.compare(after, 6, TopEnd()) != 0) {
            return "header: no top end after a header without a start";
        }
    } else if (line.size() != after + 16) {
        return "header: length " + std::to_string(line.size());
    }
    return {};
}

std::string CheckRaceLine(const std::string& line, std::optional<unsigned> shiftWanted,
                          unsigned& dayCount) {
    const auto days = DayCountField(line);
    if (!days) {
        return "race line: day count field";
    }
    dayCount = *days;
    // With no expectation the length itself tells the shift: 81 means 1, and any other length is
    // then held to 80.
    unsigned shift = shiftWanted.value_or(line.size() == 81 ? 1 : 0);
    if (line.size() != 80 + shift) {
        return "race line: length " + std::to_string(line.size());
    }
    // The length test above keeps both edge positions inside the line.
    const std::size_t left = kBoxColumn + shift;
    if (line[left] != B(0xB3) || line[left + 22] != B(0xB3)) {
        return "race line: box edges not at their columns";
    }
    for (std::size_t i = left + 1; i < left + 22; ++i) {
        const char c = line[i];
        if (!(c == ' ' || c == '|' || c == '.' || c == '-' || c == '~' || (c >= '0' && c <= '9'))) {
            return "race line: unexpected byte inside the figure box";
        }
    }
    return {};
}

}  // namespace

BlockExpectation ExpectBlock(const RaceTable& table, std::uint16_t limit, std::uint16_t thisYear) {
    BlockExpectation e;
    const RaceEntry& horse = table.Slot(0);
    const std::size_t h = kEntryHalf;  // the formatter reads the horse from slot 0 bytes 32–63
    e.noStart = BigEndian16(horse, h + 20) == 0;
    // Signed, because a large offset makes the age negative and the sign takes a column: -100
    // needs four columns, a shift of 1.
    const long long age = static_cast<long long>(thisYear) - 1980 -
                          static_cast<long long>(Byte(horse, h + 31) & 0x7F);
    if (!e.noStart && age != 15) {
        e.headerShift = Extra(DecimalLength(age), 3);
    }
    // Starting from the horse's own code, the first race expects a trainer line only if its code
    // differs; after that each race is compared with the slot before it.
    std::uint16_t trainer = LittleEndian16(horse, h + 24) & 0x7FFF;
    // Slot 0 holds the horse, so races begin at 1. The second bound keeps a large limit from
    // running past the table, where Slot would throw.
    for (std::size_t k = 1; k <= limit && k < kRaceTableSlots; ++k) {
        const RaceEntry& slot = table.Slot(k);
        if (SlotEmpty(slot)) {
            break;
        }
        BlockExpectation::Race race;
        const std::uint16_t code = LittleEndian16(slot, 44) & 0x7FFF;
        race.trainerLineBefore = code != trainer;
        trainer = code;
        // Adding 11 rounds the division by 22 to the nearest tenth. A stored 22000 gives 1000
        // tenths: three digits plus two columns for the point and the tenth make five, a shift of
        // 1. The largest 16-bit value gives 2979 tenths, so the shift is never more than 1.
        const unsigned tenths = (static_cast<unsigned>(LittleEndian16(slot, 4)) + 11) / 22;
        race.shift = Extra(DecimalLength(tenths / 10) + 2, 4);
        e.races.push_back(race);
    }
    return e;
}

std::string CheckBlock(std::string_view text, const std::optional<BlockExpectation>& expected,
                       std::uint16_t limit) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find("\r\n");
        if (end == std::string_view::npos) {
            return "text does not end in CR LF";
        }
        std::string line(text.substr(0, end));
        // The line was cut at the first CR LF, so a CR or LF still inside it stands alone.
        if (line.find_first_of("\r\n") != std::string::npos) {
            return "line " + std::to_string(lines.size() + 1) + ": a lone CR or LF";
        }
        lines.push_back(std::move(line));
        text.remove_prefix(end + 2);
    }
    // Two empty lines, a header and the closing line are the minimum; this also makes the indexing
    // below valid and leaves at least the header in the body.
    if (lines.size() < 4) {
        return "fewer than four lines";
    }
    if (!lines[0].empty() || !lines[1].empty()) {
        return "the block does not open with two empty lines";
    }
    if (lines.back() != ClosingText()) {
        return "last line is not the closing line";
    }
    const std::vector<std::string> body(lines.begin() + 2, lines.end() - 1);
    if (body.size() > kLineLimit) {
        return std::to_string(body.size()) + " lines from the header on";
    }
    unsigned dayCount = 0;
    if (std::string error = CheckHeader(body[0], expected, dayCount); !error.empty()) {
        return error;
    }

    // One layoff line for each full 30 days, up to three: 29 days call for none, 65 for two and
    // 400 for three.
    unsigned pendingLayoffs = std::min(3u, dayCount / 30);
    std::size_t race = 0;  // race lines seen
    bool trainerLineSeen = false;
    for (std::size_t i = 1; i < body.size(); ++i) {
        const std::string& line = body[i];
        const std::string where = "line " + std::to_string(i + 3) + ": ";
        // Layoff lines still owed come before any trainer or race line.
        if (pendingLayoffs > 0) {
            if (line != LayoffText()) {
                return where + "layoff line expected";
            }
            --pendingLayoffs;
            continue;
        }
        if (line == LayoffText()) {
            return where + "layoff line not called for by the day count before it";
        }
        if (IsTrainerLine(line)) {
            if (trainerLineSeen) {
                return where + "two trainer lines in a row";
            }
            if (expected &&
                (race >= expected->races.size() || !expected->races[race].trainerLineBefore)) {
                return where + "trainer line where the trainer did not change";
            }
            trainerLineSeen = true;
            continue;
        }
        // Must precede the lookups below, which use the number of race lines so far as an index.
        if (race >= limit || (expected && race >= expected->races.size())) {
            return where + "more race lines than races";
        }
        if (expected && expected->races[race].trainerLineBefore && !trainerLineSeen) {
            return where + "trainer change without a trainer line";
        }
        std::optional<unsigned> shift;
        if (expected) {
            shift = expected->races[race].shift;
        }
        unsigned days = 0;
        if (std::string error = CheckRaceLine(line, shift, days); !error.empty()) {
            return where + error;
        }
        ++race;
        trainerLineSeen = false;
        // The last race that the limit allows is followed by no layoff lines, however long the
        // gap.
        pendingLayoffs = race < limit ? std::min(3u, days / 30) : 0;
    }
    // A body that has reached the line limit may have been cut off anywhere, so only a shorter one
    // must be complete.
    if (body.size() < kLineLimit) {
        if (pendingLayoffs > 0) {
            return "layoff lines missing before the closing line";
        }
        if (trainerLineSeen) {
            return "trainer line without its race line";
        }
        if (expected && race != expected->races.size()) {
            return std::to_string(race) + " race lines for " +
                   std::to_string(expected->races.size()) + " races";
        }
    }
    return {};
}

}  // namespace stalvo::fuzz

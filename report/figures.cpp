/*
 * Boils a horse's latest races down to one par and packs a class into a short code. One pass over
 * the race slots averages their usable values and weighs short against long distances; the average
 * then goes through the public scale function. The class code is separate and works from its two
 * arguments alone.
 */
#include "report/figures.h"

#include <algorithm>

#include "common/bytes.h"
#include "data/chart_record.h"

namespace stalvo {

namespace {

constexpr std::uint16_t kMile = 1760;
constexpr std::uint16_t kSixFurlongs = 1320;
constexpr std::size_t kParRaces = 3;
constexpr std::size_t kClassCodeWidth = 4;

// sum ÷ count rounded to the nearest integer, an exact half going to the even neighbour.
int RoundHalfEven(int sum, int count) {
    int quotient = sum / count;
    int remainder = sum % count;
    // For -5 over 2, C++ division gives quotient -2 and remainder -1, which become -3 and 1 here;
    // the exact half then moves the odd -3 up to -2. The count must not be zero.
    if (remainder < 0) {  // floor division, so that 0 <= remainder < count
        quotient -= 1;
        remainder += count;
    }
    const int twice = 2 * remainder;
    if (twice > count || (twice == count && quotient % 2 != 0)) {
        quotient += 1;
    }
    return quotient;
}

}  // namespace

int FigureScale(int x) {
    const long long y = static_cast<long long>(x) + 80;
    if (y < 0) {
        return 0;
    }
    return static_cast<int>(std::min(y / 4, 60LL));
}

FigurePar ComputeFigurePar(const RaceTable& table) {
    int sprints = 0;
    int routes = 0;
    int sum = 0;
    int count = 0;
    for (std::size_t i = 1; i <= kParRaces && !table.SlotEnds(i); ++i) {
        const RaceEntry& race = table.Slot(i);
        if (Distance(race) >= kMile) {
            ++routes;
        } else {
            ++sprints;
        }
        for (std::size_t offset = kRaceValue1Offset; offset < kRaceValue1Offset + 3; ++offset) {
            const std::uint8_t biased = Byte(race, offset);
            // Bytes 0 … 240 stand for -120 … 120; a larger one enters neither sum nor count,
            // though its race still counts towards the distance.
            if (biased <= 240) {
                sum += biased - 120;
                ++count;
            }
        }
    }
    const int average = count == 0 ? 0 : RoundHalfEven(sum, count);
    // Equal counts, also 0 to 0, give 1320; without a usable value the average 0 scales to a par
    // of 20.
    return FigurePar{FigureScale(average), sprints < routes ? kMile : kSixFurlongs, average};
}

std::string ClassCode(std::uint8_t classByte, std::uint16_t classAmountWord) {
    const std::string amount = std::to_string(ClassAmount(classAmountWord));
    const unsigned level = ClassLevel(classByte);
    const std::string levelDigit = level == 0 ? "" : std::to_string(level);
    std::string code;
    if (ClassM(classByte)) {
        code = (classByte & 0xF8u) != 0 ? "MSW" : "M" + amount;
    } else if (ClassH(classByte)) {
        code = "H" + amount;
    } else {
        switch (ClassKind(classByte)) {
            case 0:
                code = "C" + amount;
                break;
            case 1:
                code = "A" + levelDigit;
                break;
            case 2:
                code = "H";
                break;
            default:
                code = "S" + levelDigit;
                break;
        }
    }
    // Short codes are padded with spaces; a longer one loses its last characters.
    code.resize(kClassCodeWidth, ' ');
    return code;
}

}  // namespace stalvo

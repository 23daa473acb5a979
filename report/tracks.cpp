/*
 * Turns the small numbers and bit fields of a race into fixed-width text: a track code, a
 * one-character surface mark and a condition word. Each function masks its argument down to the
 * size of a constant table and reads the entry at that position, so no input can index outside a
 * table and no call fails on an odd value. The tables never change and the functions share no
 * other state, so calls may come in any order.
 */
#include "report/tracks.h"

#include <string_view>

namespace stalvo {

// Only the code is read; the letter and the name are carried with it.
const std::array<TrackRow, 64> kTrackTable = {{
    TrackRow{"000", '@', "---------------"},  // 0
    TrackRow{"APx", 'I', "Arlington"},        // 1
    TrackRow{"Aqu", 'Y', "Aqueduct"},         // 2
    TrackRow{"HPx", '$', "Hazel Park"},       // 3
    TrackRow{"TuP", '$', "Turf Paradise"},    // 4
    TrackRow{"Bel", 'Y', "Belmont"},          // 5
    TrackRow{"ElP", 'K', "Ellis Park"},       // 6
    TrackRow{"CDx", 'K', "Churchill"},        // 7
    TrackRow{"MVR", 'O', "Mahoning Valley"},  // 8
    TrackRow{"Tam", 'A', "Tampa Bay"},        // 9
    TrackRow{"GPW", 'F', "Gulfstream West"},  // 10
    TrackRow{"Del", 'D', "Delaware"},         // 11
    TrackRow{"DeD", 'U', "Delta Downs"},      // 12
    TrackRow{"Dmr", 'C', "Del Mar"},          // 13
    TrackRow{"EvD", 'U', "Evangeline"},       // 14
    TrackRow{"FGx", 'L', "Fair Grounds"},     // 15
    TrackRow{"FLx", 'X', "Finger Lakes"},     // 16
    TrackRow{"GGx", 'B', "Golden Gate"},      // 17
    TrackRow{"GPx", 'F', "Gulfstream"},       // 18
    TrackRow{"Ind", '$', "Indiana Downs"},    // 19
    TrackRow{"Fai", 'M', "Fair Hill"},        // 20
    TrackRow{"BtP", 'O', "Belterra"},         // 21
    TrackRow{"Haw", 'I', "Hawthorne"},        // 22
    TrackRow{"PMx", '$', "Portland"},         // 23
    TrackRow{"LRC", 'C', "Los Alamitos"},     // 24
    TrackRow{"Kee", 'K', "Keeneland"},        // 25
    TrackRow{"KDx", 'K', "Kentucky Downs"},   // 26
    TrackRow{"LaD", 'L', "Louisiana"},        // 27
    TrackRow{"TPx", 'K', "Turfway"},          // 28
    TrackRow{"Lrl", 'M', "Laurel"},           // 29
    TrackRow{"Med", 'J', "Meadowlands"},      // 30
    TrackRow{"Mth", 'J', "Monmouth"},         // 31
    TrackRow{"OPx", 'R', "Oaklawn"},          // 32
    TrackRow{"Pen", 'N', "Penn National"},    // 33
    TrackRow{"Prx", 'P', "Parx Racing"},      // 34
    TrackRow{"Pim", 'M', "Pimlico"},          // 35
    TrackRow{"OTC", 'F', "Ocala"},            // 36
    TrackRow{"Tdn", 'O', "Thistledown"},      // 37
    TrackRow{"SAx", 'C', "Santa Anita"},      // 38
    TrackRow{"Sar", 'Y', "Saratoga"},         // 39
    TrackRow{"FPk", '$', "Fairmount Park"},   // 40
    TrackRow{"Suf", 'E', "Suffolk"},          // 41
    TrackRow{"Ret", 'T', "Retama"},           // 42
    TrackRow{"Hou", 'T', "Sam Houston"},      // 43
    TrackRow{"Tim", 'M', "Timonium"},         // 44
    TrackRow{"LSx", 'T', "Lone Star"},        // 45
    TrackRow{"WOx", 'G', "Woodbine"},         // 46
    TrackRow{"RPx", '$', "Remington"},        // 47
    TrackRow{"WRD", '$', "Will Rogers"},      // 48
    TrackRow{"Pln", 'B', "Pleasanton"},       // 49
    TrackRow{"FMT", '$', "FairMeadowTulsa"},  // 50
    TrackRow{"SRx", 'B', "Santa Rosa"},       // 51
    TrackRow{"Fer", 'B', "Ferndale"},         // 52
    TrackRow{"Sac", 'B', "Sacramento"},       // 53
    TrackRow{"LAx", '$', "Los Alamitos Q"},   // 54
    TrackRow{"EmD", '$', "Emerald Downs"},    // 55
    TrackRow{"Cby", '$', "Canterbury"},       // 56
    TrackRow{"PrM", '$', "Prairie Meadows"},  // 57
    TrackRow{"Fno", 'B', "Fresno"},           // 58
    TrackRow{"FEx", '$', "Fort Erie"},        // 59
    TrackRow{"PID", 'Q', "Presque Isle"},     // 60
    TrackRow{"CTx", 'V', "Charles Town"},     // 61
    TrackRow{"Mnr", 'W', "Mountaineer"},      // 62
    TrackRow{"Sun", '$', "Sunland Park"},     // 63
}};

namespace {

// The position is the value of course-byte bits 0–1, so the order of the four marks is part of the
// data format.
constexpr std::array<char, 4> kSurfaceMarks = {' ', 'T', 'i', 't'};

// The outer index is the turf flag, the inner one the condition. Each word fills four characters,
// with a trailing space in "mud " and "hvy ", so a column built from them keeps its width.
constexpr std::array<std::array<std::string_view, 8>, 2> kConditionWords = {{
    {"fast", "good", "slop", "mud ", "slow", "frzn", "hvy ", "wfst"},
    // The turf group has no words for indexes 5 to 7.
    {"firm", "good", "yldg", "soft", "hard", "-5->", "-6->", "-7->"},
}};

}  // namespace

std::string TrackCode(unsigned track) {
    // The mask matches the 64 rows: track 70 wraps to row 6 and gives "ElP". Changing the number
    // of rows means changing the mask with it.
    return std::string(kTrackTable[track & 0x3Fu].code);
}

char SurfaceMark(std::uint8_t courseByte) {
    // Bit 5 is tested first because it overrides the low bits: 0x21 gives '*', while 0x01 gives
    // 'T'. The remaining bits have no effect, so 0x06 reads as 2 and gives 'i'.
    if ((courseByte & 0x20u) != 0) {
        return '*';
    }
    return kSurfaceMarks[courseByte & 0x03u];
}

std::string ConditionWord(unsigned turfFlag, unsigned conditionIndex) {
    // Only the lowest bit of the flag counts, so a caller passing a masked but unshifted bit such
    // as 0x02 would get the dirt group. Flag 1 with index 10 wraps to index 2 and gives "yldg".
    return std::string(kConditionWords[turfFlag & 0x01u][conditionIndex & 0x07u]);
}

}  // namespace stalvo

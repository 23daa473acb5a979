/*
 * Checks the track table and the lookups that turn packed race bytes into track codes, surface
 * marks and condition words. The lookups mask their input down to the bits they use, so the cases
 * include values with higher bits set. Row order matters in the table because a track number is
 * simply a row index.
 */
#include "report/tracks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace stalvo {
namespace {

// The whole table as "code letter name" lines, checked against the list of tracks row by row.
TEST(TrackTable, HoldsEveryRowAsGiven) {
    // The position in this list is the track number: "Aqu" stands at index 2 and "Bel" at index 5.
    // Inserting or moving a row would rename the tracks of stored races, so the order is part of
    // what is compared.
    const char* expected[64] = {
        "000 @ ---------------", "APx I Arlington",       "Aqu Y Aqueduct",
        "HPx $ Hazel Park",      "TuP $ Turf Paradise",   "Bel Y Belmont",
        "ElP K Ellis Park",      "CDx K Churchill",       "MVR O Mahoning Valley",
        "Tam A Tampa Bay",       "GPW F Gulfstream West", "Del D Delaware",
        "DeD U Delta Downs",     "Dmr C Del Mar",         "EvD U Evangeline",
        "FGx L Fair Grounds",    "FLx X Finger Lakes",    "GGx B Golden Gate",
        "GPx F Gulfstream",      "Ind $ Indiana Downs",   "Fai M Fair Hill",
        "BtP O Belterra",        "Haw I Hawthorne",       "PMx $ Portland",
        "LRC C Los Alamitos",    "Kee K Keeneland",       "KDx K Kentucky Downs",
        "LaD L Louisiana",       "TPx K Turfway",         "Lrl M Laurel",
        "Med J Meadowlands",     "Mth J Monmouth",        "OPx R Oaklawn",
        "Pen N Penn National",   "Prx P Parx Racing",     "Pim M Pimlico",
        "OTC F Ocala",           "Tdn O Thistledown",     "SAx C Santa Anita",
        "Sar Y Saratoga",        "FPk $ Fairmount Park",  "Suf E Suffolk",
        "Ret T Retama",          "Hou T Sam Houston",     "Tim M Timonium",
        "LSx T Lone Star",       "WOx G Woodbine",        "RPx $ Remington",
        "WRD $ Will Rogers",     "Pln B Pleasanton",      "FMT $ FairMeadowTulsa",
        "SRx B Santa Rosa",      "Fer B Ferndale",        "Sac B Sacramento",
        "LAx $ Los Alamitos Q",  "EmD $ Emerald Downs",   "Cby $ Canterbury",
        "PrM $ Prairie Meadows", "Fno B Fresno",          "FEx $ Fort Erie",
        "PID Q Presque Isle",    "CTx V Charles Town",    "Mnr W Mountaineer",
        "Sun $ Sunland Park",
    };
    std::set<std::string> codes;
    for (unsigned i = 0; i < 64; ++i) {
        const TrackRow& row = kTrackTable[i];
        // The code and name are converted to std::string explicitly so that they can be joined
        // with +.
        const std::string line =
            std::string(row.code) + " " + row.letter + " " + std::string(row.name);
        EXPECT_EQ(line, expected[i]) << "row " << i;
        EXPECT_EQ(row.code.size(), 3u) << "row " << i;
        // 15 characters is the longest name allowed, and "FairMeadowTulsa" uses all of them.
        EXPECT_LE(row.name.size(), 15u) << "row " << i;
        EXPECT_EQ(TrackCode(i), row.code) << "row " << i;
        codes.insert(std::string(row.code));
    }
    // A set drops duplicates, so a size of 64 proves that no two rows share a code.
    EXPECT_EQ(codes.size(), 64u);
}

TEST(TrackCode, UsesTheLowSixBits) {
    // The row is the track number modulo 64: 66 gives 2, so "Aqu", and 127 gives 63, so "Sun".
    // Even the largest unsigned value therefore stays inside the table.
    const struct {
        unsigned track;
        const char* code;
    } cases[] = {{0, "000"},  {2, "Aqu"},   {63, "Sun"},          {64, "000"},
                 {66, "Aqu"}, {127, "Sun"}, {0xFFFFFFFFu, "Sun"}, {1, "APx"}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrackCode(c.track), c.code) << c.track;
    }
}

TEST(SurfaceMark, StarOrSurfaceCode) {
    // Bit 5 (0x20) gives the star and overrides the surface. Otherwise the low two bits choose
    // blank, 'T', 'i' or 't', and the remaining bits have no effect: 0xC3 has bit 5 clear and low
    // bits 3, hence 't', while 0xFF has bit 5 set and gives the star.
    const struct {
        std::uint8_t course;
        char mark;
    } cases[] = {{0x00, ' '}, {0x01, 'T'}, {0x02, 'i'}, {0x03, 't'}, {0x22, '*'}, {0x21, '*'},
                 {0x20, '*'}, {0x05, 'T'}, {0x0C, ' '}, {0xDC, ' '}, {0xFF, '*'}, {0xC3, 't'}};
    for (const auto& c : cases) {
        EXPECT_EQ(SurfaceMark(c.course), c.mark) << int{c.course};
    }
}

TEST(ConditionWord, BothGroupsAllIndexes) {
    // Each word is exactly four characters, with "mud " and "hvy " padded by a space, so the
    // column after it stays in line. The first argument picks the group, 0 for dirt and 1 for
    // turf, and the same index can mean different things: 2 is "slop" on dirt and "yldg" on turf.
    const char* dirt[8] = {"fast", "good", "slop", "mud ", "slow", "frzn", "hvy ", "wfst"};
    const char* turf[8] = {"firm", "good", "yldg", "soft", "hard", "-5->", "-6->", "-7->"};
    for (unsigned i = 0; i < 8; ++i) {
        EXPECT_EQ(ConditionWord(0, i), dirt[i]) << i;
        EXPECT_EQ(ConditionWord(1, i), turf[i]) << i;
        EXPECT_EQ(ConditionWord(0, i + 8), dirt[i]) << i;  // low 3 bits of the index
    }
    // 9 keeps only its low three bits, which make 1.
    EXPECT_EQ(ConditionWord(0, 9), "good");
    EXPECT_EQ(ConditionWord(1, 6), "-6->");
    EXPECT_EQ(ConditionWord(0, 3).size(), 4u);
}

}  // namespace
}  // namespace stalvo

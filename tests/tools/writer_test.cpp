/*
 * Builds data sets from JSON, or from a Source made in memory, and compares the files with bytes
 * worked out by hand. Rec, Join and Key make the expected side, while RecordOf, KeyBytes and
 * HorseName cut the written side into records, keys and names. The first tests pin down the
 * layout, the sorting, the links between a horse's starts and the person maps. The error tests
 * then break one limit at a time and look for the message that names it. Each test writes to
 * scratch folders of its own, so their order does not matter.
 */
#include "tools/datatool/writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/names.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/test_files.h"

namespace stalvo::datatool {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using namespace stalvo::datatool::testing;

using Bytes32 = std::vector<std::uint8_t>;

Bytes32 Zeros(std::size_t n) {
    return Bytes32(n, 0);
}

Bytes32 Join(std::initializer_list<Bytes32> parts) {
    Bytes32 all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// A 32-byte record with the given bytes set; the rest zero.
Bytes32 Rec(std::size_t size, std::initializer_list<std::pair<std::size_t, std::uint8_t>> set) {
    // The size is a parameter because CHART.MAP records have 8 bytes where the index records have
    // 32. An offset past the end makes at() throw, so a slip in an expected record fails the test
    // instead of writing outside it.
    Bytes32 record(size, 0);
    for (const auto& [offset, value] : set) {
        record.at(offset) = value;
    }
    return record;
}

// Every byte of the eight files of a one-race set, written out by hand. 2018-06-09 is day
// 16,264 (0x3F88); track 5, race 7 give 0x14E0; "ABC" packs into 29 8E.
TEST(WriterTest, WritesEveryByteOfASmallSet) {
    ScratchFolder dir;
    BuildDataSet(R"({
      "jockeys": [{"code": 2, "name": "ABC"}],
      "trainers": [{"code": 1, "name": "ABC"}],
      "horses": [{"name": "ABC", "foaled": 2014, "mark": true, "trainer": 1}],
      "races": [{"date": "2018-06-09", "track": 5, "race": 7, "distance": 1320,
                 "surface": 1, "condition": 1, "star": true,
                 "class_byte": 72, "class_amount": 25, "values": [10, 11, null],
                 "entries": [{"horse": "ABC", "trainer": 1, "jockey": 2, "margin": 9,
                              "figure": 12}]}]})",
                 dir.path());

    // The key in bytes 0 to 3 is the day, high byte first, then track << 10 | race << 5 | entry,
    // with entry 0 for the race itself: 5 << 10 is 0x1400 and 7 << 5 is 0xE0. The distance has its
    // low byte first, 1320 being 0x0528. Byte 28 counts the entries. The three values are stored
    // with 120 added, so 10 becomes 130 and 11 becomes 131, and null is 255.
    const Bytes32 raceRecord = Rec(32, {{0, 0x3F},
                                        {1, 0x88},
                                        {2, 0x14},
                                        {3, 0xE0},
                                        {4, 0x28},
                                        {5, 0x05},
                                        {6, 0x25},
                                        {28, 1},
                                        {29, 130},
                                        {30, 131},
                                        {31, 255}});
    // The key is the race's with entry 1 in its low five bits, hence 0xE1. Four bytes of 0xFF say
    // there is no previous start. The trainer code is at 12, the jockey code at 14 and the margin,
    // stored as it is, at 27; the figure has 120 added, 12 giving 132.
    const Bytes32 entryRecord = Rec(32, {{0, 0x3F},
                                         {1, 0x88},
                                         {2, 0x14},
                                         {3, 0xE1},
                                         {4, 0xFF},
                                         {5, 0xFF},
                                         {6, 0xFF},
                                         {7, 0xFF},
                                         {12, 1},
                                         {14, 2},
                                         {27, 9},
                                         {31, 132}});
    // A race ends with a record for its class: the class byte at 8 and the amount from byte 10,
    // shifted left by two bits, so 25 is written as 100 (0x64). The shift leaves 14 of 16 bits,
    // which matches the highest amount of 16,383.
    const Bytes32 closingRecord = Rec(32, {{8, 72}, {10, 0x64}});
    EXPECT_THAT(FileBytes(dir / "CHART.IDX"),
                ElementsAreArray(Join({Zeros(32), raceRecord, entryRecord, closingRecord})));
    // Record 0 counts the races of run 1 at offset 0 and of run 2 at offset 4. Each later record
    // pairs a race key with the number of its race record in CHART.IDX, low byte first.
    EXPECT_THAT(
        FileBytes(dir / "CHART.MAP"),
        ElementsAreArray(Join(
            {Rec(8, {{0, 1}}), Rec(8, {{0, 0x3F}, {1, 0x88}, {2, 0x14}, {3, 0xE0}, {4, 1}})})));
    // Record 0 holds the horse counts of the two runs. In the horse's record bytes 20 to 23 are
    // the key of its latest start, computed from the races. Byte 31 joins the mark (0x80) with the
    // years since 1980: 2014 gives 34 (0x22), together 0xA2.
    EXPECT_THAT(FileBytes(dir / "HORSE.IDX"),
                ElementsAreArray(Join({Rec(32, {{0, 1}}), Rec(32, {{0, 0x29},
                                                                   {1, 0x8E},
                                                                   {20, 0x3F},
                                                                   {21, 0x88},
                                                                   {22, 0x14},
                                                                   {23, 0xE1},
                                                                   {24, 1},
                                                                   {31, 0xA2}})})));
    EXPECT_THAT(FileBytes(dir / "HORSE.MAP"), ElementsAreArray(Zeros(4)));
    const Bytes32 abc = Join({Rec(32, {{0, 0x29}, {1, 0x8E}})});
    EXPECT_THAT(FileBytes(dir / "jockey.IDX"), ElementsAreArray(Join({Zeros(32), abc})));
    // A person map has two bytes per code, low byte first, so code c is found at byte 2 * c.
    // Jockey code 2 leads to record 1 from byte 4, and the slots of codes 0 and 1 are empty.
    EXPECT_THAT(FileBytes(dir / "jockey.MAP"), ElementsAreArray(Bytes32{0, 0, 0, 0, 1, 0}));
    EXPECT_THAT(FileBytes(dir / "trainer.IDX"), ElementsAreArray(Join({Zeros(32), abc})));
    EXPECT_THAT(FileBytes(dir / "trainer.MAP"), ElementsAreArray(Bytes32{0, 0, 1, 0}));
}

std::string HorseName(const Bytes32& record) {
    // Fifteen bytes hold 24 characters of five bits each. The cut to 14 keeps the expected names
    // short, with the blanks that pad them still visible. The record must have its full size;
    // RecordOf returns an empty one when the file is too short.
    return UnpackName(stalvo::Bytes(record.data(), 15), 24).substr(0, 14);
}

Bytes32 KeyBytes(const Bytes32& record, std::size_t offset) {
    // Offset 0 is a chart record's own key, 4 an entry's link to its previous start and 20 a
    // horse's latest start. The record has to reach offset + 4.
    return {record.begin() + static_cast<std::ptrdiff_t>(offset),
            record.begin() + static_cast<std::ptrdiff_t>(offset + 4)};
}

Bytes32 Key(const char* date, unsigned track, unsigned race, unsigned entry) {
    int y = 0;
    int m = 0;
    int d = 0;
    std::sscanf(date, "%d-%d-%d", &y, &m, &d);
    // Lets the tests state links by date. Entry 0 gives the key of the race itself, as CHART.MAP
    // stores it; "2018-06-09", 5, 7, 2 gives 3F 88 14 E2.
    const auto key =
        MakeChartKey(DateToDayNumber(static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                                     static_cast<std::uint16_t>(d)),
                     track, race, entry);
    return {key.begin(), key.end()};
}

// Two runs in both indexes, chains over four races given out of date order.
TEST(WriterTest, SortsRunsAndComputesChains) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("two_runs.json"), dir.path());

    const auto horses = FileBytes(dir / "HORSE.IDX");
    ASSERT_EQ(horses.size(), 7u * 32);
    // Four horses in run 1 and two in run 2, which with this record make the seven of the file.
    EXPECT_THAT(RecordOf(horses, 0, 32), ElementsAreArray(Rec(32, {{0, 4}, {4, 2}})));
    std::vector<std::string> names;
    for (std::size_t n = 1; n <= 6; ++n) {
        names.push_back(HorseName(RecordOf(horses, n, 32)));
    }
    // Names are in order inside each run only. BLUE-EYED BOY opens run 2 after ZIP CODE; one sort
    // over all six would have put it second.
    EXPECT_THAT(names, ElementsAreArray({"ALPINE LAD    ", "NEVER RAN     ", "SILVER DAWN   ",
                                         "ZIP CODE      ", "BLUE-EYED BOY ", "MISS O'HARA   "}));
    // Latest keys: ZIP CODE's last start is the 2018-07-01 race, listed before an earlier one.
    EXPECT_EQ(KeyBytes(RecordOf(horses, 4, 32), 20), Key("2018-07-01", 12, 2, 3));
    EXPECT_EQ(KeyBytes(RecordOf(horses, 2, 32), 20), Zeros(4));  // never ran
    EXPECT_EQ(Byte(RecordOf(horses, 1, 32), 31), 0x80 + 33);     // mark, foaled 2013

    // Races in source order from record 1: 3, 4, 5 and 2 entries.
    const auto map = FileBytes(dir / "CHART.MAP");
    ASSERT_EQ(map.size(), 5u * 8);
    EXPECT_THAT(RecordOf(map, 0, 8), ElementsAreArray(Rec(8, {{0, 2}, {4, 2}})));
    const std::vector<std::pair<Bytes32, unsigned>> mapped = {{Key("2018-05-12", 5, 3, 0), 1},
                                                              {Key("2018-06-09", 5, 7, 0), 6},
                                                              {Key("2018-06-20", 3, 1, 0), 19},
                                                              {Key("2018-07-01", 12, 2, 0), 12}};
    // The map is sorted by key inside each run, while the record numbers follow the source order
    // of the races. A race takes its entries plus two records, one before and one after them: 1,
    // then 1 + 5 = 6, 6 + 6 = 12 and 12 + 7 = 19. The 2018-07-01 race comes before the 2018-06-20
    // one in the source, so the last two numbers fall from 19 to 12.
    for (std::size_t n = 1; n <= 4; ++n) {
        const auto record = RecordOf(map, n, 8);
        EXPECT_EQ(KeyBytes(record, 0), mapped[n - 1].first) << n;
        EXPECT_EQ(LittleEndian32(record, 4), mapped[n - 1].second) << n;
    }

    const auto charts = FileBytes(dir / "CHART.IDX");
    // One empty record, then 5 + 6 + 7 + 4 for the four races, makes 23.
    ASSERT_EQ(charts.size(), 23u * 32);
    // SILVER DAWN: 2018-07-01 entry 2 follows 2018-06-09 entry 2, which follows 05-12 entry 1.
    EXPECT_EQ(KeyBytes(RecordOf(charts, 14, 32), 0), Key("2018-07-01", 12, 2, 2));
    // Entry n of a race at record r is record r + n: 12 + 2 = 14 here, then 6 + 2 = 8 and 1 + 1 =
    // 2 as the chain is followed back to the first start.
    EXPECT_EQ(KeyBytes(RecordOf(charts, 14, 32), 4), Key("2018-06-09", 5, 7, 2));
    EXPECT_EQ(KeyBytes(RecordOf(charts, 8, 32), 4), Key("2018-05-12", 5, 3, 1));
    EXPECT_EQ(KeyBytes(RecordOf(charts, 2, 32), 4), Bytes32(4, 0xFF));
    // ZIP CODE in 2018-07-01 (record 15) follows its 2018-06-20 win (record 20).
    EXPECT_EQ(KeyBytes(RecordOf(charts, 15, 32), 4), Key("2018-06-20", 3, 1, 1));
    // Null margin and figure are 255; the closing record carries class byte and amount.
    EXPECT_EQ(Byte(RecordOf(charts, 10, 32), 27), 255);
    EXPECT_EQ(Byte(RecordOf(charts, 10, 32), 31), 255);
    // The race at record 12 has five entries, so its closing record is 12 + 5 + 1 = 18.
    EXPECT_THAT(RecordOf(charts, 18, 32), ElementsAreArray(Rec(32, {{8, 9}})));
    // BLUE-EYED BOY's second place on 2018-06-20 (day 0x3F93, track 3, race 1), after its
    // fourth place on 2018-06-09.
    EXPECT_THAT(RecordOf(charts, 21, 32), ElementsAreArray(Rec(32, {{0, 0x3F},
                                                                    {1, 0x93},
                                                                    {2, 0x0C},
                                                                    {3, 0x22},
                                                                    {4, 0x3F},
                                                                    {5, 0x88},
                                                                    {6, 0x14},
                                                                    {7, 0xE4},
                                                                    {12, 1},
                                                                    {14, 1},
                                                                    {27, 5},
                                                                    {31, 126}})));
}

TEST(WriterTest, AppliesOverridesAndLeavesOutRacesNotInTheMap) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("broken_chain.json"), dir.path());
    const auto map = FileBytes(dir / "CHART.MAP");
    ASSERT_EQ(map.size(), 4u * 8);  // three of the four races
    EXPECT_EQ(KeyBytes(RecordOf(map, 2, 8), 0), Key("2018-03-03", 5, 3, 0));
    // The race left out of the map does not shift the others: the number is still the race's place
    // in CHART.IDX, so records 9 and 10 below are its first and second entries.
    EXPECT_EQ(LittleEndian32(RecordOf(map, 2, 8), 4), 8u);

    const auto charts = FileBytes(dir / "CHART.IDX");
    // LOST LINK's third start still links to the race left out of the map.
    EXPECT_EQ(KeyBytes(RecordOf(charts, 9, 32), 4), Key("2018-02-03", 5, 2, 1));
    // A computed link leads to an earlier start. This entry of 2018-03-03 points to a race in
    // April, which shows that an override is written as given, without regard to date order.
    EXPECT_EQ(KeyBytes(RecordOf(charts, 10, 32), 4), Key("2018-04-07", 5, 4, 1));
    EXPECT_EQ(KeyBytes(RecordOf(charts, 13, 32), 4), Key("2018-01-06", 5, 1, 2));

    const auto horses = FileBytes(dir / "HORSE.IDX");
    EXPECT_EQ(HorseName(RecordOf(horses, 1, 32)), "GHOST         ");
    EXPECT_EQ(KeyBytes(RecordOf(horses, 1, 32), 20), Key("2019-01-05", 9, 9, 1));
    EXPECT_EQ(KeyBytes(RecordOf(horses, 3, 32), 20), Key("2018-03-03", 5, 3, 2));
}

TEST(WriterTest, NoneOverridesWriteTheNoStartValues) {
    ScratchFolder dir;
    // Left to the computation, A's latest start would be 2018-02-01 and that entry would link back
    // to 2018-01-01. Both overrides have to win over those values.
    BuildDataSet(R"({"horses": [{"name": "A", "foaled": 2010, "latest": "none"}],
      "races": [{"date": "2018-01-01", "track": 1, "race": 1, "distance": 1000,
                 "entries": [{"horse": "A"}]},
                {"date": "2018-02-01", "track": 1, "race": 1, "distance": 1000,
                 "entries": [{"horse": "A", "previous": "none"}]}]})",
                 dir.path());
    // No start is written in two ways: zeros for a horse's latest start, 0xFF bytes for an entry's
    // previous one.
    EXPECT_EQ(KeyBytes(RecordOf(FileBytes(dir / "HORSE.IDX"), 1, 32), 20), Zeros(4));
    // The first race fills records 1 to 3 and the second begins at 4, so its single entry is
    // record 5.
    EXPECT_EQ(KeyBytes(RecordOf(FileBytes(dir / "CHART.IDX"), 5, 32), 4), Bytes32(4, 0xFF));
}

// Map files run to the highest code named or used; codes without a name hold 0.
TEST(WriterTest, PersonMapsHaveGapsAndReachEveryUsedCode) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("people_gaps.json"), dir.path());
    // Codes 1, 4 and 7 lead to records 1, 2 and 3. The map goes on to code 9, which has no name,
    // so that looking up a code used in a race stays inside the file.
    EXPECT_THAT(
        FileBytes(dir / "jockey.MAP"),
        ElementsAreArray(Bytes32{0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0}));
    // Here codes 2 and 5 are named, and the map again ends with the slot of code 9.
    EXPECT_THAT(
        FileBytes(dir / "trainer.MAP"),
        ElementsAreArray(Bytes32{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const auto jockeys = FileBytes(dir / "jockey.IDX");
    ASSERT_EQ(jockeys.size(), 4u * 32);
    const auto third = RecordOf(jockeys, 3, 32);
    // Twenty bytes at five bits a character give the 32 characters compared. The field itself
    // holds up to 48, so this looks at the front part of a long name.
    EXPECT_EQ(UnpackName(stalvo::Bytes(third.data(), 20), 32), "VERYLONGSURNAMEOFJOCKEY ANDFOREN");
}

// The name becomes the last part of the test's name, so it must be unique and made of letters,
// digits or underscores. The message is looked for as a part of the error text, not as the whole
// of it.
struct BadSource {
    const char* name;
    const char* json;
    const char* message;
};

// One test is run for each BadSource. The plain TESTs below can share the suite name because the
// parameterized ones are registered as Limits/WriterErrorTest.
class WriterErrorTest : public ::testing::TestWithParam<BadSource> {};

// Each source breaks one limit; the error names the item and the limit.
TEST_P(WriterErrorTest, RejectsWithAClearMessage) {
    ScratchFolder dir;
    // FAIL leaves the test when nothing is thrown. After the catch, FileBytes gives no bytes for
    // an absent file, so the last check holds when CHART.IDX was never made.
    try {
        BuildDataSet(GetParam().json, dir.path());
        FAIL() << "no error";
    } catch (const SourceError& error) {
        EXPECT_THAT(error.what(), HasSubstr(GetParam().message));
    }
    // Nothing is written for a bad source.
    EXPECT_TRUE(FileBytes(dir / "CHART.IDX").empty());
}

// Adjacent string literals are joined, so the fields land after the distance in an otherwise valid
// race, and horses A and B exist for entries to name. A field such as "track": 64 repeats a key
// given before it, so the case relies on the later value being the one read.
#define RACE(fields)                                                                                                                                                  \
    R"({"horses": [{"name": "A", "foaled": 2010}, {"name": "B", "foaled": 2010}], "races": [{"date": "2018-01-01", "track": 1, "race": 1, "distance": 1000, )" fields \
    "}]}"

// The expected texts fix several details. Names are upper-cased before they are checked, so "Abc
// 5" is reported as "ABC 5", and positions count from 1. Characters are checked byte by byte: the
// accented letter is reported by the first byte of its UTF-8 form, 0xC3. A trailing blank does not
// make a new horse, so "A " repeats "A". A date before 1973-11-28 is outside the range of dates,
// while that day itself is refused as day 0.
INSTANTIATE_TEST_SUITE_P(
    Limits, WriterErrorTest,
    ::testing::Values(
        BadSource{"NotJson", "{", "not valid JSON"},
        BadSource{"UnknownTopField", R"({"horse": []})", "unknown field \"horse\""},
        BadSource{"HorseNameTooLong",
                  R"({"horses": [{"name": "ABCDEFGHIJKLMNOPQRSTUVWXY", "foaled": 2010}]})",
                  "25 characters, its field holds 24"},
        BadSource{"DigitInName", R"({"horses": [{"name": "Abc 5", "foaled": 2010}]})",
                  "horse \"ABC 5\": the name holds \"5\" at position 5, which the name code "
                  "cannot store"},
        BadSource{"CommaInPersonName", R"({"jockeys": [{"code": 2, "name": "A,B"}]})",
                  "jockey 2 \"A,B\": the name holds \",\" at position 2"},
        BadSource{"NotAsciiInName", R"({"horses": [{"name": "\u00c9CLAIR", "foaled": 2010}]})",
                  "the name holds byte 0xC3 at position 1"},
        BadSource{"EmptyName", R"({"horses": [{"name": "", "foaled": 2010}]})", "empty"},
        BadSource{"FoaledTooEarly", R"({"horses": [{"name": "A", "foaled": 1979}]})",
                  "horse \"A\", \"foaled\": 1979 is outside 1980…2107"},
        BadSource{"FoaledTooLate", R"({"horses": [{"name": "A", "foaled": 2108}]})",
                  "2108 is outside 1980…2107"},
        BadSource{"FoaledMissing", R"({"horses": [{"name": "A"}]})", "\"foaled\" is missing"},
        BadSource{"HorseTwice",
                  R"({"horses": [{"name": "A", "foaled": 2010}, {"name": "A ", "foaled": 2011}]})",
                  "horse \"A\": is listed twice"},
        BadSource{
            "JockeyNameTooLong",
            R"({"jockeys": [{"code": 1, "name": "ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVW"}]})",
            "49 characters, its field holds 48"},
        BadSource{"JockeyCodeTooHigh", R"({"jockeys": [{"code": 16384, "name": "A"}]})",
                  "jockey 1, \"code\": 16384 is outside 1…16383"},
        BadSource{"TrainerCodeZero", R"({"trainers": [{"code": 0, "name": "A"}]})",
                  "outside 1…32767"},
        BadSource{"TrainerTwice",
                  R"({"trainers": [{"code": 3, "name": "A"}, {"code": 3, "name": "B"}]})",
                  "trainer 3: the code is listed twice"},
        BadSource{"TrackAbove63", RACE(R"("track": 64)"), "\"track\": 64 is outside 0…63"},
        BadSource{"RaceAbove31",
                  R"({"races": [{"date": "2018-01-01", "track": 1, "race": 32, "distance": 1}]})",
                  "\"race\": 32 is outside 0…31"},
        BadSource{"UnknownHorse", RACE(R"("entries": [{"horse": "C"}])"),
                  "race 2018-01-01 track 1 race 1, entry 1: unknown horse \"C\""},
        BadSource{"HorseTwiceInRace",
                  RACE(R"("entries": [{"horse": "A"}, {"horse": "B"}, {"horse": "A"}])"),
                  "race 2018-01-01 track 1 race 1, entry 3: the horse runs twice"},
        BadSource{"SameRaceTwice",
                  R"({"races": [{"date": "2018-01-01", "track": 1, "race": 1, "distance": 1},
                                {"date": "2018-01-01", "track": 1, "race": 1, "distance": 2}]})",
                  "race 2018-01-01 track 1 race 1: two races"},
        BadSource{"BadDate",
                  R"({"races": [{"date": "2018-02-30", "track": 1, "race": 1, "distance": 1}]})",
                  "\"date\": 2018-02-30 is not a date"},
        BadSource{"DateNotOfTheForm",
                  R"({"races": [{"date": "2018-6-30", "track": 1, "race": 1, "distance": 1}]})",
                  "\"2018-6-30\" is not a date of the form YYYY-MM-DD"},
        BadSource{"DateBeforeDayZero",
                  R"({"races": [{"date": "1973-11-27", "track": 1, "race": 1, "distance": 1}]})",
                  "1973-11-27 is outside 1973-11-28…2153-05-03"},
        BadSource{"DayZero",
                  R"({"races": [{"date": "1973-11-28", "track": 1, "race": 1, "distance": 1}]})",
                  "day 0"},
        BadSource{"DayLast",
                  R"({"races": [{"date": "2153-05-03", "track": 1, "race": 1, "distance": 1}]})",
                  "day 65,535"},
        BadSource{"ValueTooHigh", RACE(R"("values": [121, 0, 0])"), "race value 1: 121 is outside"},
        BadSource{"ValuesNotThree", RACE(R"("values": [1, 2])"), "list of three"},
        BadSource{"MarginTooHigh", RACE(R"("entries": [{"horse": "A", "margin": 241}])"),
                  "\"margin\": 241 is outside 0…240"},
        BadSource{"FigureTooLow", RACE(R"("entries": [{"horse": "A", "figure": -121}])"),
                  "\"figure\": -121 is outside"},
        BadSource{"JockeyInEntryTooHigh", RACE(R"("entries": [{"horse": "A", "jockey": 16384}])"),
                  "\"jockey\": 16384 is outside 0…16383"},
        BadSource{"ClassAmountTooHigh", RACE(R"("class_amount": 16384)"),
                  "\"class_amount\": 16384 is outside 0…16383"},
        BadSource{"FractionalDistance", RACE(R"("surface": 1.5)"), "must be a whole number"},
        BadSource{"RunThree", RACE(R"("run": 3)"), "\"run\": 3 is outside 1…2"},
        BadSource{"BadOverride", RACE(R"("entries": [{"horse": "A", "previous": "never"}])"),
                  "must be \"none\" or"},
        BadSource{
            "OverrideMissingEntry",
            RACE(
                R"("entries": [{"horse": "A", "previous": {"date": "2018-01-01", "track": 1, "race": 1}}])"),
            "\"entry\" is missing"},
        BadSource{"UnknownEntryField", RACE(R"("entries": [{"horse": "A", "weight": 120}])"),
                  "unknown field \"weight\""}),
    [](const auto& info) { return std::string(info.param.name); });

// Every range of the source takes both of its ends and refuses one past each, with the range
// named. "@" in a source stands for the value tried.
TEST(WriterErrorTest, EveryRangeTakesBothEndsAndRefusesOnePastEach) {
    const std::string horses =
        R"({"horses": [{"name": "A", "foaled": 2010}, {"name": "B", "foaled": 2010}], )";
    // The race object is left open after the distance, and each case adds its field and closes it.
    // Track, race and date cases write out their own race instead.
    const std::string race =
        horses + R"("races": [{"date": "2018-01-01", "track": 1, "race": 1, "distance": 1000, )";
    // Several ranges follow from the layout: six bits of the key for the track, five for the race,
    // seven bits for the years from 1980. Values and figures of -120…120 become 0 to 240 when 120
    // is added, which keeps 255 free for null.
    const struct {
        std::string source;
        std::string low, high, belowLow, aboveHigh;
        std::string range;
    } cases[] = {
        {race + R"("values": [@, 0, 0]}]})", "-120", "120", "-121", "121", "-120…120"},
        {race + R"("values": [0, 0, @]}]})", "-120", "120", "-121", "121", "-120…120"},
        {race + R"("entries": [{"horse": "A", "figure": @}]}]})", "-120", "120", "-121", "121",
         "-120…120"},
        {race + R"("entries": [{"horse": "A", "margin": @}]}]})", "0", "240", "-1", "241", "0…240"},
        {race + R"("entries": [{"horse": "A", "jockey": @}]}]})", "0", "16383", "-1", "16384",
         "0…16383"},
        {race + R"("entries": [{"horse": "A", "trainer": @}]}]})", "0", "32767", "-1", "32768",
         "0…32767"},
        {race + R"("class_amount": @}]})", "0", "16383", "-1", "16384", "0…16383"},
        {race + R"("run": @}]})", "1", "2", "0", "3", "1…2"},
        {horses + R"("races": [{"date": "2018-01-01", "track": @, "race": 1, "distance": 1}]})",
         "0", "63", "-1", "64", "0…63"},
        {horses + R"("races": [{"date": "2018-01-01", "track": 1, "race": @, "distance": 1}]})",
         "0", "31", "-1", "32", "0…31"},
        {R"({"jockeys": [{"code": @, "name": "A"}]})", "1", "16383", "0", "16384", "1…16383"},
        {R"({"trainers": [{"code": @, "name": "A"}]})", "1", "32767", "0", "32768", "1…32767"},
        {R"({"horses": [{"name": "A", "foaled": @}]})", "1980", "2107", "1979", "2108",
         "1980…2107"},
        // Day 0 and day 65,535 are taken for no race, so a race's dates end one day inside.
        {horses + R"("races": [{"date": "@", "track": 1, "race": 1, "distance": 1}]})",
         "1973-11-29", "2153-05-02", "1973-11-28", "2153-05-03", "day"},
    };
    // The source is taken by value, so the case keeps its "@" for the next value. A source without
    // one makes replace throw, because find then returns npos.
    const auto with = [](std::string source, const std::string& value) {
        source.replace(source.find('@'), 1, value);
        return source;
    };
    for (const auto& c : cases) {
        for (const std::string& value : {c.low, c.high}) {
            ScratchFolder dir;
            EXPECT_NO_THROW(BuildDataSet(with(c.source, value), dir.path()))
                << with(c.source, value);
        }
        for (const std::string& value : {c.belowLow, c.aboveHigh}) {
            ScratchFolder dir;
            try {
                BuildDataSet(with(c.source, value), dir.path());
                // ADD_FAILURE lets the loops go on, so one run reports each value wrongly taken;
                // FAIL would leave the test at the first.
                ADD_FAILURE() << "taken: " << with(c.source, value);
            } catch (const SourceError& error) {
                EXPECT_THAT(error.what(), HasSubstr(c.range)) << with(c.source, value);
            }
        }
    }
}

TEST(WriterErrorTest, TooManyEntriesForARace) {
    std::string horses;
    std::string entries;
    for (int i = 0; i < 32; ++i) {
        // Names must differ, or the error would be about a horse listed twice: the first 26 are A
        // to Z, and the last six, AX to FX, get an X.
        const std::string name(1, static_cast<char>('A' + i % 26));
        const std::string full = name + (i < 26 ? "" : "X");
        horses += (i ? "," : "") + std::string(R"({"name": ")") + full + R"(", "foaled": 2010})";
        entries += (i ? "," : "") + std::string(R"({"horse": ")") + full + R"("})";
    }
    const std::string json = R"({"horses": [)" + horses +
                             R"(], "races": [{"date": "2018-01-01", "track": 1, "race": 1,
                             "distance": 1, "entries": [)" +
                             entries + "]}]}";
    ScratchFolder dir;
    // The inner catch checks the message and throws the error again, because EXPECT_THROW has to
    // see it leave the block to check its type.
    EXPECT_THROW(
        {
            try {
                BuildDataSet(json, dir.path());
            } catch (const SourceError& error) {
                EXPECT_THAT(error.what(), HasSubstr("32 entries, at most 31"));
                throw;
            }
        },
        SourceError);
}

// The horse and race counts the searches can reach, and the record numbers the map can name.
TEST(WriterErrorTest, CountsBeyondTheFormatsReach) {
    ScratchFolder dir;
    Source tooManyHorses;
    tooManyHorses.horses.resize(kMaxIndexedRecords + 1);
    for (std::size_t i = 0; i < tooManyHorses.horses.size(); ++i) {
        // Writes i in base 26 with the lowest digit first, always five letters: 27 gives "BBAAA".
        // That makes 11,881,376 different names, so the horse count is what breaks and not a
        // repeated name.
        std::string name;
        for (std::size_t n = i; name.size() < 5; n /= 26) {
            name += static_cast<char>('A' + n % 26);
        }
        tooManyHorses.horses[i] = Horse{name, 2010, false, 0, 1, {}};
    }
    // WriteDataSet is called directly on a Source, so the limit must hold in the writer too,
    // without JSON being read first.
    EXPECT_THROW(WriteDataSet(tooManyHorses, dir.path()), SourceError);

    // 128,000 races of 31 entries: race records pass 4,194,303 before the map count is reached.
    Source tooManyRecords;
    // A race of 31 entries takes 33 records, so race i starts at 1 + 33 * i. Race 127,100 starts
    // at 4,194,301, still within reach, and race 127,101 at 4,194,334, past it.
    Race race;
    race.distance = 1000;
    race.track = 1;
    for (std::uint32_t h = 0; h < kMaxEntries; ++h) {
        tooManyRecords.horses.push_back(Horse{
            "H" + std::string(1, static_cast<char>('A' + h % 26)) + std::string(h / 26 + 1, 'A'),
            2010,
            false,
            0,
            1,
            {}});
        // An entry names its horse by index in the horses list. Each index occurs once, so no
        // horse runs twice in the race.
        race.entries.push_back(Entry{h, 0, 0, {}, {}, {}});
    }
    for (int i = 0; i < 128000; ++i) {
        // Thirty-two races a day, numbered 0 to 31, spread over days 1 to 4,000, so no two races
        // share a key. Adding 1 avoids day 0, which is not accepted for a race.
        race.day = static_cast<DayNumber>(1 + i / 32);
        race.race = static_cast<std::uint8_t>(i % 32);
        tooManyRecords.races.push_back(race);
    }
    try {
        WriteDataSet(tooManyRecords, dir.path());
        FAIL() << "no error";
    } catch (const SourceError& error) {
        EXPECT_THAT(error.what(), HasSubstr("past the last the key file can name (4,194,303)"));
    }
}

TEST(WriterTest, NamesInLowerCaseAreTakenUpperCased) {
    ScratchFolder lower;
    ScratchFolder upper;
    // The horse is listed as "silver dawn" and entered as "Silver Dawn", so the lookup of an
    // entry's horse must ignore case as well.
    const std::string source = R"({"jockeys": [{"code": 1, "name": "smith john"}],
        "trainers": [{"code": 1, "name": "Jones Ann"}],
        "horses": [{"name": "silver dawn", "foaled": 2014, "trainer": 1}],
        "races": [{"date": "2018-06-09", "track": 5, "race": 7, "distance": 1320,
                   "entries": [{"horse": "Silver Dawn", "trainer": 1, "jockey": 1}]}]})";
    BuildDataSet(source, lower.path());
    BuildDataSet(R"({"jockeys": [{"code": 1, "name": "SMITH JOHN"}],
        "trainers": [{"code": 1, "name": "JONES ANN"}],
        "horses": [{"name": "SILVER DAWN", "foaled": 2014, "trainer": 1}],
        "races": [{"date": "2018-06-09", "track": 5, "race": 7, "distance": 1320,
                   "entries": [{"horse": "SILVER DAWN", "trainer": 1, "jockey": 1}]}]})",
                 upper.path());
    for (const char* name : kDataFiles) {
        EXPECT_EQ(FileBytes(lower / name), FileBytes(upper / name)) << name;
    }
}

TEST(WriterTest, CreatesAMissingFolder) {
    ScratchFolder dir;
    // Neither a nor b exists yet, and the path ends in a slash; both levels have to be created.
    // FileBytes would return nothing for a file that was not written.
    BuildDataSetFromFile(Fixture("one_horse.json"), dir / "a/b/");
    for (const char* name : kDataFiles) {
        EXPECT_FALSE(FileBytes(dir / "a/b/" + name).empty()) << name;
    }
}

}  // namespace
}  // namespace stalvo::datatool

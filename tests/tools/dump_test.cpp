/*
 * Takes data sets on disk apart and checks that nothing is lost. A set is built or synthesized in
 * a scratch folder, loaded by LoadRawDataSet and turned into a Source by ReadSource; the tests
 * then rebuild it from SourceToJson's output or look at the text of WriteDumpText. ExpectRoundTrip
 * carries the byte-for-byte comparison for several kinds of set. The last test damages one byte
 * and expects ReadSource to name the record at fault.
 */
#include "tools/datatool/dump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/scratch_folder.h"
#include "tests/tools/test_files.h"
#include "tools/datatool/synth.h"
#include "tools/datatool/writer.h"

namespace stalvo::datatool {
namespace {

using ::testing::HasSubstr;
using namespace stalvo::datatool::testing;

// build → dump --json → build gives the same eight files, byte for byte.
void ExpectRoundTrip(const ScratchFolder& first, const std::string& label) {
    // Only the JSON text passes from the first folder to the second, so a field the dump leaves
    // out shows up as a difference in one of the files.
    const std::string json = SourceToJson(ReadSource(LoadRawDataSet(first.path())));
    ScratchFolder second;
    BuildDataSet(json, second.path());
    for (const char* name : kDataFiles) {
        EXPECT_EQ(FileBytes(first / name), FileBytes(second / name)) << label << ": " << name;
    }
}

TEST(DumpTest, JsonRoundTripGivesTheSameFiles) {
    for (const char* fixture : {"one_horse.json", "two_runs.json", "people_gaps.json",
                                "twelve_races.json", "broken_chain.json"}) {
        ScratchFolder dir;
        BuildDataSetFromFile(Fixture(fixture), dir.path());
        ExpectRoundTrip(dir, fixture);
    }
}

// Entries that no chain reaches (B's latest start is overridden away) are still written back.
TEST(DumpTest, RoundTripOfEntriesNoChainReaches) {
    ScratchFolder dir;
    // B's first entry names itself as its previous start, and C's latest start is A's entry.
    // Following the horses' latest keys therefore reaches 2018-01-01 entry 1 and none of the other
    // three entries, which must come back from the race records instead.
    BuildDataSet(R"({"horses": [{"name": "A", "foaled": 2010},
                                {"name": "B", "foaled": 2010, "latest": "none"},
                                {"name": "C", "foaled": 2010,
                                 "latest": {"date": "2018-01-01", "track": 1, "race": 1, "entry": 1}}],
      "races": [{"date": "2018-01-01", "track": 1, "race": 1, "distance": 1000,
                 "entries": [{"horse": "A"}, {"horse": "B", "previous": {"date": "2018-01-01", "track": 1, "race": 1, "entry": 2}}]},
                {"date": "2018-02-01", "track": 1, "race": 1, "distance": 1000,
                 "entries": [{"horse": "B", "margin": 3}, {"horse": "C", "figure": -7}]}]})",
                 dir.path());
    ExpectRoundTrip(dir, "orphans");
}

TEST(DumpTest, SynthesizedSetRoundTrips) {
    ScratchFolder dir;
    WriteDataSet(Synthesize(SynthOptions{3000, 11, DateToDayNumber(2020, 6, 30)}), dir.path());
    ExpectRoundTrip(dir, "synth");
}

TEST(DumpTest, WellFormedSetNeedsNoOverrides) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("two_runs.json"), dir.path());
    const Source source = ReadSource(LoadRawDataSet(dir.path()));
    EXPECT_EQ(source, ParseSource(SourceToJson(source)));
    const std::string json = SourceToJson(source);
    // The links stored in this set equal those the writer computes from the races, so the dump has
    // no need to spell them out. An override appearing here would mean the two computations
    // disagree.
    EXPECT_THAT(json, ::testing::Not(HasSubstr("previous")));
    EXPECT_THAT(json, ::testing::Not(HasSubstr("latest")));
    EXPECT_THAT(
        json, HasSubstr(R"({"horse":"MISS O'HARA","trainer":2,"jockey":3,"margin":9,"figure":1})"));
}

TEST(DumpTest, TextNamesHorsesRacesAndPeople) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("one_horse.json"), dir.path());
    const RawDataSet set = LoadRawDataSet(dir.path());
    std::ostringstream text;
    WriteDumpText(set, ReadSource(set), text);
    EXPECT_THAT(text.str(), HasSubstr("CHART.MAP  1 races in run 1, 0 in run 2"));
    EXPECT_THAT(text.str(),
                HasSubstr("      1  SILVER DAWN              2014       1  2018-06-09 trk 5 race 7 "
                          "entry 1\n"));
    EXPECT_THAT(text.str(),
                HasSubstr("      1  2018-06-09 trk  5 race  7   1320 yd  surf 0 cond 0  "
                          "class  72/25     values 10 11 -  run 1\n"));
    EXPECT_THAT(text.str(),
                HasSubstr(" 1 SILVER DAWN              trainer     1 jockey     1 margin "
                          "  9 figure   12  previous none\n"));
    EXPECT_THAT(text.str(), HasSubstr("  1  SMITH JOHN\n"));
    EXPECT_THAT(text.str(), HasSubstr("  1  JONES ANN\n"));
}

TEST(DumpTest, RefusesASetItCannotTakeApart) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("one_horse.json"), dir.path());
    auto charts = FileBytes(dir / "CHART.IDX");
    // Record 0 takes bytes 0 to 31, so 32 + 28 = 60 is byte 28 of record 1, the race's entry
    // count.
    charts.at(32 + 28) = 9;  // nine entries in a file that holds one
    WriteBytes(dir / "CHART.IDX", charts);
    // Caught by hand because the message matters as well as the type: it has to give the file, the
    // record and the impossible count.
    try {
        ReadSource(LoadRawDataSet(dir.path()));
        FAIL() << "no error";
    } catch (const UnreadableError& error) {
        EXPECT_THAT(error.what(), HasSubstr("CHART.IDX record 1: the race's 9 entries"));
    }
}

}  // namespace
}  // namespace stalvo::datatool

/*
 * Builds data sets from JSON fixtures in scratch folders, damages them and compares the checker's
 * fault texts with the expected ones. A case runs in a fixed order: build, change the files on
 * disk, load them, check the loaded set, join the faults into one text. The table of breakages
 * starts from two_runs.json, so its byte offsets and record numbers hold only for that fixture's
 * layout. The other tests cover good sets, a broken chain of starts, an index too long to search,
 * the exit codes of RunCheck and random bytes.
 */
#include "tools/datatool/check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "data/names.h"
#include "tests/support/scratch_folder.h"
#include "tests/tools/test_files.h"
#include "tools/datatool/dump.h"
#include "tools/datatool/writer.h"

namespace stalvo::datatool {
namespace {

using ::testing::HasSubstr;
using namespace stalvo::datatool::testing;

// Changes the bytes of one file of a built set.
void Patch(const ScratchFolder& dir, const std::string& name,
           const std::function<void(std::vector<std::uint8_t>&)>& change) {
    // The change works on the whole file in memory, so it may lengthen or shorten the file as well
    // as alter bytes. Patch after building the set and before loading it.
    auto bytes = FileBytes(dir / name);
    change(bytes);
    WriteBytes(dir / name, bytes);
}

// Writes the lowest byte first: 50 goes in as 32 00 00 00 in hex, 4194304 (0x400000) as 00 00 40
// 00. The four bytes must exist already, since at() throws out_of_range past the end and does not
// grow the vector.
void PutLe32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes.at(at + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

// Loads the folder afresh on every call, so the faults describe the files as they are on disk now,
// patches included.
std::vector<Fault> CheckFolder(const ScratchFolder& dir) {
    return CheckDataSet(LoadRawDataSet(dir.path()));
}

// Gives one line per fault and an empty text for none, so a comparison with "" proves a clean set
// and prints the unexpected faults when it fails.
std::string AllText(const std::vector<Fault>& faults) {
    std::string text;
    for (const Fault& fault : faults) {
        text += FaultText(fault) + "\n";
    }
    return text;
}

// Guards against false alarms. It also gives the breakage table its footing: two_runs.json has no
// fault before a break, so a fault found there comes from the break.
TEST(CheckTest, BuiltFixturesAreClean) {
    for (const char* fixture :
         {"one_horse.json", "two_runs.json", "people_gaps.json", "twelve_races.json"}) {
        ScratchFolder dir;
        BuildDataSetFromFile(Fixture(fixture), dir.path());
        EXPECT_EQ(AllText(CheckFolder(dir)), "") << fixture;
    }
}

struct Breakage {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<void(const ScratchFolder&)> breakIt;
    const char* fault;  // the whole text of one expected fault line, or its start
};

class CheckFaultTest : public ::testing::TestWithParam<Breakage> {};

// two_runs.json: races at CHART.IDX 1 (3 entries), 6 (4), 12 (5), 19 (2); CHART.MAP holds
// them as 1, 6 | 19, 12; HORSE.IDX holds 4 | 2 horses.
TEST_P(CheckFaultTest, ReportsTheFaultWithFileAndRecord) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("two_runs.json"), dir.path());
    GetParam().breakIt(dir);
    const std::string text = AllText(CheckFolder(dir));
    // Looks for the expected text anywhere in the output, because one break may cause further
    // faults; those do not fail the test.
    EXPECT_THAT(text, HasSubstr(GetParam().fault));
}

// An offset in the table is the record number times the record size, plus the place in the record.
// Records take 32 bytes in CHART.IDX and HORSE.IDX, 8 in CHART.MAP and 2 in jockey.MAP and
// trainer.MAP; record 0 is the header. A start's key takes 4 bytes: the day with its high byte
// first, then track, race and entry, the entry in the low five bits of the last byte.
INSTANTIATE_TEST_SUITE_P(
    Faults, CheckFaultTest,
    ::testing::Values(
        Breakage{"MissingFile",
                 [](const ScratchFolder& d) { std::filesystem::remove(d / "HORSE.MAP"); },
                 "HORSE.MAP: the file is missing"},
        Breakage{"ZeroByteFile", [](const ScratchFolder& d) { WriteBytes(d / "jockey.MAP", {}); },
                 "jockey.MAP: the file holds no header record (0 bytes"},
        Breakage{"PartialRecord",
                 [](const ScratchFolder& d) {
                     // The 23 whole records are numbered 0 to 22, so the three extra bytes begin
                     // record 23.
                     Patch(d, "CHART.IDX", [](auto& b) { b.insert(b.end(), {1, 2, 3}); });
                 },
                 "CHART.IDX record 23: the file ends in a partial record of 3 bytes"},
        Breakage{"HorseCountsOverrun",
                 [](const ScratchFolder& d) {
                     // N2 lies at byte 4 of the header. N1 stays 4, so the counts name 4 + 50 = 54
                     // horses against the 6 that follow the header.
                     Patch(d, "HORSE.IDX", [](auto& b) { PutLe32(b, 4, 50); });
                 },
                 "HORSE.IDX record 0: the counts N1 = 4 and N2 = 50 name 54 records; the file "
                 "holds 6"},
        Breakage{"MapCountsOverrun",
                 [](const ScratchFolder& d) {
                     // Byte 0 holds N1, which goes from 2 to 3; with N2 = 2 that names 5 records
                     // where 4 follow the header.
                     Patch(d, "CHART.MAP", [](auto& b) { PutLe32(b, 0, 3); });
                 },
                 "CHART.MAP record 0: the counts N1 = 3 and N2 = 2 name 5 records; the file "
                 "holds 4"},
        Breakage{"HorseRunOutOfOrder",
                 [](const ScratchFolder& d) {
                     Patch(d, "HORSE.IDX", [](auto& b) {
                         // Swaps bytes 32-63 with 64-95, that is records 1 and 2. Both lie in run
                         // 1, which covers records 1 to 4; a swap across the two runs would test
                         // something else, as order is kept within a run.
                         std::swap_ranges(b.begin() + 32, b.begin() + 64, b.begin() + 64);
                     });
                 },
                 "HORSE.IDX record 2: the name sorts before record 1: run 1 is out of order"},
        Breakage{"MapSecondRunOutOfOrder",
                 [](const ScratchFolder& d) {
                     Patch(d, "CHART.MAP", [](auto& b) {
                         // Swaps records 3 and 4 at 8 bytes each. With N1 = 2 they are the whole
                         // of run 2, so run 1 stays in order.
                         std::swap_ranges(b.begin() + 24, b.begin() + 32, b.begin() + 32);
                     });
                 },
                 "CHART.MAP record 4: the key sorts before record 3: run 2 is out of order"},
        Breakage{"MapRecordZero",
                 [](const ScratchFolder& d) {
                     // A map record is a 4-byte key followed by a 4-byte record number, so record
                     // 1 has its number at 8 + 4 = 12.
                     Patch(d, "CHART.MAP", [](auto& b) { PutLe32(b, 12, 0); });
                 },
                 "CHART.MAP record 1: the record number 0 is outside 1…4,194,303"},
        Breakage{"MapRecordTooHigh",
                 [](const ScratchFolder& d) {
                     // 4194304 is one more than the highest number allowed, which tests the upper
                     // edge of the range.
                     Patch(d, "CHART.MAP", [](auto& b) { PutLe32(b, 20, 4194304); });
                 },
                 "CHART.MAP record 2: the record number 4194304 is outside"},
        Breakage{"MapRecordPastIndex",
                 [](const ScratchFolder& d) {
                     // 500 is within the general range, so only the comparison with the 23 records
                     // of CHART.IDX can find it.
                     Patch(d, "CHART.MAP", [](auto& b) { PutLe32(b, 28, 500); });
                 },
                 "CHART.MAP record 3: the record number 500 is past the end of CHART.IDX (23 "
                 "records)"},
        Breakage{"MapKeyLeadsElsewhere",
                 [](const ScratchFolder& d) {
                     // 6 is the place of a real race, so the number passes both range checks; the
                     // fault shows only when the key is compared with the race found there.
                     Patch(d, "CHART.MAP", [](auto& b) { PutLe32(b, 12, 6); });
                 },
                 "CHART.MAP record 1: the key race 2018-05-12 track 5 race 3 entry 0 leads to "
                 "CHART.IDX record 6"},
        Breakage{"RaceOverrunsIndex",
                 [](const ScratchFolder& d) {
                     // Byte 28 of a race record holds its number of entries. The closing record
                     // would be 19 + 200 + 1 = 220.
                     Patch(d, "CHART.IDX", [](auto& b) { b.at(19 * 32 + 28) = 200; });
                 },
                 "CHART.IDX record 19: the race's 200 entries and closing record (to record 220) "
                 "run past the end of the file (23 records)"},
        Breakage{"ClosingRecordMissing",
                 [](const ScratchFolder& d) {
                     // Keeps records 0 to 21. The last race, at 19 with 2 entries, still has both
                     // of them but loses its closing record, 22.
                     Patch(d, "CHART.IDX", [](auto& b) { b.resize(22 * 32); });
                 },
                 "CHART.IDX record 19: the race's 2 entries and closing record (to record 22)"},
        Breakage{"EntryKeyWrongNumber",
                 [](const ScratchFolder& d) {
                     // Record 3 is the second entry of the race at 1. Flipping the two low bits
                     // turns entry 2 (binary 10) into 1 (binary 01) and leaves the race part of
                     // the key alone.
                     Patch(d, "CHART.IDX", [](auto& b) { b.at(3 * 32 + 3) ^= 0x03; });
                 },
                 "CHART.IDX record 3: the entry key race 2018-05-12 track 5 race 3 entry 1 does "
                 "not match entry 2"},
        Breakage{"EntryKeyWrongRace",
                 [](const ScratchFolder& d) {
                     // Byte 1 is the low byte of the day, so adding 1 moves the entry from
                     // 2018-06-09, the day of its race at record 6, to the next day.
                     Patch(d, "CHART.IDX", [](auto& b) { b.at(7 * 32 + 1) += 1; });
                 },
                 "CHART.IDX record 7: the entry key race 2018-06-10"},
        Breakage{"LinkNotInMap",
                 [](const ScratchFolder& d) {
                     // 2018-05-12 (day 0x3F6C) becomes 2018-05-13.
                     Patch(d, "CHART.IDX", [](auto& b) { b.at(8 * 32 + 5) = 0x6D; });
                 },
                 "CHART.IDX record 8: the previous start race 2018-05-13 track 5 race 3 entry 1 "
                 "is a race not in CHART.MAP"},
        Breakage{"LinkNotEarlier",
                 [](const ScratchFolder& d) {
                     // Record 8 (2018-06-09) links to 2018-07-01 instead of 2018-05-12.
                     Patch(d, "CHART.IDX", [](auto& b) {
                         // Copies the key of the race at record 12 over the link, which lies at
                         // bytes 4-7 of the entry.
                         std::copy(b.begin() + 12 * 32, b.begin() + 12 * 32 + 4,
                                   b.begin() + 8 * 32 + 4);
                         // A race record's own key has entry 0. Setting the lowest bit makes it
                         // entry 1, which exists, so the date is the only thing wrong with the
                         // link.
                         b.at(8 * 32 + 7) |= 1;
                     });
                 },
                 "CHART.IDX record 8: the previous start race 2018-07-01 track 12 race 2 entry 1 "
                 "is not earlier than this start"},
        Breakage{"LinkToItsOwnRace",
                 [](const ScratchFolder& d) {
                     // Record 8's previous start is its own race (its own key).
                     Patch(d, "CHART.IDX", [](auto& b) {
                         std::copy(b.begin() + 8 * 32, b.begin() + 8 * 32 + 4,
                                   b.begin() + 8 * 32 + 4);
                     });
                 },
                 "CHART.IDX record 8: the previous start race 2018-06-09 track 5 race 7 entry 2 "
                 "is not earlier than this start"},
        Breakage{"LinkToMissingEntry",
                 [](const ScratchFolder& d) {
                     // Sets all five entry bits, giving 31, and leaves the race valid, so the link
                     // passes the lookup in CHART.MAP and fails on the number of entries.
                     Patch(d, "CHART.IDX", [](auto& b) { b.at(8 * 32 + 7) |= 0x1F; });
                 },
                 "CHART.IDX record 8: the previous start race 2018-05-12 track 5 race 3 entry 31 "
                 "names entry 31 of a race with 3 entries"},
        Breakage{"LatestNotInMap",
                 [](const ScratchFolder& d) {
                     // The latest start lies at bytes 20-23. The track begins at bit 2 of the
                     // third byte, so flipping 0x04 turns track 12 into 13.
                     Patch(d, "HORSE.IDX", [](auto& b) { b.at(1 * 32 + 22) ^= 0x04; });
                 },
                 "HORSE.IDX record 1: the latest start race 2018-07-01 track 13 race 2 entry 5 "
                 "is a race not in CHART.MAP"},
        Breakage{"LatestEntryOutOfRange",
                 [](const ScratchFolder& d) {
                     // Clears the five entry bits and keeps the race bits above them. Entries
                     // count from 1, so 0 is refused like a number too high.
                     Patch(d, "HORSE.IDX", [](auto& b) { b.at(1 * 32 + 23) &= 0xE0; });
                 },
                 "HORSE.IDX record 1: the latest start race 2018-07-01 track 12 race 2 entry 0 "
                 "names entry 0 of a race with 5 entries"},
        Breakage{"JockeyMapPastIndex",
                 [](const ScratchFolder& d) {
                     // Sets the low byte of record 2; the high byte stays 0, so the value is 99.
                     Patch(d, "jockey.MAP", [](auto& b) { b.at(2 * 2) = 99; });
                 },
                 "jockey.MAP record 2: the value 99 is past the end of jockey.IDX (4 records)"},
        Breakage{"TrainerMapPastIndex",
                 [](const ScratchFolder& d) {
                     // Sets the high byte of a value of 1, giving 256 + 1 = 257. A reader that
                     // took just the low byte would see a good value here.
                     Patch(d, "trainer.MAP", [](auto& b) { b.at(1 * 2 + 1) = 1; });
                 },
                 "trainer.MAP record 1: the value 257 is past the end of trainer.IDX (3 "
                 "records)"},
        Breakage{"EntryJockeyPastMap",
                 [](const ScratchFolder& d) {
                     // The jockey code of an entry begins at byte 14, low byte first. It is an
                     // index into jockey.MAP, not into jockey.IDX.
                     Patch(d, "CHART.IDX", [](auto& b) { b.at(2 * 32 + 14) = 40; });
                 },
                 "CHART.IDX record 2: the jockey code 40 is past the end of jockey.MAP (4 "
                 "records)"},
        Breakage{"HorseTrainerPastMap",
                 [](const ScratchFolder& d) {
                     // Bit 15 is not part of the code; 0x8009 is code 9.
                     Patch(d, "HORSE.IDX", [](auto& b) {
                         b.at(2 * 32 + 24) = 9;
                         b.at(2 * 32 + 25) = 0x80;
                     });
                 },
                 "HORSE.IDX record 2: the trainer code 9 is past the end of trainer.MAP (3 "
                 "records)"},
        Breakage{"MapWithoutRecordOne",
                 [](const ScratchFolder& d) {
                     // Leaves a header alone, with both counts 0. The counts agree with the file,
                     // so the fault reported is the absence of record 1 itself.
                     WriteBytes(d / "CHART.MAP", std::vector<std::uint8_t>(8, 0));
                 },
                 "CHART.MAP record 1: the file holds no record 1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The three expected faults come from one run, so the check must go on after the first fault and
// from CHART.IDX to HORSE.IDX.
TEST(CheckTest, ChainFaultsOfTheBrokenChainFixture) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("broken_chain.json"), dir.path());
    const std::string text = AllText(CheckFolder(dir));
    EXPECT_THAT(text, HasSubstr("CHART.IDX record 9: the previous start race 2018-02-03 track 5 "
                                "race 2 entry 1 is a race not in CHART.MAP"));
    EXPECT_THAT(text, HasSubstr("CHART.IDX record 10: the previous start race 2018-04-07 track 5 "
                                "race 4 entry 1 is not earlier"));
    EXPECT_THAT(text, HasSubstr("HORSE.IDX record 1: the latest start race 2019-01-05 track 9 "
                                "race 9 entry 1 is a race not in CHART.MAP"));
}

// Horse records past position 524,287 cannot be reached by the halving search.
TEST(CheckTest, RecordsBeyondTheSearchesReach) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("one_horse.json"), dir.path());
    // 2^19, one more than the last position the search reaches, so exactly one record is out of
    // reach.
    const std::uint32_t count = 524288;
    // One more record than horses, for the header. Zeros leave N2 at 0, so the horses form a
    // single run.
    std::vector<std::uint8_t> horses((count + 1) * 32, 0);
    PutLe32(horses, 0, count);
    for (std::uint32_t n = 1; n <= count; ++n) {
        std::string name(5, 'A');
        // Writes n in base 26 from the last letter back: 1 gives AAAAB, 27 gives AAABB. Five
        // letters allow 26^5 = 11,881,376 names, so they are distinct and rise with n; otherwise
        // faults of order would join the one expected.
        for (std::uint32_t v = n, i = 5; i-- > 0; v /= 26) {
            name[i] = static_cast<char>('A' + v % 26);
        }
        const auto packed = PackName(name, 24);
        std::copy(packed->begin(), packed->end(), horses.begin() + n * 32);
    }
    WriteBytes(dir / "HORSE.IDX", horses);
    // Compares the whole text: the zero fields of the made-up horses must cause no faults of their
    // own.
    EXPECT_EQ(AllText(CheckFolder(dir)),
              "HORSE.IDX record 524288: records 524288 to 524288 lie beyond the search's reach "
              "(position 524,287)\n");
}

TEST(CheckTest, ExitCodes) {
    ScratchFolder dir;
    BuildDataSetFromFile(Fixture("two_runs.json"), dir / "set/");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCheck(dir / "set/", out, err), 0);
    EXPECT_THAT(out.str(), HasSubstr("no faults found"));

    std::filesystem::remove(dir / "set/trainer.IDX");
    // Empties the stream, so that the texts found below come from this run and not from the one
    // before.
    out.str("");
    EXPECT_EQ(RunCheck(dir / "set/", out, err), 1);
    EXPECT_THAT(out.str(), HasSubstr("trainer.IDX: the file is missing\n"));
    EXPECT_THAT(out.str(), HasSubstr("1 fault found"));

    EXPECT_EQ(RunCheck(dir / "nowhere/", out, err), 2);
    // The folder was given with a slash at its end; the message names it without one.
    EXPECT_THAT(err.str(),
                HasSubstr("stalvo-data: " + (dir / "nowhere") + ": the folder is missing\n"));

    // The name is free because the file was removed above. A missing file is a fault (1), but a
    // folder in its place is an input error (2).
    std::filesystem::create_directory(dir / "set/trainer.IDX");
    err.str("");
    EXPECT_EQ(RunCheck(dir / "set/", out, err), 2);
    EXPECT_THAT(err.str(), HasSubstr("set/trainer.IDX: a folder, not a file\n"));
}

// Deterministic noise: random files, and a good set with random bytes changed. Neither check
// nor dump may crash; dump gives a source or refuses with UnreadableError.
TEST(CheckTest, NeverCrashesOnAnyBytes) {
    std::uint64_t state = 12345;
    auto next = [&state] {
        // A linear congruential generator that relies on unsigned 64-bit overflow. The shift keeps
        // the top 31 bits, as the low bits of such a generator repeat after short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    };
    for (int round = 0; round < 150; ++round) {
        ScratchFolder dir;
        BuildDataSetFromFile(Fixture(round % 2 ? "two_runs.json" : "broken_chain.json"),
                             dir.path());
        for (const char* name : kDataFiles) {
            auto bytes = FileBytes(dir / name);
            // Every fifth round cuts or pads the files to 0-199 bytes. Rounds 0, 5, 10 and so on
            // are even and odd in turn, so both fixtures are treated this way.
            if (round % 5 == 0) {
                bytes.resize(next() % 200);
            }
            const std::size_t changes = next() % 8;
            // The test for empty bytes guards the remainder below: a file resized to 0 would make
            // it divide by zero.
            for (std::size_t c = 0; c < changes && !bytes.empty(); ++c) {
                bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
            }
            if (next() % 6 == 0) {
                // Adds up to 39 zero bytes, which often leaves a partial record at the end.
                bytes.resize(bytes.size() + next() % 40);
            }
            WriteBytes(dir / name, bytes);
        }
        const RawDataSet set = LoadRawDataSet(dir.path());
        EXPECT_NO_THROW(CheckDataSet(set));
        try {
            // Uses the same loaded set that was checked, whatever faults it has. UnreadableError
            // is the one exception accepted; another type leaves the test body and fails it.
            const Source source = ReadSource(set);
            std::ostringstream text;
            WriteDumpText(set, source, text);
        } catch (const UnreadableError&) {
        }
    }
}

}  // namespace
}  // namespace stalvo::datatool

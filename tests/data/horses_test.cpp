// The horse name search and the lookup step of a report run.
#include "data/horses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "common/io_error.h"
#include "data/lookup.h"
#include "data_fixture.h"

namespace stalvo {
namespace {

using test::ScratchFolder;
using testing::Horse;

std::string Fit24(const std::string& name) {
    std::string text = name.substr(0, std::min<std::size_t>(name.size(), 24));
    text.resize(24, ' ');
    return text;
}

std::vector<Horse> HorsesNamed(std::vector<std::string> names) {
    for (auto& name : names) {
        name = Fit24(name);
    }
    // Blank, apostrophe, hyphen, full stop, at sign, A … Z: the same order as their bytes.
    std::sort(names.begin(), names.end());
    std::vector<Horse> horses;
    for (const auto& name : names) {
        Horse h;
        h.name = name;
        horses.push_back(h);
    }
    return horses;
}

struct HorseFolder {
    ScratchFolder folder;
    Horses horses;
    std::vector<std::int64_t> log;

    HorseFolder(const std::vector<Horse>& first, const std::vector<Horse>& second = {}) {
        testing::WriteHorses(folder.path(), first, second);
        horses.OpenHorseFiles(folder.path());
        horses.indexFile().SetReadLog(&log);
    }
    std::int32_t Find(const std::string& name) {
        log.clear();
        return horses.FindHorse(name);
    }
};

TEST(FindHorseTest, HalvingSearchCases) {
    {
        HorseFolder one(HorsesNamed({"ALPHA"}));
        EXPECT_EQ(one.Find(Fit24("ALPHA")), 1);
        // Every probe but the 19th lies above the run and reads nothing.
        EXPECT_EQ(one.log, (std::vector<std::int64_t>{1}));
    }
    HorseFolder ten(HorsesNamed({"BA", "BB", "BC", "BD", "BE", "BF", "BG", "BH", "BI", "BJ"}));
    EXPECT_EQ(ten.Find(Fit24("ZZZ")), -11);
    EXPECT_EQ(ten.log, (std::vector<std::int64_t>{8, 10}));
    EXPECT_EQ(ten.Find(Fit24("AAA")), -1);
    EXPECT_EQ(ten.log, (std::vector<std::int64_t>{8, 4, 2, 1}));
    EXPECT_EQ(ten.Find(Fit24("BE")), 5);

    // An empty first run: every probe lies above it.
    HorseFolder none({});
    EXPECT_EQ(none.Find(Fit24("ALPHA")), -1);
    EXPECT_TRUE(none.log.empty());
}

// Every name of both runs is found at its position; every name not held stops, odd, next to
// the place where it would sort in the first run, in at most 19 reads a run.
TEST(FindHorseTest, AgreesWithAPlainSortedListOverTwoRuns) {
    std::mt19937 random(7);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ '-.";
    std::set<std::string> names;
    while (names.size() < 1000) {
        std::string name(1, static_cast<char>('A' + random() % 26));
        const std::size_t length = 1 + random() % 18;
        for (std::size_t i = 0; i < length; ++i) {
            name += letters[random() % letters.size()];
        }
        names.insert(Fit24(name));
    }
    std::vector<std::string> all(names.begin(), names.end());
    std::vector<std::string> firstNames, secondNames, missing;
    for (std::size_t i = 0; i < all.size(); ++i) {
        (i % 5 == 0 ? missing : i % 3 == 0 ? secondNames : firstNames).push_back(all[i]);
    }
    missing.push_back(Fit24(""));
    missing.push_back(Fit24("AAAA"));
    missing.push_back(Fit24("ZZZZZZZZ"));
    HorseFolder set(HorsesNamed(firstNames), HorsesNamed(secondNames));
    const auto n1 = static_cast<std::int32_t>(firstNames.size());

    for (std::size_t i = 0; i < firstNames.size(); ++i) {
        ASSERT_EQ(set.Find(firstNames[i]), static_cast<std::int32_t>(i + 1)) << firstNames[i];
        EXPECT_EQ(set.horses.horseRecordBuffer(), [&] {
            Record<32> r{};
            const auto bytes = testing::HorseRecord(Horse{firstNames[i]});
            std::copy(bytes.begin(), bytes.end(), r.begin());
            return r;
        }());
    }
    for (std::size_t i = 0; i < secondNames.size(); ++i) {
        ASSERT_EQ(set.Find(secondNames[i]), n1 + static_cast<std::int32_t>(i + 1))
            << secondNames[i];
    }
    for (const std::string& name : missing) {
        const std::int32_t result = set.Find(name);
        ASSERT_LT(result, 0) << name;
        const std::int32_t stop = -result;
        const auto below = static_cast<std::int32_t>(
            std::lower_bound(firstNames.begin(), firstNames.end(), name) - firstNames.begin());
        EXPECT_EQ(stop % 2, 1) << name;
        EXPECT_TRUE(stop == below || stop == below + 1) << name << " stopped at " << stop;
        EXPECT_LE(set.log.size(), 38u);
    }
}

// Every code's character in every place, against names one code up or down there: the packed
// comparison says what the character one says.
TEST(FindHorseTest, PackedNamesCompareAsTheirCharacters) {
    const std::string codes =
        std::string(" '-.@ABCDEFGHIJKLMNOPQRSTUVWXYZ") + static_cast<char>(127);
    std::vector<std::string> names;
    for (std::size_t place : {0u, 7u, 23u}) {
        for (char c : codes) {
            std::string name = Fit24("MIDDLE NAME");
            name[place] = c;
            names.push_back(name);
        }
    }
    for (const std::string& stored : names) {
        const auto record = testing::HorseRecord(Horse{stored});
        for (const std::string& wanted : names) {
            PackedHorseKey key{};
            ASSERT_TRUE(PackHorseKey(wanted, key)) << wanted;
            EXPECT_EQ(ComparePackedHorseName(record, key), CompareHorseName(record, wanted))
                << stored << " against " << wanted;
        }
    }
    // Lower case is taken as upper case; a character without a code, or another length, is not
    // packed.
    PackedHorseKey lower{};
    PackedHorseKey upper{};
    ASSERT_TRUE(PackHorseKey(Fit24("alpine lad"), lower));
    ASSERT_TRUE(PackHorseKey(Fit24("ALPINE LAD"), upper));
    EXPECT_EQ(lower, upper);
    EXPECT_FALSE(PackHorseKey(Fit24("ALPINE LAD 2"), lower));
    EXPECT_FALSE(PackHorseKey("ALPINE LAD", lower));
}

TEST(FindHorseTest, FirstRunWinsAndSecondRunIsFoundPastN1) {
    HorseFolder set(HorsesNamed({"ALPHA", "BRAVO", "DELTA"}), HorsesNamed({"BRAVO", "CHARLIE"}));
    EXPECT_EQ(set.Find(Fit24("BRAVO")), 2);
    EXPECT_EQ(set.Find(Fit24("CHARLIE")), 5);
    // A miss gives the first run's stopping position, not the second's.
    EXPECT_EQ(set.Find(Fit24("ZULU")), -3);

    HorseFolder secondOnly({}, HorsesNamed({"ALPHA", "BRAVO"}));
    EXPECT_EQ(secondOnly.Find(Fit24("BRAVO")), 2);
    EXPECT_EQ(secondOnly.Find(Fit24("ZULU")), -1);
}

TEST(FindHorseTest, ComparesOnlyTheLengthOfTheName) {
    HorseFolder set(HorsesNamed({"SILVER DAWN", "SILVER DAWN II"}));
    // A shorter name matches a name that begins with it; one longer than the stored 24
    // characters sorts above them and is never found.
    EXPECT_GT(set.Find("SILVER"), 0);
    EXPECT_LT(set.Find(Fit24("SILVER DAWN") + "X"), 0);
    // The search upper-cases the name itself.
    EXPECT_EQ(set.Find(Fit24("silver dawn")), 1);
}

TEST(FindHorseTest, HeaderCountsPastTheFileFailAsReadBeyondEnd) {
    ScratchFolder folder;
    testing::WriteHorses(folder.path(), HorsesNamed({"ALPHA", "BRAVO"}));
    for (const std::uint32_t n1 : {5u, 0xFFFFFFFFu}) {
        auto idx = testing::TwoRunHeader(32, n1, 0);
        testing::Append(idx, testing::HorseRecord(HorsesNamed({"ALPHA"})[0]));
        testing::WriteBytes((folder / "HORSE.IDX"), idx);
        Horses horses;
        horses.OpenHorseFiles(folder.path());
        try {
            horses.FindHorse(Fit24("BRAVO"));
            FAIL() << n1;
        } catch (const IoError& error) {
            EXPECT_EQ(error.code(), 100) << n1;
        }
    }
}

class LookupHorseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<Horse> first = HorsesNamed(
            {"AMBER O'NEIL", "MR. BIG", "SILVER DAWN", "SILVER DAWN-ROSE", "THIRTY CHARACTERS NA"});
        for (auto& h : first) {
            h.latest = {0x3E, 0x80, 0x15, 0x41};
            h.trainerWord = 0x8123;
            h.byte26 = 0xA6;
            h.byte27 = 0xA7;
            h.byte31 = 0x80 | 34;
        }
        // 24 characters of a 30-character typed name.
        first[4].name = Fit24("THIRTY CHARACTERS NAME OF");
        testing::WriteHorses(folder.path(), first);
        horses.OpenHorseFiles(folder.path());
    }
    ReportRun Lookup(const std::string& typed) {
        ReportRun run;
        run.HorseSummary.fill(0xAA);
        run.CurrentName = typed;
        LookupHorse(horses, run);
        return run;
    }
    ScratchFolder folder;
    Horses horses;
};

TEST_F(LookupHorseTest, FoundHorseFillsTheSummary) {
    // The search compares upper case; the name itself is only fitted (the name box has
    // upper-cased it before the run in the viewer).
    const ReportRun run = Lookup("Silver Dawn");
    EXPECT_EQ(run.CurrentName, Fit24("Silver Dawn"));
    EXPECT_EQ(run.LookupResult, 3);
    const HorseSummaryRecord expected = {'S',  'i',  'l',  'v',  'e',  'r',  ' ',  'D',
                                         'a',  'w',  'n',  ' ',  ' ',  ' ',  ' ',  ' ',
                                         ' ',  ' ',  ' ',  ' ',  0x3E, 0x80, 0x15, 0x41,
                                         0x23, 0x81, 0xA6, 0xA7, 0xAA, 0xAA, 0xAA, 0x80 | 34};
    EXPECT_EQ(run.HorseSummary, expected);
}

TEST_F(LookupHorseTest, TypedNameIsCutTo24) {
    const ReportRun run = Lookup("THIRTY CHARACTERS NAME OF HORS");
    EXPECT_EQ(run.CurrentName, "THIRTY CHARACTERS NAME O");
    EXPECT_EQ(run.LookupResult, 5);
}

TEST_F(LookupHorseTest, MissWritesOnlyTheName) {
    struct Case {
        const char* typed;
        std::int32_t stop;  // the result is minus this
    };
    const Case cases[] = {
        {"", 1},        // only blanks
        {"MR,BIG", 1},  // a comma sorts below the full stop of MR. BIG
        {"SILVER DAWN\xC9", 5},
        {"ZEBRA", 5},  // after every name of the first run
    };
    for (const Case& c : cases) {
        const ReportRun run = Lookup(c.typed);
        EXPECT_EQ(run.LookupResult, -c.stop) << c.typed;
        const std::string name = Fit24(c.typed).substr(0, 20);
        for (std::size_t i = 0; i < 32; ++i) {
            const std::uint8_t want = i < 20 ? static_cast<std::uint8_t>(name[i]) : 0xAA;
            EXPECT_EQ(run.HorseSummary[i], want) << c.typed << " byte " << i;
        }
    }
}

}  // namespace
}  // namespace stalvo

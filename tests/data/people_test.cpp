// Jockey and trainer names by code.
#include "data/people.h"

#include <gtest/gtest.h>

#include <functional>

#include "common/io_error.h"
#include "data_fixture.h"

namespace stalvo {
namespace {

using test::ScratchFolder;

const std::string kNoName(48, '\x7F');

std::string Named(const std::string& decoded32) {
    std::string text = decoded32;
    text.resize(32, ' ');
    return text + std::string(16, '\0');
}

class PeopleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Map: code 1 → record 2, code 2 → 0 (no name), code 3 → record 1, code 4 → record 9
        // (past the index), code 5 → record 3.
        const std::vector<std::string> names = {"ABC", "O'BRIEN-SMITH J.",
                                                std::string(40, 'Q').replace(32, 8, "RSTUVWXY")};
        const std::vector<std::uint16_t> map = {0, 2, 0, 1, 9, 3};
        testing::WritePeople(folder.path(), "jockey", names, map);
        testing::WritePeople(folder.path(), "trainer", names, map);
        jockeys.OpenJockeyFiles(folder.path());
        trainers.OpenTrainerFiles(folder.path());
        jockeys.files().mapFile().SetReadLog(&jockeyMapLog);
        jockeys.files().indexFile().SetReadLog(&jockeyIndexLog);
        trainers.files().mapFile().SetReadLog(&trainerMapLog);
    }
    ScratchFolder folder;
    Jockeys jockeys;
    Trainers trainers;
    std::vector<std::int64_t> jockeyMapLog, jockeyIndexLog, trainerMapLog;
};

TEST_F(PeopleTest, CodesAreMaskedToTheirWidth) {
    struct Case {
        std::uint16_t code;
        std::vector<std::int64_t> mapReads;
        std::string text;
    };
    const Case jockeyCases[] = {
        {0, {}, kNoName},
        {0x4000, {}, kNoName},  // only bits above the low 14
        {16385, {1}, Named("O'BRIEN-SMITH J.")},
        {0xC003, {3}, Named("ABC")},
        {2, {2}, kNoName},  // the map record holds 0
    };
    for (const Case& c : jockeyCases) {
        jockeyMapLog.clear();
        EXPECT_EQ(jockeys.JockeyText(c.code), c.text) << c.code;
        EXPECT_EQ(jockeyMapLog, c.mapReads) << c.code;
    }
    const Case trainerCases[] = {
        {0, {}, kNoName},
        {0x8000, {}, kNoName},
        {32769, {1}, Named("O'BRIEN-SMITH J.")},
        {0x4003, {}, ""},  // bit 14 belongs to a trainer code: record 16,387 is past the map
    };
    for (const Case& c : trainerCases) {
        trainerMapLog.clear();
        if (c.text.empty()) {
            EXPECT_THROW(trainers.TrainerText(c.code), IoError);
            EXPECT_EQ(trainerMapLog, (std::vector<std::int64_t>{0x4003}));
            continue;
        }
        EXPECT_EQ(trainers.TrainerText(c.code), c.text) << c.code;
        EXPECT_EQ(trainerMapLog, c.mapReads) << c.code;
    }
}

TEST_F(PeopleTest, NoNameReadsNoIndexRecord) {
    EXPECT_EQ(jockeys.JockeyText(0), kNoName);
    EXPECT_EQ(jockeys.JockeyText(2), kNoName);
    EXPECT_TRUE(jockeyIndexLog.empty());
}

TEST_F(PeopleTest, NamesDecodeTheirFirst32Characters) {
    EXPECT_EQ(jockeys.JockeyName(1), "ABC" + std::string(29, ' ') + std::string(16, '\0'));
    EXPECT_EQ(jockeys.JockeyName(3), Named(std::string(32, 'Q')));
    EXPECT_EQ(trainers.TrainerText(5), Named(std::string(32, 'Q')));
    EXPECT_EQ(jockeys.JockeyName(1).size(), 48u);
}

TEST_F(PeopleTest, PastTheEndIsReadBeyondEnd) {
    const auto codeOf = [](const std::function<void()>& call) {
        try {
            call();
        } catch (const IoError& error) {
            return error.code();
        }
        return 0;
    };
    EXPECT_EQ(codeOf([&] { jockeys.JockeyText(6); }), 100);  // past jockey.MAP
    EXPECT_EQ(codeOf([&] { jockeys.JockeyText(4); }), 100);  // map value past jockey.IDX
    EXPECT_EQ(codeOf([&] { trainers.TrainerName(4); }), 100);
}

// Decoded names are kept by index record, so a name read again must still be the record's own:
// records that share a place among the kept names, and a record written over with another name.
TEST(PeopleNamesTest, ANameReadAgainIsWhatItsRecordHoldsNow) {
    ScratchFolder folder;
    const auto letters = [](std::size_t n) {
        std::string text;
        for (; n > 0; n /= 26) {
            text += static_cast<char>('A' + n % 26);
        }
        return "RIDER " + text;
    };
    std::vector<std::string> names;
    for (std::size_t n = 1; n <= 1030; ++n) {
        names.push_back(letters(n));
    }
    const std::vector<std::uint16_t> map = {0, 1};
    testing::WritePeople(folder.path(), "jockey", names, map);
    Jockeys jockeys;
    jockeys.OpenJockeyFiles(folder.path());
    // 1 and 1025, 2 and 1026 are 1,024 records apart.
    for (int round = 0; round < 2; ++round) {
        for (const std::uint16_t n : {1, 1025, 2, 1026, 1, 1030, 6}) {
            EXPECT_EQ(jockeys.JockeyName(n), Named(letters(n))) << n << " round " << round;
        }
    }
    names[0] = "RIDER ZZ";          // the same length, other letters
    names[1024] = "RIDER AB LONG";  // longer
    testing::WritePeople(folder.path(), "jockey", names, map);
    EXPECT_EQ(jockeys.JockeyName(1), Named("RIDER ZZ"));
    EXPECT_EQ(jockeys.JockeyName(1025), Named("RIDER AB LONG"));
    EXPECT_EQ(jockeys.JockeyName(2), Named(letters(2)));
}

}  // namespace
}  // namespace stalvo

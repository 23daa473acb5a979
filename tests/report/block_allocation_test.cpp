// The block written with the names of the jockey and trainer files allocates nothing, and gives
// the same bytes as the block written through the string forms of the names.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"
#include "common/text_out.h"
#include "data/people.h"
#include "report/block.h"
#include "report/short_text.h"
#include "tests/data/data_fixture.h"
#include "tests/report/block_fixture.h"
#include "tests/support/alloc_count.h"

namespace stalvo {
namespace {

// Report text in a fixed array, so that the output itself allocates nothing.
class FixedOut final : public TextOut {
  public:
    // The room left is checked before anything is copied, so text that does not fit throws and
    // leaves the earlier bytes as they were. The subtraction cannot wrap, because size_ never
    // passes 8192.
    void Write(std::string_view bytes) override {
        if (bytes.size() > bytes_.size() - size_) {
            throw std::length_error("fixed output full");
        }
        for (char c : bytes) {
            bytes_[size_++] = c;
        }
    }
    std::string_view text() const { return {bytes_.data(), size_}; }

  private:
    std::array<char, 8192> bytes_{};
    std::size_t size_ = 0;
};

class BlockAllocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Codes 1 and 2 have names; code 3 maps to 0 and prints as 0x7F.
        const std::vector<std::string> names = {"JOCKEY ONE", "O'BRIEN-SMITH J.",
                                                "A NAME OF THIRTY TWO CHARACTERS X"};
        // The index is a person's code and the value counts the names from 1, so code 4 gives 3,
        // the third name.
        const std::vector<std::uint16_t> map = {0, 1, 2, 0, 3};
        stalvo::testing::WritePeople(folder.path(), "jockey", names, map);
        stalvo::testing::WritePeople(folder.path(), "trainer", names, map);
        jockeys.OpenJockeyFiles(folder.path());
        trainers.OpenTrainerFiles(folder.path());

        // Seven races, newest first, with trainer changes and layoffs between them.
        const DayNumber newest = DateToDayNumber(2005, 6, 1);
        std::vector<stalvo::testing::RaceSpec> races;
        DayNumber day = newest;
        for (std::uint16_t k = 0; k < 7; ++k) {
            // Gaps alternate between 21 and 75 days, so the races fall 0, 21, 96, 117, 192, 213
            // and 288 days before the newest. The shorter gap is under the 30 days that bring a
            // first layoff line, the longer one is over.
            const auto gap = static_cast<DayNumber>(k % 2 == 0 ? 21 : 75);
            stalvo::testing::RaceSpec race;
            race.day = day;
            // This must name the day of the next race in the list, so it uses the same gap as the
            // step at the end of the loop. The seventh race has no earlier start.
            race.previousDay = k == 6 ? 0xFFFF : static_cast<std::uint16_t>(day - gap);
            // The codes run 1, 2, 3, 4, 1, 2, 3, so the code without a name reaches the jockey
            // column too.
            race.jockey = static_cast<std::uint16_t>(1 + k % 4);
            // Integer division gives 1, 1, 2, 2, 3, 3, 4, a new trainer after every second race.
            // The horse's own trainer, 4, differs from the newest race's.
            race.trainer = static_cast<std::uint16_t>(1 + k / 2);
            race.entry = 1 + k;
            race.margin = static_cast<std::uint8_t>(9 * k);
            race.distance = static_cast<std::uint16_t>(1210 + 110 * k);
            race.course = static_cast<std::uint8_t>(k);
            races.push_back(race);
            day = static_cast<DayNumber>(day - gap);
        }
        stalvo::testing::HorseSpec horse;
        horse.latestDay = newest;
        horse.trainer = 4;
        table = stalvo::testing::MakeTable(horse, races);
        today = static_cast<DayNumber>(newest + 40);
    }

    // Declared first, so it is destroyed last, after the two objects opened from its files.
    stalvo::test::ScratchFolder folder;
    Jockeys jockeys;
    Trainers trainers;
    RaceTable table;
    DayNumber today = 0;
};

TEST_F(BlockAllocationTest, FileNamesWriteTheBlockWithoutAllocating) {
    FilePersonNames names(jockeys, trainers);
    FixedOut out;
    // Counting starts after the names and the output are built, so only the writing of the block
    // is measured.
    const testing_support::AllocationScope scope;
    WritePastPerformanceBlock(table, RaceLimit, {today, 2005, names, out});
    // The count is taken before the check below, whose own work could allocate while the scope is
    // still open.
    const auto allocations = scope.count();
    EXPECT_EQ(allocations, 0u);

    // The same block through the string forms of the same files.
    FunctionPersonNames strings([this](std::uint16_t c) { return jockeys.JockeyText(c); },
                                [this](std::uint16_t c) { return trainers.TrainerText(c); });
    StringOut expected;
    WritePastPerformanceBlock(table, RaceLimit, {today, 2005, strings, expected});
    EXPECT_EQ(out.text(), expected.text());
    // Two equal outputs could both lack a name, so the expected texts are also looked for
    // directly, the 0x7F filler of code 3 among them.
    const std::string shown[] = {"jockey one    ", "o'brien-smith ", "a name of thirt",
                                 std::string(14, '\x7F')};
    for (const std::string& text : shown) {
        EXPECT_NE(out.text().find(text), std::string_view::npos) << text;
    }
}

TEST_F(BlockAllocationTest, BufferFormsMatchTheStringForms) {
    FilePersonNames names(jockeys, trainers);
    for (std::uint16_t code : {0, 1, 2, 3, 4, 0x8001}) {
        PersonTextBuffer buffer;
        EXPECT_EQ(names.JockeyTextInto(code, buffer), jockeys.JockeyText(code)) << code;
        EXPECT_EQ(names.TrainerTextInto(code, buffer), trainers.TrainerText(code)) << code;
    }
    // Names from functions may be of any length: the buffer keeps the first 48 bytes.
    for (const std::string& text :
         {std::string(), std::string("Ab"), std::string(48, 'X'), std::string(60, 'Y')}) {
        FunctionPersonNames given([&text](std::uint16_t) { return text; },
                                  [&text](std::uint16_t) { return text; });
        PersonTextBuffer buffer;
        // A text shorter than 48 bytes comes back whole and an empty one stays empty, since substr
        // stops at the end. The 60 letters lose their last 12.
        EXPECT_EQ(given.JockeyTextInto(1, buffer), std::string_view(text).substr(0, 48));
        EXPECT_EQ(given.TrainerTextInto(1, buffer), std::string_view(text).substr(0, 48));
    }
}

TEST(ShortTextTest, KeepsTheFirst255BytesAndTellsOfTheCut) {
    ShortText text;
    text.AppendRepeat(250, 'a');
    EXPECT_FALSE(text.cut());
    // Five bytes of room are left for seven, so "bcdef" is kept and "gh" dropped. From position
    // 248 the text then reads two of the a's and those five.
    text.Append("bcdefgh");
    EXPECT_EQ(text.size(), 255u);
    EXPECT_TRUE(text.cut());
    EXPECT_EQ(text.view().substr(248), "aabcdef");
    // A full text has positions 0 to 254, so 255 is the first one outside it.
    EXPECT_THROW(text.Set(255, 'x'), std::out_of_range);
    EXPECT_THROW(ShortText().At(0), std::out_of_range);
    text.Clear();
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(text.cut());
}

}  // namespace
}  // namespace stalvo

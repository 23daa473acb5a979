// The block fuzzer's oracle: it accepts every block the formatter writes from real data and
// from out-of-range values, and it rejects blocks that break a rule of the block's shape.
#include "fuzz/block_invariants.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "common/bytes.h"
#include "common/day_number.h"
#include "common/text_out.h"
#include "data/chart_record.h"
#include "data/data_set.h"
#include "data/lookup.h"
#include "report/block.h"
#include "tests/support/scratch_folder.h"
#include "tools/datatool/writer.h"

namespace stalvo {
namespace {

using fuzz::CheckBlock;
using fuzz::ExpectBlock;

std::string FixturePath() {
    return std::string(STALVO_SOURCE_DIR) + "/tests/reliability/fixtures/faults.json";
}

// Gives a name of 48 bytes: the text padded with blanks to 32, then 16 zero bytes. Code 7 becomes
// "person 7", 24 blanks and the zeros. Code 0 has no name of its own and takes the text for an
// unknown person.
std::string Person(std::uint16_t code) {
    if (code == 0) {
        return UnknownPersonText();
    }
    std::string text = "person " + std::to_string(code);
    text.resize(32, ' ');
    return text + std::string(16, '\0');
}

// Formats the table into memory, with the same made-up names for jockeys and trainers. The year
// comes from `today`, so the year handed to ExpectBlock must belong to the same day or the two
// will disagree.
std::string Write(const RaceTable& table, DayNumber today) {
    FunctionPersonNames names(Person, Person);
    StringOut out;
    WritePastPerformanceBlock(table, RaceLimit,
                              BlockContext{today, DayNumberToDate(today).year, names, out});
    return out.text();
}

// Fills slot 0, which belongs to the horse and not to a race. The numbers differ in byte order:
// the day at 20 is big-endian, the trainer at 24 little-endian.
void PutHorse(RaceTable& table, DayNumber latest, std::uint16_t trainer, std::uint8_t horseByte) {
    RaceEntry& slot = table.Slot(0);
    const std::string name = "TEST HORSE          ";
    for (std::size_t i = 0; i < 20; ++i) {
        slot[i] = static_cast<std::uint8_t>(name[i]);
    }
    PutBigEndian16(slot, 20, latest);
    PutLittleEndian16(slot, 24, trainer);
    PutByte(slot, 31, horseByte);
    // Copies the first half of the slot over the second, so it has to come last: a field written
    // after it would differ between the halves.
    CopyBytes(slot, 0, slot, kEntryHalf, kEntryHalf);
}

// Race k (from 1) on `day`, its previous start `gap` days earlier (0: none).
void PutRace(RaceTable& table, std::size_t k, DayNumber day, unsigned gap, std::uint16_t distance,
             std::uint16_t trainer) {
    RaceEntry& slot = table.Slot(k);
    // The two keys differ in the entry alone: entry 0 names the race itself, entry 2 the horse's
    // start in it. Race number k keeps the keys of the slots apart.
    const ChartKey key = MakeChartKey(day, 5, static_cast<unsigned>(k), 0);
    CopyBytes(key, 0, slot, 0, 4);
    PutLittleEndian16(slot, 4, distance);
    const ChartKey start = MakeChartKey(day, 5, static_cast<unsigned>(k), 2);
    CopyBytes(start, 0, slot, 32, 4);
    // 0xFFFF stands for no previous start, since a gap of 0 would otherwise name the race's own
    // day.
    PutBigEndian16(slot, 36, gap == 0 ? 0xFFFF : static_cast<std::uint16_t>(day - gap));
    PutLittleEndian16(slot, 44, trainer);
    PutLittleEndian16(slot, 46, 1);
}

// Seven races 40 days apart, a new trainer every other race.
RaceTable SevenRaces(std::uint16_t distance = 1320) {
    RaceTable table;
    const DayNumber latest = 16000;
    PutHorse(table, latest, 1, 34);
    // Counts from 1 because slot 0 holds the horse. The days run backwards from 16000 to 15760,
    // and as the gap equals the spacing, each race's previous start falls on the day of the next
    // slot. 1 + k / 2 gives the trainers 1, 2, 2, 3, 3, 4, 4, so the trainer changes at races 2, 4
    // and 6.
    for (std::size_t k = 1; k <= 7; ++k) {
        const auto day = static_cast<DayNumber>(latest - 40 * (k - 1));
        PutRace(table, k, day, 40, distance, static_cast<std::uint16_t>(1 + k / 2));
    }
    return table;
}

TEST(BlockInvariants, AcceptsTheBlocksOfEveryHorseOfARealDataSet) {
    test::ScratchFolder folder("stalvo-reliability");
    datatool::BuildDataSetFromFile(FixturePath(), folder.path());
    auto set = std::make_unique<DataSet>();
    set->OpenAll(folder.path());
    const DayNumber today = DateToDayNumber(2018, 10, 20);
    int blocks = 0;
    for (const char* name : {"SILVER DAWN", "MIDNIGHT RUN", "OLD TIMER", "BLUE NOTE", "RESTLESS"}) {
        // A fresh run for each horse, so that no race gathered for one is left in the table of the
        // next.
        ReportRun run;
        run.CurrentName = name;
        run.StartDay = set->charts.firstChartDay();
        LookupHorse(set->horses, run);
        // The test stops here if the name is not found, because the steps below need the horse
        // that the lookup leaves in `run`.
        ASSERT_GT(run.LookupResult, 0) << name;
        GatherRaces(set->charts, run, RaceLimit);
        FilePersonNames names(set->jockeys, set->trainers);
        StringOut out;
        WritePastPerformanceBlock(run.Table, RaceLimit, BlockContext{today, 2018, names, out});
        // An empty answer means no complaint. The block is checked twice: against what its table
        // calls for, and then without a table, by the rules that hold for any block.
        EXPECT_EQ(CheckBlock(out.text(), ExpectBlock(run.Table, RaceLimit, 2018)), "") << name;
        EXPECT_EQ(CheckBlock(out.text(), std::nullopt), "") << name;
        ++blocks;
    }
    EXPECT_EQ(blocks, 5);
}

// Numbers wider than their fields push the box right by the extra columns; the oracle must
// expect exactly that shift and no other.
TEST(BlockInvariants, FollowsNumbersThatNeedMoreThanTheirWidth) {
    struct Case {
        const char* what;
        DayNumber today;
        std::uint8_t horseByte;
        std::uint16_t distance;
    };
    // Distances are shown in furlongs of 220 yards with one decimal: 1320 gives 6.0 and 65535
    // gives 297.9. 21989 / 220 is 99.95, which rounds to 100.0, so the number gains a digit
    // through rounding alone. The last case joins a wide age with a wide distance, so that both
    // shifts meet in one block.
    const Case cases[] = {
        {"ordinary", 16100, 34, 1320},
        {"distance of 297.9 furlongs", 16100, 34, 65535},
        {"distance of 100.0 furlongs", 16100, 34, 21989},
        {"age below -99", 200, 127, 1320},
        {"age 173", 65000, 0, 1320},
        {"both", 200, 127 | 0x80, 65535},
    };
    for (const Case& c : cases) {
        RaceTable table = SevenRaces(c.distance);
        // Writes slot 0 again with the case's horse byte. The day and trainer are those SevenRaces
        // used, so the races still fit the horse.
        PutHorse(table, 16000, 1, c.horseByte);
        // Taken from the case's own day, as Write does: the cases lie many years apart, and a
        // fixed year would give the oracle a different age.
        const std::uint16_t year = DayNumberToDate(c.today).year;
        const std::string block = Write(table, c.today);
        EXPECT_EQ(CheckBlock(block, ExpectBlock(table, RaceLimit, year)), "") << c.what;
        EXPECT_EQ(CheckBlock(block, std::nullopt), "") << c.what;
    }
    // A block whose race lines are one column wider than the distances call for.
    RaceTable wide = SevenRaces(65535);
    RaceTable narrow = SevenRaces(1320);
    EXPECT_NE(CheckBlock(Write(wide, 16100), ExpectBlock(narrow, RaceLimit, 2017)), "");
}

// Rebuilds the block with line `index`, counted from 0, handed to `edit`. The other lines get
// their CR LF back, but the edited text goes in as returned, so `edit` supplies its own line end.
// That lets a case drop the line, turn it into several or end it with a bare LF. The block must
// end in CR LF, as the scan moves on from one line end to the next.
std::string ReplaceLine(const std::string& block, std::size_t index,
                        const std::function<std::string(const std::string&)>& edit) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t i = 0; at < block.size(); ++i) {
        const std::size_t end = block.find("\r\n", at);
        const std::string line = block.substr(at, end - at);
        out += i == index ? edit(line) : line + "\r\n";
        at = end + 2;
    }
    return out;
}

TEST(BlockInvariants, RejectsBrokenBlocks) {
    const RaceTable table = SevenRaces();
    const std::string good = Write(table, 16010);
    const auto expected = ExpectBlock(table, RaceLimit, 2017);
    // The unbroken block has to pass first, otherwise the rejections below would prove nothing
    // about the faults.
    ASSERT_EQ(CheckBlock(good, expected), "");
    // Line 2 is the header; the race lines of SevenRaces are each followed by a layoff line and
    // every other one preceded by a trainer line.
    const std::string layoff = good.substr(good.find("       +"), 60);
    struct Case {
        const char* what;
        std::string block;
    };
    // Each case breaks one thing in the good block, which opens with two empty lines: substr(2)
    // removes the first of them. For the missing closing line, rfind starts at size - 3, just
    // before the last CR LF, and so finds the end of the line before it. The moved header and the
    // overwritten box edge keep their line's length, so a check of lengths alone would miss them.
    const Case cases[] = {
        {"LF without CR", ReplaceLine(good, 3, [](const std::string& l) { return l + "\n"; })},
        {"no final line end", good.substr(0, good.size() - 2)},
        {"one empty line", good.substr(2)},
        {"no closing line", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2)},
        {"race line one column wide",
         ReplaceLine(good, 3, [](const std::string& l) { return " " + l + "\r\n"; })},
        {"race line cut to 79",
         ReplaceLine(good, 3, [](const std::string& l) { return l.substr(0, 79) + "\r\n"; })},
        {"header box moved",
         ReplaceLine(good, 2, [](const std::string& l) { return l.substr(1) + " \r\n"; })},
        {"layoff line dropped",
         ReplaceLine(good, 4, [](const std::string&) { return std::string(); })},
        {"layoff line added",
         ReplaceLine(good, 4, [&](const std::string& l) { return l + "\r\n" + layoff + "\r\n"; })},
        {"21 lines from the header on", ReplaceLine(good, 2,
                                                    [&](const std::string& l) {
                                                        std::string s = l + "\r\n";
                                                        // The header and 20 copies make 21 lines before the
                                                        // rest of the block even begins.
                                                        for (int i = 0; i < 20; ++i) {
                                                            s += layoff + "\r\n";
                                                        }
                                                        return s;
                                                    })},
        {"box edge overwritten", ReplaceLine(good, 3,
                                             [](std::string l) {
                                                 l[59] = ' ';
                                                 return l + "\r\n";
                                             })},
    };
    for (const Case& c : cases) {
        // Asks for some complaint, not for a certain one, so the wording of the oracle may change
        // freely.
        EXPECT_NE(CheckBlock(c.block, expected), "") << c.what;
    }
    // A trainer line that the table does not call for, or one that is missing.
    RaceTable sameTrainer = SevenRaces();
    // Overwrites the trainer field that PutRace filled, leaving one trainer throughout. The two
    // checks below then cross the tables: first a block with trainer lines nobody expects, then
    // one without the lines that are expected.
    for (std::size_t k = 1; k <= 7; ++k) {
        PutLittleEndian16(sameTrainer.Slot(k), 44, 1);
    }
    EXPECT_NE(CheckBlock(good, ExpectBlock(sameTrainer, RaceLimit, 2017)), "");
    EXPECT_NE(CheckBlock(Write(sameTrainer, 16010), expected), "");
}

}  // namespace
}  // namespace stalvo

/*
 * Makes the chart of one race in two steps: ChartFactsOfStart reads the race, its closing record
 * and its entries from the chart file, and ChartTextOf lays those facts out as lines. ChartOfStart
 * runs both for a start of a shown block. Horse names are settled in the first step through the
 * race map, while jockeys and trainers are looked up by code in the second, so both steps need the
 * data set. The runners keep the order of the entry records throughout, and a runner's place is
 * its position in that order.
 */
#include "viewer/lines/chart_text.h"

#include <algorithm>

#include "data/chart_record.h"
#include "data/horse_record.h"
#include "data/names.h"
#include "report/block.h"
#include "report/date_text.h"
#include "report/figures.h"
#include "report/text_forms.h"
#include "report/tracks.h"
#include "viewer/lines/lines_text.h"
#include "viewer/lines/person_text.h"

namespace stalvo::viewer {

namespace {

// The widths add up to a full line: 5 for the place and a blank, 24 + 2 for the horse, 18 + 1 and
// 19 + 1 for the people, 6 for the margin, a blank and 3 for the figure make 80. Widening one
// means narrowing another.
constexpr std::size_t kNameColumns = 24;
// The room the 80 columns leave the people's names once the horse, the margin and the figure
// have theirs.
constexpr std::size_t kChartJockeyColumns = 18;
constexpr std::size_t kChartTrainerColumns = 19;
constexpr std::size_t kFigureColumns = 3;

std::string RightAligned(const std::string& text, std::size_t width) {
    // Text as wide as the column or wider comes back uncut; the test also keeps the unsigned
    // subtraction from wrapping.
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The place in the field the line stands for (the block shows "-" for a 31st, which the chart
// lists in order like any other).
std::string FinishText(unsigned k) {
    return IntegerText(k, 3) + (k == 1 ? "+" : "-");
}

// Lengths and quarters as the block writes them; "-" for none.
std::string MarginText(std::uint8_t margin) {
    // The byte counts quarter lengths: 9 gives "2.1", two lengths and a quarter. 240, or "60.0",
    // is the largest margin written; anything above stands for none.
    if (margin > 240) {
        return "-";
    }
    return IntegerText(margin / 4) + "." + IntegerText(margin % 4);
}

// The figure with the block's marks before it ("-" turf, "." a wet track); "-" for none.
std::string FigureText(const RaceEntry& entry) {
    if (!RaceHasFigure(entry)) {
        return "-";
    }
    const std::uint8_t course = Byte(entry, kCourseOffset);
    std::string mark;
    // Turf is tested first, so a turf race on wet ground gets "-" and not ".". One mark at most
    // keeps the text within kFigureColumns.
    if (TurfFlag(course) != 0) {
        mark = "-";
    } else if (ConditionIndex(course) == 2 || ConditionIndex(course) == 3) {
        mark = ".";
    }
    return mark + TwoDigitText(RaceFigure(entry));
}

std::string HorseNameAt(Horses& horses, std::uint32_t position) {
    HorseRecord record{};
    horses.ReadHorseRecord(position, record);
    std::string name;
    for (std::size_t j = 0; j < kHorseNameLength; ++j) {
        name += DecodePackedCode(PackedCodeAt(record, j));
    }
    // For a name of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the result is
    // an empty string.
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

// The three lines above the field: heads, values and a blank. The class comes from the closing
// record, the rest of the race's values from the race record.
std::vector<std::string> RaceHeader(const ChartRecord& race, const ChartRecord& closing,
                                    unsigned runners) {
    const std::uint8_t course = Byte(race, kCourseOffset);
    std::string line =
        ShortDateText(KeyDay(race)) + "  " + IntegerText(KeyRace(race), 3) + "  " +
        TrackCode(KeyTrack(race)) + "  " + ConditionWord(TurfFlag(course), ConditionIndex(course)) +
        "  " + FurlongText(Distance(race)) + "    " + SurfaceMark(course) + "     " +
        ClassCode(Byte(closing, kClassByteOffset), LittleEndian16(closing, kClassAmountOffset)) +
        "  " + IntegerText(runners, 7);
    return {"DATE    RACE  TRK  GOING FURL  COURSE  CLASS RUNNERS", line, ""};
}

// Uses the same widths as the runner lines in ChartTextOf, so heads and values stay in line when a
// width changes.
std::string RunnerHeader() {
    return PaddedText("FIN  HORSE", 5 + kNameColumns + 2) +
           PaddedText("JOCKEY", kChartJockeyColumns + 1) +
           PaddedText("TRAINER", kChartTrainerColumns + 1) + "MARGIN FIG";
}

}  // namespace

ChartFacts ChartFactsOfStart(DataSet& data, const RaceMap& map, const RaceEntry& start) {
    ChartFacts facts;
    const std::int32_t found = data.charts.FindRace(Bytes(start).first(kChartKeySize), facts.race);
    // A negative position means no such race; found stays false and the other facts are not to be
    // used.
    if (found < 0) {
        return facts;
    }
    facts.found = true;
    const auto r = static_cast<std::uint32_t>(found);
    // The closing record follows the entries the race record counts, as the block reads it;
    // the field is at most the entries a key can number (a damaged count would otherwise make
    // the races after it runners of this one).
    const unsigned count = Byte(facts.race, kEntryCountOffset);
    // With the race at record 100 and a count of 8, the entries are 101 to 108 and the closing
    // record is 109. The full count is used here, and the limited n below for the entries alone.
    data.charts.ReadChartRecord(std::int64_t{r} + count + 1, facts.closing);
    const unsigned n = std::min(count, kMostEntries);

    // All entries are read before a runner is built, because the winner's margin is taken from the
    // second entry. A runner alone in its race keeps the margin of its own record.
    std::vector<ChartRecord> entries(n);
    for (unsigned k = 1; k <= n; ++k) {
        data.charts.ReadChartRecord(std::int64_t{r} + k, entries[k - 1]);
    }
    const std::uint32_t raceKey = ChartKeyValue(facts.race);
    for (unsigned k = 1; k <= n; ++k) {
        const ChartRecord& entry = entries[k - 1];
        ChartRunnerFacts runner;
        // The order of the first two copies matters: the closing record's bytes 8 to 15 replace
        // those the race record has just put there. The entry record then fills the second half,
        // from kEntryHalf on.
        CopyBytes(facts.race, 0, runner.entry, 0, kChartRecordSize);
        CopyBytes(facts.closing, 8, runner.entry, 8, 8);
        CopyBytes(entry, 0, runner.entry, kEntryHalf, kChartRecordSize);
        // The winner's line shows its margin over the second, as in the block.
        runner.margin = Byte(k == 1 && n > 1 ? entries[1] : entry, kMarginOffset);
        // A race the map ties to no horse at place k leaves horseName empty, which is how the text
        // and the field know a runner is not on file.
        if (const std::uint32_t horse = map.HorseOf(raceKey, r, k); horse != RaceMap::kNoHorse) {
            runner.horseName = HorseNameAt(data.horses, horse);
        }
        facts.runners.push_back(std::move(runner));
    }
    return facts;
}

// With a single start, only "(THE NEWEST)" is added, since the oldest is marked from start 2 on.
std::string ChartTitle(const ShownRaces& shown, std::size_t start) {
    return "START " + std::to_string(start) + " OF " + std::to_string(shown.count) + " OF " +
           shown.horseName + (start == 1 ? " (THE NEWEST)" : "") +
           (start == shown.count && start > 1 ? " (THE OLDEST)" : "");
}

ChartText ChartTextOf(DataSet& data, const ChartFacts& facts, std::string_view title) {
    ChartText chart;
    chart.lines = {std::string(title), ""};
    if (!facts.found) {
        // Here the chart has three lines, no runners, and firstRunnerLine still 0.
        chart.lines.push_back("This race is no longer in the charts: the data set has changed.");
        return chart;
    }
    const auto n = static_cast<unsigned>(facts.runners.size());
    for (std::string& line : RaceHeader(facts.race, facts.closing, n)) {
        chart.lines.push_back(std::move(line));
    }
    chart.lines.push_back(RunnerHeader());
    // Taken after the heads are in place: title, blank, three race lines and the runner heads make
    // it 6.
    chart.firstRunnerLine = chart.lines.size();
    for (std::size_t i = 0; i < facts.runners.size(); ++i) {
        const ChartRunnerFacts& runnerFacts = facts.runners[i];
        const RaceEntry& joined = runnerFacts.entry;
        const auto k = static_cast<unsigned>(i + 1);
        // The runner keeps the empty name, while the line shows kNotOnFile, so a caller can tell a
        // missing horse from a name.
        ChartRunner runner{runnerFacts.horseName};
        const std::string name =
            runner.horseName.empty() ? std::string(kNotOnFile) : runner.horseName;
        std::string line = FinishText(k) + " " + PaddedText(name, kNameColumns + 2);
        line += PaddedText(
            PersonColumns(data.jockeys.files(), RunnerJockeyCode(joined), kChartJockeyColumns),
            kChartJockeyColumns + 1);
        line += PaddedText(
            PersonColumns(data.trainers.files(), RunnerTrainerCode(joined), kChartTrainerColumns),
            kChartTrainerColumns + 1);
        line += RightAligned(MarginText(runnerFacts.margin), 6) + " " +
                RightAligned(FigureText(joined), kFigureColumns);
        // One line and one runner are added together; this keeps runner i on line firstRunnerLine
        // + i.
        chart.lines.push_back(line);
        chart.runners.push_back(std::move(runner));
    }
    return chart;
}

// Slot 0 of the table holds the horse's summary, so `start` must be at least 1.
ChartText ChartOfStart(DataSet& data, const RaceMap& map, const ShownRaces& shown,
                       std::size_t start) {
    return ChartTextOf(data, ChartFactsOfStart(data, map, shown.table.Slot(start)),
                       ChartTitle(shown, start));
}

std::uint16_t RunnerJockeyCode(const RaceEntry& entry) {
    // The mask drops the top two bits of the word: 0xC005 gives code 5.
    return static_cast<std::uint16_t>(LittleEndian16(entry, kEntryHalf + kJockeyWordOffset) &
                                      0x3FFF);
}

std::uint16_t RunnerTrainerCode(const RaceEntry& entry) {
    // One bit more than the jockey's code: 0xC005 gives 0x4005 here.
    return static_cast<std::uint16_t>(LittleEndian16(entry, kEntryHalf + kTrainerWordOffset) &
                                      0x7FFF);
}

}  // namespace stalvo::viewer

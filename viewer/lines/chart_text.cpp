#include "viewer/lines/chart_text.h"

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

constexpr std::size_t kNameColumns = 24;

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

std::string FinishText(unsigned k) {
    if (k == 0 || k == 31) {
        return "   -";
    }
    return IntegerText(k, 3) + (k == 1 ? "+" : "-");
}

// Lengths and quarters as the block writes them; "-" for none.
std::string MarginText(std::uint8_t margin) {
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
    return name.substr(0, name.find_last_not_of(' ') + 1);
}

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

std::string RunnerHeader() {
    return PaddedText("FIN  HORSE", 5 + kNameColumns + 2) +
           PaddedText("JOCKEY", kJockeyColumns + 2) + PaddedText("TRAINER", kTrainerColumns + 2) +
           "MARGIN  FIGURE";
}

}  // namespace

ChartText ChartOfStart(DataSet& data, const RaceMap& map, const RaceEntry& start) {
    ChartText chart;
    ChartRecord race{};
    const std::int32_t found = data.charts.FindRace(Bytes(start).first(kChartKeySize), race);
    if (found < 0) {
        chart.lines = {"This race is no longer in the charts: the data set has changed."};
        return chart;
    }
    const auto r = static_cast<std::uint32_t>(found);
    const unsigned n = Byte(race, kEntryCountOffset);
    ChartRecord closing{};
    data.charts.ReadChartRecord(std::int64_t{r} + n + 1, closing);
    chart.lines = RaceHeader(race, closing, n);
    chart.lines.push_back(RunnerHeader());
    chart.firstRunnerLine = chart.lines.size();

    std::vector<ChartRecord> entries(n);
    for (unsigned k = 1; k <= n; ++k) {
        data.charts.ReadChartRecord(std::int64_t{r} + k, entries[k - 1]);
    }
    const std::uint32_t raceKey = ChartKeyValue(race);
    for (unsigned k = 1; k <= n; ++k) {
        const ChartRecord& entry = entries[k - 1];
        RaceEntry joined{};
        CopyBytes(race, 0, joined, 0, kChartRecordSize);
        CopyBytes(closing, 8, joined, 8, 8);
        CopyBytes(entry, 0, joined, kEntryHalf, kChartRecordSize);
        // The winner's line shows its margin over the second, as in the block.
        const std::uint8_t margin = Byte(k == 1 && n > 1 ? entries[1] : entry, kMarginOffset);

        ChartRunner runner;
        if (const std::uint32_t horse = map.HorseOf(raceKey, r, k); horse != RaceMap::kNoHorse) {
            runner.horseName = HorseNameAt(data.horses, horse);
        }
        const std::string name =
            runner.horseName.empty() ? std::string(kNotOnFile) : runner.horseName;
        std::string line = FinishText(k) + " " + PaddedText(name, kNameColumns + 2);
        line += PaddedText(PersonColumns(data.jockeys.files(),
                                         LittleEndian16(entry, kJockeyWordOffset), kJockeyColumns),
                           kJockeyColumns + 2);
        line +=
            PaddedText(PersonColumns(data.trainers.files(),
                                     LittleEndian16(entry, kTrainerWordOffset), kTrainerColumns),
                       kTrainerColumns + 2);
        line += RightAligned(MarginText(margin), 6) + "  " + RightAligned(FigureText(joined), 6);
        chart.lines.push_back(line);
        chart.runners.push_back(std::move(runner));
    }
    return chart;
}

}  // namespace stalvo::viewer

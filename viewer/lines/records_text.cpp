/*
 * Turns a horse's race table into a fixed-width text of its people's results. RecordsPeople reads
 * the codes out of the table's raw slots and fixes the order; RecordsLines walks that list, takes
 * each name from the people files and the counts from the map, and lays them out under two period
 * headings. The map must already hold its counts, since nothing is counted here. A shown horse
 * with an empty name gives no people and a single line.
 */
#include "viewer/lines/records_text.h"

#include <algorithm>

#include "data/chart_record.h"
#include "report/date_text.h"
#include "report/text_forms.h"
#include "viewer/lines/lines_text.h"
#include "viewer/lines/person_text.h"

namespace stalvo::viewer {

namespace {

// Role mark, present mark, the name in the room the 80 columns leave it, a blank.
constexpr std::size_t kNameRoom = 19;
// 2 + 19 + 1 makes 22; with two periods of 28 and the two blanks between them a line comes to 80
// columns.
constexpr std::size_t kPersonColumns = 2 + kNameRoom + 1;
constexpr std::size_t kPeriodColumns = 28;

std::string PeriodText(const PlaceCounts& counts) {
    std::string text = IntegerText(counts.starts, 6) + IntegerText(counts.wins, 5) +
                       IntegerText(counts.seconds, 5) + IntegerText(counts.thirds, 5);
    const std::string percent = WinPercentText(counts);
    // Right-aligns the percentage in 7 columns, so "12.5%" gets two blanks before it. The min
    // keeps the unsigned subtraction from wrapping if the text were longer.
    return text + std::string(7 - std::min<std::size_t>(percent.size(), 7), ' ') + percent;
}

// Role and code together make a person, as a trainer and a jockey may share a number. `present` is
// not compared, so the present trainer, added first, keeps the mark when a shown start names the
// same code.
void AddPerson(std::vector<RecordsPerson>& people, RecordsPerson person) {
    const bool listed = std::any_of(people.begin(), people.end(), [&](const RecordsPerson& p) {
        return p.trainer == person.trainer && p.code == person.code;
    });
    if (!listed) {
        people.push_back(person);
    }
}

}  // namespace

std::string WinPercentText(const PlaceCounts& counts) {
    if (counts.starts == 0) {
        return "-";
    }
    // Tenths of a per cent, rounded half up, in whole numbers.
    const std::uint64_t tenths =
        (std::uint64_t{counts.wins} * 2000 + counts.starts) / (2 * std::uint64_t{counts.starts});
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%";
}

std::vector<RecordsPerson> RecordsPeople(const ShownRaces& shown) {
    std::vector<RecordsPerson> people;
    if (shown.horseName.empty()) {
        return people;
    }
    const HorseSummaryRecord& summary = [&] {
        HorseSummaryRecord record{};
        CopyBytes(shown.table.Slot(0), 0, record, 0, kHorseSummarySize);
        return record;
    }();
    people.push_back({true, SummaryTrainerCode(summary), true});
    // Slot 0 holds the horse's summary, so the starts begin at slot 1 and one slot fewer is left
    // for them.
    const std::size_t starts = std::min<std::size_t>(shown.count, kRaceTableSlots - 1);
    for (std::size_t i = 1; i <= starts; ++i) {
        const RaceEntry& entry = shown.table.Slot(i);
        AddPerson(people, {true,
                           static_cast<std::uint16_t>(
                               LittleEndian16(entry, kEntryHalf + kTrainerWordOffset) & 0x7FFF),
                           false});
    }
    // A second pass over the same slots, so that the jockeys follow after the last trainer.
    for (std::size_t i = 1; i <= starts; ++i) {
        const RaceEntry& entry = shown.table.Slot(i);
        AddPerson(people, {false,
                           static_cast<std::uint16_t>(
                               LittleEndian16(entry, kEntryHalf + kJockeyWordOffset) & 0x3FFF),
                           false});
    }
    return people;
}

std::vector<std::string> RecordsLines(DataSet& data, const RaceMap& map, const ShownRaces& shown) {
    if (shown.horseName.empty()) {
        return {std::string(kNoHorseShown)};
    }
    std::vector<std::string> lines = {"TRAINERS AND JOCKEYS OF " + shown.horseName, ""};
    const std::string yearEnd = ShortDateText(static_cast<DayNumber>(map.countsDay - 1));
    lines.push_back(PaddedText("", kPersonColumns) +
                    PaddedText("365 days to " + yearEnd, kPeriodColumns + 2) + "whole data set");
    const std::string captions = "starts wins  2nd  3rd   win%";
    lines.push_back(PaddedText("", kPersonColumns) + captions + "  " + captions);
    // A code the files do not name may be no one (the starts without a jockey) or anyone: each
    // role's people not on file are one line, without counts.
    bool unnamedTrainer = false;
    bool unnamedJockey = false;
    for (const RecordsPerson& person : RecordsPeople(shown)) {
        PersonFiles& files = person.trainer ? data.trainers.files() : data.jockeys.files();
        std::string line = person.trainer ? "T" : "J";
        line += person.present ? "*" : " ";
        // Tested before the counts are looked up, so a code without a name never reaches the map.
        // The present trainer comes first in the list; if unnamed, the role's single line carries
        // its "*".
        if (!PersonName(files, person.code)) {
            bool& listed = person.trainer ? unnamedTrainer : unnamedJockey;
            if (!listed) {
                lines.push_back(line + std::string(kNotOnFile));
            }
            listed = true;
            continue;
        }
        const PersonCounts& counts =
            person.trainer ? map.Trainer(person.code) : map.Jockey(person.code);
        line += PaddedText(PersonColumns(files, person.code, kNameRoom), kNameRoom);
        line += " " + PeriodText(counts.lastYear) + "  " + PeriodText(counts.whole);
        lines.push_back(line);
    }
    lines.push_back("");
    lines.push_back("T trainer   J jockey   * the horse's present trainer");
    return lines;
}

}  // namespace stalvo::viewer

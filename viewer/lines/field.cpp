/*
 * Sets horses side by side, a row each, and gives the table out as aligned text, as CSV or as the
 * joined blocks. Names come from a pasted or loaded list through ReadNameList and Make, or from
 * the runners of a past race through Replay. Either way RunRow runs the report for a name and
 * keeps what it showed, and FillCells then derives the cells from that. Make takes the people's
 * counts from the race map, while Replay counts them for the race's own day. Sorting and removing
 * change the stored rows, so the later output follows the order on screen.
 */
#include "viewer/lines/field.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "data/chart_record.h"
#include "data/lookup.h"
#include "data/names.h"
#include "report/block.h"
#include "report/cp437.h"
#include "report/date_text.h"
#include "report/figures.h"
#include "report/text_forms.h"
#include "report/tracks.h"
#include "viewer/lines/lines_text.h"
#include "viewer/lines/person_text.h"
#include "viewer/lines/records_text.h"
#include "viewer/name_rules.h"

namespace stalvo::viewer {

namespace {

// --- the name list ---

// The code points of valid UTF-8 (no overlong form, no surrogate, none past U+10FFFF), or
// nullopt.
std::optional<std::u32string> DecodeUtf8(std::string_view bytes) {
    std::u32string out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        // The smallest code point that needs this many bytes. A smaller result is an overlong
        // form: C0 80 would decode to 0, below 0x80, and is refused.
        char32_t least = 0;
        if (b < 0x80) {
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            c = b & 0x1F;
            least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            c = b & 0x0F;
            least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            c = b & 0x07;
            least = 0x10000;
        } else {
            // A byte that cannot start a character: a continuation byte on its own, or 0xF8 and
            // above.
            return std::nullopt;
        }
        // The text ends inside a character. Since i is below the size, the subtraction cannot
        // wrap.
        if (extra > bytes.size() - i - 1) {
            return std::nullopt;
        }
        for (std::size_t j = 1; j <= extra; ++j) {
            const auto next = static_cast<unsigned char>(bytes[i + j]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // Each further byte adds six bits: C3 89 gives 3, then 3 * 64 + 9 = 0xC9.
            c = (c << 6) | (next & 0x3F);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return std::nullopt;
        }
        out.push_back(c);
        i += extra + 1;
    }
    return out;
}

// Windows-1252's characters for 0x80 to 0x9F (0 for the five it leaves undefined).
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The text as UTF-16, as a window system would give it to the name box.
std::u16string AsUtf16(std::string_view bytes) {
    std::u16string text;
    // UTF-8 is tried on the whole text first. One invalid byte makes all of it be read as
    // Windows-1252, so the two are never mixed within a list.
    if (const auto points = DecodeUtf8(bytes)) {
        for (const char32_t c : *points) {
            if (c < 0x10000) {
                text.push_back(static_cast<char16_t>(c));
            } else {
                // Past U+FFFF a character takes a surrogate pair: U+1F40E less 0x10000 is 0xF40E,
                // whose upper bits 0x3D give D83D and whose lower ten bits 0x00E give DC0E.
                text.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
                text.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            }
        }
        // A byte order mark would otherwise become the first character of the first name.
        if (!text.empty() && text.front() == 0xFEFF) {
            text.erase(0, 1);
        }
        return text;
    }
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Outside 0x80 to 0x9F a Windows-1252 byte equals its Unicode value, so 0xC9 becomes
        // U+00C9 without a table.
        text.push_back(b >= 0x80 && b <= 0x9F ? kWindows1252High.at(b - 0x80)
                                              : static_cast<char16_t>(b));
    }
    return text;
}

// Takes off blanks alone, not tabs. The early return matters: substr with npos as its start would
// throw.
std::string Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// --- the row ---

// Answers the run's picker once: it notes the name on file nearest the one not found and ends
// the run with a blank line.
class NearestPicker final : public Picker {
  public:
    // The typed name must be in upper case, as RunRow passes it, because Pick compares letter by
    // letter.
    explicit NearestPicker(std::string typed) : typed_(std::move(typed)) {}
    std::string Pick(NeighbourData& data) override {
        nearest.clear();
        std::size_t best = 0;
        // The middle line comes first, then the one above, then the one below. A later line wins
        // only by sharing more leading letters, so a tie keeps the earlier one, and the first line
        // with a name is taken even if it shares none.
        for (const int line : {kPickerMiddleLine, kPickerMiddleLine - 1, kPickerMiddleLine + 1}) {
            const std::string name = Trimmed(data.LineText(line));
            // Counts the leading letters in common, stopping at the end of the shorter name:
            // "SAMPEL" and "SAMPLE" share 4.
            const auto shared = static_cast<std::size_t>(
                std::mismatch(name.begin(), name.end(), typed_.begin(), typed_.end()).first -
                name.begin());
            if (!name.empty() && (nearest.empty() || shared > best)) {
                nearest = name;
                best = shared;
            }
        }
        return std::string(kHorseNameLength, ' ');
    }
    // Read by RunRow once the run is over; stays empty if the picker was never asked or had no
    // names.
    std::string nearest;

  private:
    std::string typed_;
};

// SortBy knows a missing cell by this text alone, so every empty value has to go through here.
FieldCell Missing() {
    return {std::string(kMissing), std::nullopt, std::nullopt};
}

FieldCell Text(std::string text) {
    if (text.empty()) {
        return Missing();
    }
    return {std::move(text), std::nullopt, std::nullopt};
}

FieldCell Number(long long value) {
    return {std::to_string(value), static_cast<double>(value), std::nullopt};
}

// The number is the exact share, 3 wins of 12 being 0.25, so rows sort by it and not by the text.
// No starts gives a missing cell, which also avoids dividing by zero.
FieldCell Percent(const PlaceCounts& counts) {
    if (counts.starts == 0) {
        return Missing();
    }
    return {WinPercentText(counts),
            static_cast<double>(counts.wins) / static_cast<double>(counts.starts), std::nullopt};
}

// The same bits as RunnerTrainerCode in chart_text.cpp; the two masks have to agree.
std::uint16_t TrainerOf(const RaceEntry& entry) {
    return static_cast<std::uint16_t>(LittleEndian16(entry, kEntryHalf + kTrainerWordOffset) &
                                      0x7FFFu);
}

std::uint16_t JockeyOf(const RaceEntry& entry) {
    return static_cast<std::uint16_t>(LittleEndian16(entry, kEntryHalf + kJockeyWordOffset) &
                                      0x3FFFu);
}

// The people's counts a field's rows show: the runner map's, or those of a replayed race's day.
struct CountsOf {
    // References, not copies: the counts must outlive this object, which the callers ensure by
    // passing it as a temporary to FillCells.
    const PeopleCounts& jockeys;
    const PeopleCounts& trainers;
    const PersonCounts& Jockey(std::uint16_t code) const {
        // The mask keeps the index inside the table, which works as long as the number of codes is
        // a power of two.
        return jockeys.At(code & (kJockeyCodes - 1));
    }
    const PersonCounts& Trainer(std::uint16_t code) const {
        return trainers.At(code & (kTrainerCodes - 1));
    }
};

// The person's name and win percentage over the 365 days; both missing for a code the files do
// not name, which may be no one (starts without a jockey) or anyone, as the records window
// lists such people without counts.
std::pair<FieldCell, FieldCell> PersonCells(PersonFiles& files, std::uint16_t code,
                                            const PersonCounts& counts) {
    const auto name = PersonName(files, code);
    if (!name) {
        return {Missing(), Missing()};
    }
    return {Text(LowerCaseLetters(*name)), Percent(counts.lastYear)};
}

std::uint16_t PresentTrainerOf(const ShownRaces& shown) {
    HorseSummaryRecord summary{};
    // Slot 0 of the block's race table holds the horse's summary; the starts follow from slot 1,
    // the newest first.
    CopyBytes(shown.table.Slot(0), 0, summary, 0, kHorseSummarySize);
    return SummaryTrainerCode(summary);
}

// The row's block has a start, whose jockey the row shows.
bool HasLastStart(const FieldRow& row) {
    // Has to hold before slot 1 is read as a start.
    return row.onFile && row.shown.blockWritten && row.shown.count > 0;
}

// Fills as much of a row as its horse allows and returns early at three points: a runner without a
// name, a name not on file, and a horse without a start. Each return leaves a complete row, since
// all cells are set to missing first.
void FillCells(DataSet& data, const CountsOf& counts, DayNumber day, FieldRow& row) {
    for (FieldCell& cell : row.cells) {
        cell = Missing();
    }
    auto set = [&row](FieldColumn column, FieldCell cell) {
        row.cells.at(static_cast<std::size_t>(column)) = std::move(cell);
    };
    // Neither on file nor typed: the empty row Replay makes for a runner the race map gave no
    // horse.
    if (!row.onFile && row.typed.empty()) {
        set(FieldColumn::kName, Text(std::string(kNotOnFile)));
        return;
    }
    if (!row.onFile) {
        set(FieldColumn::kName,
            Text(row.typed + " (not on file" +
                 (row.nearest.empty() ? std::string() : "; nearest " + row.nearest) + ")"));
        return;
    }
    const ShownRaces& shown = row.shown;
    set(FieldColumn::kName, Text(shown.horseName));
    HorseSummaryRecord summary{};
    CopyBytes(shown.table.Slot(0), 0, summary, 0, kHorseSummarySize);
    const std::uint16_t trainer = PresentTrainerOf(shown);
    auto [trainerName, trainerPercent] =
        PersonCells(data.trainers.files(), trainer, counts.Trainer(trainer));
    set(FieldColumn::kTrainer, std::move(trainerName));
    set(FieldColumn::kTrainerWinPercent, std::move(trainerPercent));
    const PlaceCounts starts =
        CountStarts(data.charts, summary, DateToDayNumber(data.charts.firstChartCalendar()));
    set(FieldColumn::kStarts, Number(starts.starts));
    set(FieldColumn::kWins, Number(starts.wins));
    set(FieldColumn::kSeconds, Number(starts.seconds));
    set(FieldColumn::kThirds, Number(starts.thirds));
    // A horse without a start keeps its name, its trainer and the counts of its starts; the cells
    // below all need a start.
    if (!HasLastStart(row)) {
        return;
    }
    const RaceEntry& last = shown.table.Slot(1);
    // The day is read from the entry's half of the slot, not from the race's.
    const DayNumber lastDay = KeyDay(last, kEntryHalf);
    const long long days = static_cast<long long>(day) - lastDay;
    set(FieldColumn::kDays, Number(days));
    set(FieldColumn::kDate, {ShortDateText(lastDay), static_cast<double>(lastDay), lastDay});
    set(FieldColumn::kTrack, Text(Trimmed(TrackCode(KeyTrack(last)))));
    set(FieldColumn::kDistance,
        {Trimmed(FurlongText(Distance(last))), static_cast<double>(Distance(last)), std::nullopt});
    const char surface = SurfaceMark(Byte(last, kCourseOffset));
    set(FieldColumn::kCourse, Text(surface == ' ' ? std::string() : std::string(1, surface)));
    set(FieldColumn::kClass, Text(Trimmed(ClassCode(Byte(last, kClassByteOffset),
                                                    LittleEndian16(last, kClassAmountOffset)))));
    // The place is the entry number within its race, as the entry records stand in finishing
    // order.
    const unsigned finish = KeyEntry(last, kEntryHalf);
    // The block shows no place for entry 0 or 31.
    if (finish != 0 && finish != 31) {
        set(FieldColumn::kFinish, Number(finish));
    }
    if (RaceHasFigure(last)) {
        set(FieldColumn::kLastFigure, Number(RaceFigure(last)));
    }
    std::vector<int> figures;
    // Looks at the three newest starts, not at the three newest figures: a start without one is
    // passed over and no older start takes its place.
    for (std::size_t k = 1; k <= std::min<std::size_t>(shown.count, 3); ++k) {
        if (RaceHasFigure(shown.table.Slot(k))) {
            figures.push_back(RaceFigure(shown.table.Slot(k)));
        }
    }
    if (!figures.empty()) {
        set(FieldColumn::kBestFigure, Number(*std::max_element(figures.begin(), figures.end())));
        // Integer arithmetic rounds the average to tenths: figures 38, 39 and 39 sum to 116, and
        // (2320 + 3) / 6 is 387, written "38.7". Adding the count before dividing by twice the
        // count does the rounding.
        int sum = 0;
        for (const int figure : figures) {
            sum += figure;
        }
        // Tenths, an exact half rounding up.
        const int tenths =
            (sum * 20 + static_cast<int>(figures.size())) / (2 * static_cast<int>(figures.size()));
        set(FieldColumn::kAverageFigure,
            {std::to_string(tenths / 10) + "." + std::to_string(tenths % 10), tenths / 10.0,
             std::nullopt});
    }
    set(FieldColumn::kPar, Number(ComputeFigurePar(shown.table).par));
    auto [jockeyName, jockeyPercent] =
        PersonCells(data.jockeys.files(), JockeyOf(last), counts.Jockey(JockeyOf(last)));
    set(FieldColumn::kJockey, std::move(jockeyName));
    set(FieldColumn::kJockeyWinPercent, std::move(jockeyPercent));
    // As the block decides its layoff lines under its first line: one each 30 days, at most 3
    // (its day count is capped at 999).
    const auto layoff = std::min<long long>(std::min<long long>(days, 999) / 30, 3);
    if (layoff > 0) {
        set(FieldColumn::kLayoff, Number(layoff));
    }
    // Compares the trainer at the last start with the present one from the summary.
    if (TrainerOf(last) != trainer) {
        set(FieldColumn::kTrainerChange, Text("T"));
    }
}

// Indexed by FieldColumn, so the heads must stand in the order of that enumeration. FillCells
// leaves the last column, RACE FIN, missing; Replay fills it.
constexpr std::array<std::string_view, kReplayColumns> kHeads = {
    "NAME",    "DAYS",  "LAST",   "TRK",  "DIST",   "CRS",     "CLASS",   "FIN",
    "FIG",     "BEST3", "AVG3",   "PAR",  "STARTS", "WINS",    "2ND",     "3RD",
    "TRAINER", "TRN%",  "JOCKEY", "JKY%", "LAYOFF", "TRN CHG", "RACE FIN"};

// The row of one name, its cells not yet filled: the report run for the day.
FieldRow RunRow(DataSet& data, const std::string& name, const FieldDay& day) {
    FieldRow row;
    row.typed = name;
    MemoryReportTarget target;
    // Gets the same upper-case name the report runs with, so the letters compared are the ones
    // looked up.
    NearestPicker picker(UpperName(name));
    NeighbourData neighbours;
    RunReport(data, UpperName(name), day.day, target, picker, neighbours, &row.shown, day.asOf);
    // The run leaves the shown name empty when it found no horse, and that is the test for being
    // on file.
    row.onFile = !row.shown.horseName.empty();
    row.nearest = row.onFile ? std::string() : picker.nearest;
    row.block = target.text();
    return row;
}

// The date is not a text column for IsTextColumn, yet it is lined up on the left, so it needs its
// own test.
bool RightAligned(FieldColumn column) {
    return !IsTextColumn(column) && column != FieldColumn::kDate;
}

}  // namespace

bool IsTextColumn(FieldColumn column) {
    switch (column) {
        case FieldColumn::kName:
        case FieldColumn::kTrack:
        case FieldColumn::kCourse:
        case FieldColumn::kClass:
        case FieldColumn::kTrainer:
        case FieldColumn::kJockey:
        case FieldColumn::kTrainerChange:
            return true;
        // A column added to the enumeration lands here and is treated as a number until it is
        // named above.
        default:
            return false;
    }
}

// Cuts the text into lines and passes each through the name box's own rules, so a pasted name
// becomes what typing it would give. Blank lines are dropped without being counted; a name listed
// twice is kept twice.
NameList ReadNameList(std::string_view bytes) {
    NameList list;
    const std::u16string text = AsUtf16(bytes);
    std::size_t start = 0;
    // An index equal to the size is allowed: it gives an empty last line, and the break below then
    // ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) {
            end = text.size();
        }
        const std::string name = Trimmed(
            NameBoxText(TypedTextBytes(std::u16string_view(text).substr(start, end - start))));
        if (!name.empty()) {
            if (list.names.size() < kFieldMostNames) {
                list.names.push_back(name);
            } else {
                // Names past the limit are counted, not kept, so that RefusedLine can report them.
                ++list.refused;
            }
        }
        if (end == text.size()) {
            break;
        }
        // A carriage return with a line feed is one line end: in "ABLE\r\nBAKER" the end is at 4
        // and the next line starts at 6. Either character alone ends a line too.
        start =
            end + (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? 2 : 1);
    }
    return list;
}

std::string RefusedLine(std::size_t refused) {
    if (refused == 0) {
        return {};
    }
    return std::to_string(refused) + (refused == 1 ? " name" : " names") + " past the " +
           std::to_string(kFieldMostNames) + "th " + (refused == 1 ? "was" : "were") +
           " left out: a field holds at most " + std::to_string(kFieldMostNames) + " horses.";
}

std::string_view FieldColumnHead(FieldColumn column) {
    return kHeads.at(static_cast<std::size_t>(column));
}

FieldRow MakeFieldRow(DataSet& data, const RaceMap& map, const std::string& name,
                      const FieldDay& day) {
    FieldRow row = RunRow(data, name, day);
    // The braces pass references into the map, which needs to live only until FillCells returns.
    FillCells(data, {map.jockeys, map.trainers},
              DateToDayNumber(day.day.year, day.day.month, day.day.day), row);
    return row;
}

void Field::Make(DataSet& data, const RaceMap& map, const std::vector<std::string>& names,
                 const FieldDay& day) {
    // The rows are built aside and moved in at the end, so a read that throws midway leaves the
    // old field as it was.
    std::vector<FieldRow> rows;
    rows.reserve(names.size());
    for (const std::string& name : names) {
        rows.push_back(MakeFieldRow(data, map, name, day));
    }
    rows_ = std::move(rows);
    replayed_.reset();
}

void Field::Replay(DataSet& data, const RaceMap& map, const ChartFacts& race) {
    // Unlike Make, this empties the field first: a race no longer found, or a failed read, leaves
    // no rows and no replayed race.
    rows_.clear();
    replayed_.reset();
    if (!race.found) {
        return;
    }
    const DayNumber day = static_cast<DayNumber>(KeyDay(race.race));
    // The report is run as of the race's day, not as of today.
    const FieldDay asOf{DayNumberToDate(day), true};
    std::vector<FieldRow> rows;
    rows.reserve(race.runners.size());
    std::vector<std::uint16_t> jockeys;
    std::vector<std::uint16_t> trainers;
    for (const ChartRunnerFacts& runner : race.runners) {
        // A runner without a horse still takes a row. Leaving it out would shift the finish
        // numbers given below.
        rows.push_back(runner.horseName.empty() ? FieldRow{}
                                                : RunRow(data, runner.horseName, asOf));
        const FieldRow& row = rows.back();
        // The codes are gathered while the rows are made because the counting below needs them
        // all. The cells, in turn, need the counts, hence a second loop.
        if (row.onFile) {
            trainers.push_back(PresentTrainerOf(row.shown));
        }
        if (HasLastStart(row)) {
            jockeys.push_back(JockeyOf(row.shown.table.Slot(1)));
        }
    }
    // The runner map's counts are those of its day; the race's day needs its own, and only
    // for the people the rows show.
    const DayPeopleCounts counts = [&] {
        const auto chartIndex = data.files.opener().OpenInput(data.charts.indexFile().path());
        return CountPeopleForDay(map, *chartIndex, day, jockeys, trainers);
    }();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // FillCells must run before the finish is set, as it resets every cell of the row. The
        // finish is the row's index plus 1, since the runners come in finishing order.
        FillCells(data, {counts.jockeys, counts.trainers}, day, rows[i]);
        rows[i].cells.at(static_cast<std::size_t>(FieldColumn::kRaceFinish)) =
            Number(static_cast<long long>(i + 1));
    }
    rows_ = std::move(rows);
    replayed_ = ReplayedRaceOf(race.race);
}

ReplayedRace ReplayedRaceOf(Bytes key) {
    return {Trimmed(TrackCode(KeyTrack(key))) + " RACE " + std::to_string(KeyRace(key)),
            KeyDay(key)};
}

std::string ReplayTitle(const ReplayedRace& race) {
    return race.race + " ON " + IsoDateText(race.day) + ", AS IT STOOD THAT MORNING";
}

void Field::SortBy(FieldColumn column, bool descending) {
    const auto c = static_cast<std::size_t>(column);
    // A stable sort keeps the former order among equal rows, so sorting by one column and then by
    // another leaves ties in the order of the first.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const FieldRow& a, const FieldRow& b) {
        const FieldCell& x = a.cells.at(c);
        const FieldCell& y = b.cells.at(c);
        const bool xMissing = x.text == kMissing;
        const bool yMissing = y.text == kMissing;
        if (xMissing || yMissing) {
            // Rows with a missing value go last in both directions; two such rows count as equal.
            return !xMissing && yMissing;
        }
        if (x.number && y.number) {
            // Descending swaps the operands. Negating the comparison would call equal values less
            // than each other, which std::stable_sort does not allow.
            return descending ? *y.number < *x.number : *x.number < *y.number;
        }
        return descending ? y.text < x.text : x.text < y.text;
    });
}

// The index counts rows in their present order, after any sort. The other rows keep their cells,
// so their race finishes do not move up.
void Field::Remove(std::size_t row) {
    if (row >= rows_.size()) {
        throw std::out_of_range("no such row of the field");
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
}

std::array<std::size_t, kReplayColumns> Field::ColumnWidths() const {
    const std::size_t shownColumns = columns();
    std::array<std::size_t, kReplayColumns> widths{};
    for (std::size_t c = 0; c < shownColumns; ++c) {
        // No column is narrower than its head; columns past columns() keep width 0. Sizes are
        // bytes, which equal characters because the cells are in a one-byte code.
        widths.at(c) = kHeads.at(c).size();
        for (const FieldRow& row : rows_) {
            widths.at(c) = std::max(widths.at(c), row.cells.at(c).text.size());
        }
    }
    return widths;
}

std::vector<std::string> Field::TableLines() const {
    const std::size_t shownColumns = columns();
    const std::array<std::size_t, kReplayColumns> widths = ColumnWidths();
    // Lays out one line from any function that gives the text of column c, so heads and rows share
    // the same widths and alignment.
    auto line = [&](auto textOf) {
        std::string text;
        for (std::size_t c = 0; c < shownColumns; ++c) {
            const std::string cell(textOf(c));
            // Cannot wrap, because the width is the largest size found among the head and the
            // cells of this column.
            const std::string fill(widths.at(c) - cell.size(), ' ');
            text += (c == 0 ? "" : "  ") +
                    (RightAligned(static_cast<FieldColumn>(c)) ? fill + cell : cell + fill);
        }
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    std::vector<std::string> lines;
    lines.push_back(line([](std::size_t c) { return kHeads.at(c); }));
    for (const FieldRow& row : rows_) {
        lines.push_back(line([&row](std::size_t c) { return row.cells.at(c).text; }));
    }
    return lines;
}

std::string CsvField(std::string_view text) {
    // Text without a comma, a quote or a line end goes out as it is.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c;
        // A quote inside the text is doubled: SAY "GO" is written as "SAY ""GO""".
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string Field::Csv() const {
    std::string csv;
    for (std::size_t c = 0; c < columns(); ++c) {
        csv += (c == 0 ? "" : ",") + CsvField(kHeads.at(c));
    }
    csv += "\r\n";
    for (const FieldRow& row : rows_) {
        for (std::size_t c = 0; c < columns(); ++c) {
            const FieldCell& cell = row.cells.at(c);
            // A cell with a date is written in ISO form, not in the short form shown in the table;
            // other text is turned from Latin-1 into UTF-8. Missing cells write the same sign as
            // on screen.
            csv += (c == 0 ? "" : ",") +
                   CsvField(cell.date ? IsoDateText(*cell.date) : Latin1ToUtf8(cell.text));
        }
        csv += "\r\n";
    }
    return csv;
}

std::string Field::Blocks() const {
    std::string text;
    for (const FieldRow& row : rows_) {
        // Follows the rows' present order. A replayed runner without a horse had no report run and
        // adds nothing.
        text += row.block;
    }
    return text;
}

}  // namespace stalvo::viewer

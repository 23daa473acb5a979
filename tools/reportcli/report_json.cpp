/*
 * Builds the report's JSON from the races, maps and table rows a run has already produced. Both
 * public functions go through ReportObject, which writes the members they share, and then dump the
 * result to a string. The object type keeps members in the order they are assigned, so the order
 * of the statements is the order in the output. The small helpers at the top turn stored bytes and
 * sentinel values into JSON values, with null for what is missing. No state is kept between calls;
 * the data set is passed down to look up people and charts.
 */
#include "tools/reportcli/report_json.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <cstdio>

#include "data/chart_record.h"
#include "data/names.h"
#include "report/block.h"
#include "report/cp437.h"
#include "report/date_text.h"
#include "report/figures.h"
#include "report/tracks.h"
#include "viewer/lines/chart_text.h"
#include "viewer/lines/person_text.h"
#include "viewer/lines/records_text.h"

namespace stalvo::reportcli {

namespace {

using Json = nlohmann::ordered_json;

// Stored in place of the previous start's day when a start has none before it; StartJson turns it
// into null.
constexpr std::uint16_t kNoPreviousDay = 0xFFFF;
// The summary holds the foaling year as an offset from this one: 19 stands for 1999.
constexpr unsigned kFirstFoalingYear = 1980;

// Strips spaces at both ends and no other white space. A text of nothing but spaces gives an empty
// string, so the code fields padded in the files come out as "" and not as null.
std::string Trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    // The first search found a non-space, so this one finds one too. For " AB  " they give 1 and
    // 2, and two characters are kept.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Text of the files (code page 437) as a JSON string.
Json TextOf(std::string_view bytes) {
    return Cp437ToUtf8(bytes);
}

Json PersonOf(PersonFiles& files, std::uint16_t code) {
    const std::optional<std::string> name = viewer::PersonName(files, code);
    return name ? TextOf(*name) : Json(nullptr);
}

// Furlongs to the tenth, as the block rounds them.
double Furlongs(std::uint16_t yards) {
    // A tenth of a furlong is 22 yards, and adding 11 first makes the whole-number division round
    // to the nearest. 1400 yards: 1411 / 22 is 64, so 6.4. The division by 10 must stay outside,
    // in floating point, or the tenth is lost.
    return static_cast<double>((unsigned{yards} + 11) / 22) / 10;
}

// Lengths, to the quarter; null for none.
Json Lengths(std::uint8_t margin) {
    // The byte counts quarter lengths: 7 is 1.75 and 240 is 60. A margin of 0 is a real value and
    // stays 0; 241 to 255 become null.
    return margin > 240 ? Json(nullptr) : Json(margin / 4.0);
}

Json FigureOf(const RaceEntry& entry) {
    return RaceHasFigure(entry) ? Json(RaceFigure(entry)) : Json(nullptr);
}

// The members of a race: its key at `keyOffset` of `entry` (0 for the race record's own, the
// entry half's for a start), the rest from the race entry.
void AddRace(Json& object, const RaceEntry& entry, std::size_t keyOffset) {
    // The one course byte supplies the going, the turf flag and the surface mark below.
    const std::uint8_t course = Byte(entry, kCourseOffset);
    object["date"] = IsoDateText(KeyDay(entry, keyOffset));
    object["track"] = Trimmed(TrackCode(KeyTrack(entry, keyOffset)));
    object["race"] = KeyRace(entry, keyOffset);
    // The condition index is looked up together with the turf flag; the index alone does not
    // choose the word.
    object["going"] = Trimmed(ConditionWord(TurfFlag(course), ConditionIndex(course)));
    object["turf"] = TurfFlag(course) != 0;
    // A mark that is a space is trimmed away and leaves an empty string, not null.
    object["surface"] = Trimmed(std::string(1, SurfaceMark(course)));
    object["distanceYards"] = LittleEndian16(entry, kDistanceOffset);
    object["furlongs"] = Furlongs(LittleEndian16(entry, kDistanceOffset));
    object["class"] = Trimmed(
        ClassCode(Byte(entry, kClassByteOffset), LittleEndian16(entry, kClassAmountOffset)));
}

Json StartJson(DataSet& data, const RaceEntry& entry) {
    Json start = Json::object();
    AddRace(start, entry, kEntryHalf);
    // In the entry half's key the entry number is the finish position; 0 means there is none.
    const unsigned finish = KeyEntry(entry, kEntryHalf);
    start["finish"] = finish == 0 ? Json(nullptr) : Json(finish);
    start["margin"] = Lengths(Byte(entry, kEntryHalf + kMarginOffset));
    start["figure"] = FigureOf(entry);
    // The previous start's key begins with its day, high byte first, unlike the little-endian
    // distance and class amount.
    const std::uint16_t previous = BigEndian16(entry, kEntryHalf + kPreviousKeyOffset);
    // The subtraction is done in int and cut back to 16 bits. A start on day 9030 after one on day
    // 9002 gives 28.
    start["daysSincePrevious"] =
        previous == kNoPreviousDay
            ? Json(nullptr)
            : Json(static_cast<std::uint16_t>(KeyDay(entry, kEntryHalf) - previous));
    // The codes are written even where the name is null, so a person not on file can still be told
    // from another.
    const std::uint16_t jockey = viewer::RunnerJockeyCode(entry);
    const std::uint16_t trainer = viewer::RunnerTrainerCode(entry);
    start["jockey"] = PersonOf(data.jockeys.files(), jockey);
    start["jockeyCode"] = jockey;
    start["trainer"] = PersonOf(data.trainers.files(), trainer);
    start["trainerCode"] = trainer;
    return start;
}

Json BlockJson(DataSet& data, const ShownRaces& shown, const CalendarDate& today) {
    if (!shown.blockWritten) {
        // A horse found whose block was not written (its latest race lies before the data).
        return nullptr;
    }
    // Slot 0 of the table holds the horse's summary and not a start; the starts begin at slot 1.
    HorseSummaryRecord summary{};
    CopyBytes(shown.table.Slot(0), 0, summary, 0, kHorseSummarySize);
    const DayNumber todayDay = DateToDayNumber(today.year, today.month, today.day);
    const DayNumber latest = SummaryLatestDay(summary);
    const unsigned foaled = kFirstFoalingYear + SummaryFoalingOffset(summary);
    const FigurePar par = ComputeFigurePar(shown.table);
    const std::uint16_t trainer = SummaryTrainerCode(summary);
    Json block = Json::object();
    block["latestStart"] = latest == 0 ? Json(nullptr) : Json(IsoDateText(latest));
    block["daysSinceLatestStart"] =
        latest == 0 ? Json(nullptr) : Json(static_cast<std::uint16_t>(todayDay - latest));
    block["foalingYear"] = foaled;
    // Age goes by calendar year alone, whatever the month: foaled 1999, today in 2003, gives 4.
    // The casts to int keep the subtraction signed.
    block["age"] = static_cast<int>(today.year) - static_cast<int>(foaled);
    block["mark"] = SummaryMark(summary);
    block["trainer"] = PersonOf(data.trainers.files(), trainer);
    block["trainerCode"] = trainer;
    block["figurePar"] = par.par;
    block["usualDistanceYards"] = par.usualDistance;
    Json starts = Json::array();
    // Slot i becomes element i - 1 of the array, newest start first. The second bound keeps the
    // index inside the table should the count be larger than it holds.
    for (std::size_t i = 1; i <= shown.count && i < kRaceTableSlots; ++i) {
        starts.push_back(StartJson(data, shown.table.Slot(i)));
    }
    block["starts"] = std::move(starts);
    return block;
}

// The start number is used directly as a table slot, so it must lie between 1 and shown.count; 0
// would pass the summary off as a start.
Json ChartJson(DataSet& data, const RaceMap& map, const ShownRaces& shown, int start) {
    const viewer::ChartFacts facts =
        viewer::ChartFactsOfStart(data, map, shown.table.Slot(static_cast<std::size_t>(start)));
    Json chart = Json::object();
    chart["start"] = start;
    chart["starts"] = shown.count;
    // A chart that is not found still has both members, a null race and an empty runner list, so a
    // reader can loop over the runners without a test.
    if (!facts.found) {
        chart["race"] = nullptr;
        chart["runners"] = Json::array();
        return chart;
    }
    Json race = Json::object();
    // AddRace reads a race entry, so one is put together from the race record and bytes 8 to 15 of
    // the closing record. Keep the order of the copies: where the two ranges overlap, the closing
    // bytes must win.
    RaceEntry joined{};
    CopyBytes(facts.race, 0, joined, 0, kChartRecordSize);
    CopyBytes(facts.closing, 8, joined, 8, 8);
    AddRace(race, joined, 0);
    // Taken from the race record's own count, not from the length of the runner list.
    race["entries"] = Byte(facts.race, kEntryCountOffset);
    chart["race"] = std::move(race);
    Json runners = Json::array();
    for (std::size_t i = 0; i < facts.runners.size(); ++i) {
        const viewer::ChartRunnerFacts& runner = facts.runners[i];
        Json line = Json::object();
        // The finish is the runner's position in the list, counted from 1, so it relies on the
        // list being in finishing order.
        line["finish"] = i + 1;
        line["horse"] = runner.horseName.empty() ? Json(nullptr) : TextOf(runner.horseName);
        const std::uint16_t jockey = viewer::RunnerJockeyCode(runner.entry);
        const std::uint16_t trainer = viewer::RunnerTrainerCode(runner.entry);
        line["jockey"] = PersonOf(data.jockeys.files(), jockey);
        line["jockeyCode"] = jockey;
        line["trainer"] = PersonOf(data.trainers.files(), trainer);
        line["trainerCode"] = trainer;
        line["margin"] = Lengths(runner.margin);
        line["figure"] = FigureOf(runner.entry);
        runners.push_back(std::move(line));
    }
    chart["runners"] = std::move(runners);
    return chart;
}

Json CountsJson(const PlaceCounts& counts) {
    Json object = Json::object();
    object["starts"] = counts.starts;
    object["wins"] = counts.wins;
    object["seconds"] = counts.seconds;
    object["thirds"] = counts.thirds;
    // The per cent the text shows, to the tenth.
    const std::string percent = viewer::WinPercentText(counts);
    // The number is read back from the formatted text so that the two forms cannot round
    // differently.
    double value = 0;
    const auto [end, fault] =
        std::from_chars(percent.data(), percent.data() + percent.size(), value);
    // The number must start the text and be followed at once by the per cent sign: "12.5%" gives
    // 12.5, anything else null. Reading *end is valid even at the end of the text, where the
    // string's terminator stands.
    object["winPercent"] = fault != std::errc{} || *end != '%' ? Json(nullptr) : Json(value);
    return object;
}

Json RecordsJson(DataSet& data, const RaceMap& map, const ShownRaces& shown) {
    Json records = Json::object();
    // Both days are inclusive and the counts' own day is left out. With a period of 10 days, a
    // countsDay of 9000 would give 8990 to 8999.
    records["from"] = IsoDateText(static_cast<DayNumber>(map.countsDay - kRecordsPeriodDays));
    records["to"] = IsoDateText(static_cast<DayNumber>(map.countsDay - 1));
    Json people = Json::array();
    // As the window lists them: the people of a role whom the files do not name are one entry,
    // without a code or counts.
    bool unnamedTrainer = false;
    bool unnamedJockey = false;
    for (const viewer::RecordsPerson& person : viewer::RecordsPeople(shown)) {
        PersonFiles& files = person.trainer ? data.trainers.files() : data.jockeys.files();
        const Json name = PersonOf(files, person.code);
        Json line = Json::object();
        line["role"] = person.trainer ? "trainer" : "jockey";
        line["present"] = person.present;
        line["name"] = name;
        if (name.is_null()) {
            // A reference, so that setting it below marks the role's flag for the people still to
            // come. The first unnamed person of a role supplies the entry and its "present" value;
            // later ones are dropped before they reach the list.
            bool& listed = person.trainer ? unnamedTrainer : unnamedJockey;
            if (listed) {
                continue;
            }
            listed = true;
            line["code"] = nullptr;
            line["lastYear"] = nullptr;
            line["whole"] = nullptr;
        } else {
            // Trainers and jockeys are counted in separate tables, so the role must choose the
            // table as well as the name file.
            const PersonCounts& counts =
                person.trainer ? map.Trainer(person.code) : map.Jockey(person.code);
            line["code"] = person.code;
            line["lastYear"] = CountsJson(counts.lastYear);
            line["whole"] = CountsJson(counts.whole);
        }
        people.push_back(std::move(line));
    }
    records["people"] = std::move(people);
    return records;
}

}  // namespace

namespace {

// An empty horse name means no horse was found and makes both "horse" and "block" null. The chart
// and the records are left out altogether, not set to null, when they are not asked for or there
// is no map.
Json ReportObject(DataSet& data, const ShownRaces& shown, const RaceMap* map,
                  const JsonRequest& request) {
    Json report = Json::object();
    report["format"] = kJsonFormat;
    report["version"] = kJsonVersion;
    report["today"] =
        IsoDateText(DateToDayNumber(request.today.year, request.today.month, request.today.day));
    if (request.asOf) {
        report["asOf"] = true;
    }
    report["horse"] = shown.horseName.empty() ? Json(nullptr) : TextOf(shown.horseName);
    report["block"] =
        shown.horseName.empty() ? Json(nullptr) : BlockJson(data, shown, request.today);
    if (request.chartStart && map != nullptr) {
        report["chart"] = ChartJson(data, *map, shown, *request.chartStart);
    }
    if (request.records && map != nullptr) {
        report["records"] = RecordsJson(data, *map, shown);
    }
    return report;
}

// The row's members, in the table's order.
constexpr std::array<std::string_view, viewer::kFieldColumns> kRowMembers = {
    "name",          "daysSinceLatestStart",
    "latestStart",   "track",
    "furlongs",      "surface",
    "class",         "finish",
    "figure",        "bestFigure",
    "averageFigure", "figurePar",
    "starts",        "wins",
    "seconds",       "thirds",
    "trainer",       "trainerWinPercent",
    "jockey",        "jockeyWinPercent",
    "layoffLines",   "trainerChange"};

// The order of the tests matters: each one deals with cells that a later one would turn into the
// wrong kind of value.
Json CellJson(const viewer::FieldRow& row, std::size_t c) {
    using viewer::FieldColumn;
    const viewer::FieldCell& cell = row.cells.at(c);
    const auto column = static_cast<FieldColumn>(c);
    if (column == FieldColumn::kName) {
        // The two sources differ in encoding: the name on file is in code page 437, the typed one
        // in Latin-1.
        return row.onFile ? TextOf(row.shown.horseName) : Json(Latin1ToUtf8(row.typed));
    }
    // Must come before the test for a missing cell, because here the missing mark means false and
    // not null.
    if (column == FieldColumn::kTrainerChange) {
        return cell.text != viewer::kMissing;
    }
    if (cell.text == viewer::kMissing) {
        return nullptr;
    }
    if (cell.date) {
        return IsoDateText(*cell.date);
    }
    if (column == FieldColumn::kDistance || column == FieldColumn::kAverageFigure ||
        column == FieldColumn::kTrainerWinPercent || column == FieldColumn::kJockeyWinPercent) {
        // These columns can carry a fraction, so they are read from the shown text before the
        // whole-number case below. Whatever follows the number is ignored.
        double value = 0;
        const auto [end, fault] =
            std::from_chars(cell.text.data(), cell.text.data() + cell.text.size(), value);
        return fault != std::errc{} ? Json(nullptr) : Json(value);
    }
    if (cell.number) {
        return static_cast<long long>(*cell.number);
    }
    if (column == FieldColumn::kTrainer || column == FieldColumn::kJockey) {
        // The files' own text, as the block's members have it: the table lower-cases letters.
        return TextOf(UpperName(cell.text));
    }
    return TextOf(cell.text);
}

}  // namespace

std::string ReportJson(DataSet& data, const ShownRaces& shown, const RaceMap* map,
                       const JsonRequest& request) {
    // dump() throws on a string that is not valid UTF-8, which is why names are converted before
    // they are put into the object.
    return ReportObject(data, shown, map, request).dump();
}

std::string FieldRowJson(DataSet& data, const viewer::FieldRow& row, const JsonRequest& request) {
    // Null map, no chart start and no records: a row's object has the common members alone. The
    // braces fill JsonRequest by position, so a change in the order of its fields must be made
    // here too.
    Json report = ReportObject(data, row.shown, nullptr, {request.today, {}, false, request.asOf});
    report["name"] = Latin1ToUtf8(row.typed);
    report["onFile"] = row.onFile;
    report["nearest"] = row.nearest.empty() ? Json(nullptr) : TextOf(row.nearest);
    Json cells = Json::object();
    for (std::size_t c = 0; c < viewer::kFieldColumns; ++c) {
        // The column number picks both the member name and the cell, so kRowMembers must stay in
        // the order of FieldColumn.
        cells[std::string(kRowMembers.at(c))] = CellJson(row, c);
    }
    report["row"] = std::move(cells);
    return report.dump();
}

}  // namespace stalvo::reportcli

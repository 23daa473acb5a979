/*
 * Turns the JSON text of a data set's source into a Source and writes a Source back as JSON.
 * ParseSource first builds the whole tree, then converts people, horses and races in that order,
 * because a race's entries name their horses and are stored as positions in the horse list. The
 * small field readers below check presence, type and range, and report a bad field as a
 * SourceError whose text begins with the place of the fault. WriteSourceJson goes the other way
 * item by item, giving the field names and forms that the parsers accept.
 */
#include "tools/datatool/source.h"

#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unordered_map>

#include "data/names.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/iso_date.h"

namespace stalvo::datatool {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// The place is built up from the outside in by the callers. A track of 70 in the first race gives:
// race 1, "track": 70 is outside 0…63. Since this never returns, callers go on below a failed
// check as if it had passed.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw SourceError(where + ": " + what);
}

// Rejects fields the format does not know, so that a misspelt field is not silently ignored.
void CheckFields(const json& object, const std::string& where,
                 std::initializer_list<const char*> known) {
    // Parsers call this before they look up fields. On anything but an object, at() would throw
    // the JSON library's own exception, and outside the parse step nothing turns that into a
    // SourceError.
    if (!object.is_object()) {
        Fail(where, "must be a JSON object");
    }
    for (const auto& item : object.items()) {
        bool found = false;
        for (const char* name : known) {
            found = found || item.key() == name;
        }
        if (!found) {
            Fail(where, "unknown field \"" + item.key() + "\"");
        }
    }
}

// The field must be present: callers test it with Require or contains() first, as at() throws a
// library exception otherwise. Both bounds are inclusive, and callers rely on them when they cast
// the result to a narrower type.
std::int64_t Integer(const json& object, const char* field, const std::string& where,
                     std::int64_t low, std::int64_t high) {
    const std::string name = where + ", \"" + field + "\"";
    const json& value = object.at(field);
    std::int64_t number = 0;
    // The unsigned test has to come first, because is_number_integer() is also true for unsigned
    // values. The library stores numbers without a minus sign as unsigned, so this is the usual
    // branch.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        // From 9223372036854775808 upwards the cast below would give a negative number, which
        // could slip into a range that allows negatives or be reported wrongly.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
            Fail(name, "is outside " + std::to_string(low) + "…" + std::to_string(high));
        }
        number = static_cast<std::int64_t>(u);
    } else if (value.is_number_integer()) {
        number = value.get<std::int64_t>();
    } else {
        // A number written with a fraction or an exponent, such as 5.0, is a floating-point value
        // to the library and is refused here even when it is whole.
        Fail(name, "must be a whole number");
    }
    if (number < low || number > high) {
        Fail(name, std::to_string(number) + " is outside " + std::to_string(low) + "…" +
                       std::to_string(high));
    }
    return number;
}

// Only an absent field gets the fallback. An explicit null counts as present and fails in Integer.
// The fallback itself is not checked against the range.
std::int64_t IntegerOr(const json& object, const char* field, const std::string& where,
                       std::int64_t low, std::int64_t high, std::int64_t fallback) {
    return object.contains(field) ? Integer(object, field, where, low, high) : fallback;
}

bool BoolOr(const json& object, const char* field, const std::string& where, bool fallback) {
    if (!object.contains(field)) {
        return fallback;
    }
    const json& value = object.at(field);
    // There is no conversion from 0 and 1 or from strings.
    if (!value.is_boolean()) {
        Fail(where + ", \"" + field + "\"", "must be true or false");
    }
    return value.get<bool>();
}

std::string Text(const json& object, const char* field, const std::string& where) {
    if (!object.contains(field)) {
        Fail(where, std::string("\"") + field + "\" is missing");
    }
    const json& value = object.at(field);
    if (!value.is_string()) {
        Fail(where + ", \"" + field + "\"", "must be a string");
    }
    return value.get<std::string>();
}

// Tests presence only. A null passes here and is judged by the reader that follows.
void Require(const json& object, const char* field, const std::string& where) {
    if (!object.contains(field)) {
        Fail(where, std::string("\"") + field + "\" is missing");
    }
}

// A number in −120…120 or null.
std::optional<std::int8_t> Value(const json& value, const std::string& where) {
    if (value.is_null()) {
        return std::nullopt;
    }
    // This test covers signed and unsigned whole numbers alike, so one check serves both before
    // the sign is looked at below.
    if (!value.is_number_integer()) {
        Fail(where, "must be a whole number from -120 to 120 or null");
    }
    // A huge unsigned number is only ever out of range: keep it from wrapping negative.
    const std::int64_t number = value.is_number_unsigned() && value.get<std::uint64_t>() > 1000
                                    ? 1000
                                    : value.get<std::int64_t>();
    // The range lies inside that of a signed byte (-128 to 127), so the cast below loses nothing.
    if (number < -120 || number > 120) {
        Fail(where, std::to_string(number) + " is outside -120…120");
    }
    return static_cast<std::int8_t>(number);
}

// Strict "YYYY-MM-DD" of a real day within the day-number range 1973-11-28 … 2153-05-03.
DayNumber ParseDate(const json& value, const std::string& where) {
    if (!value.is_string()) {
        Fail(where, "must be a date \"YYYY-MM-DD\"");
    }
    const std::string text = value.get<std::string>();
    const cli::IsoDate date = cli::ParseIsoDate(text);
    // The fault text comes from the date parser; the checks after this line may rely on a real
    // calendar day.
    if (!date.date) {
        Fail(where, date.fault);
    }
    const DayNumber number = DateToDayNumber(*date.date);
    // Dates outside the range do not convert back.
    if (DayNumberToDate(number) != *date.date) {
        Fail(where, text + " is outside 1973-11-28…2153-05-03");
    }
    return number;
}

// There are three outcomes. An absent field gives no override, so the key is left for the writer
// to compute; the string "none" forces an empty key; an object spells out a key. The key is not
// compared with the races of the source, so one that points at no listed race is kept as it is.
std::optional<KeyOverride> ParseOverride(const json& object, const char* field,
                                         const std::string& where) {
    if (!object.contains(field)) {
        return std::nullopt;
    }
    const json& value = object.at(field);
    const std::string name = where + ", \"" + field + "\"";
    if (value.is_string() && value.get<std::string>() == "none") {
        return KeyOverride{true, {}};
    }
    if (!value.is_object()) {
        Fail(name, "must be \"none\" or {\"date\", \"track\", \"race\", \"entry\"}");
    }
    CheckFields(value, name, {"date", "track", "race", "entry"});
    Require(value, "date", name);
    Require(value, "track", name);
    Require(value, "race", name);
    Require(value, "entry", name);
    const DayNumber day = ParseDate(value.at("date"), name + ", \"date\"");
    // Track numbers up to 63 fit six bits, race and entry numbers up to 31 fit five. The entry
    // sits in the lowest five bits of a key, the ones RaceKeyValue masks off.
    const auto track = Integer(value, "track", name, 0, 63);
    const auto race = Integer(value, "race", name, 0, 31);
    const auto entry = Integer(value, "entry", name, 0, 31);
    return KeyOverride{false,
                       MakeChartKey(day, static_cast<unsigned>(track), static_cast<unsigned>(race),
                                    static_cast<unsigned>(entry))};
}

// A name as the viewer takes a typed one: a to z upper-cased; trailing blanks do not count.
std::string NameText(const json& object, const char* field, const std::string& where) {
    // Horse names in the horse list and in entries both pass through here, which is what makes
    // them match: "Red Fox " in an entry finds "RED FOX" in the list. A name of blanks alone
    // becomes empty and is not refused here.
    std::string name = UpperName(Text(object, field, where));
    while (!name.empty() && name.back() == ' ') {
        name.pop_back();
    }
    return name;
}

std::vector<Person> ParsePeople(const json& root, const char* field, std::int64_t maxCode) {
    std::vector<Person> people;
    // A missing list is the same as an empty one.
    if (!root.contains(field)) {
        return people;
    }
    const json& list = root.at(field);
    if (!list.is_array()) {
        Fail(std::string("\"") + field + "\"", "must be a list");
    }
    // Drops the last letter to name a single item, so "jockeys" gives "jockey 1", "jockey 2" and
    // so on. The field name passed in therefore has to be a plural in s.
    const std::string kind = std::string(field).substr(0, std::string(field).size() - 1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = kind + " " + std::to_string(i + 1);
        CheckFields(list[i], where, {"code", "name"});
        Require(list[i], "code", where);
        Person person;
        // The lowest code for a person is 1, while 0 is what a horse or an entry gets when it
        // names no trainer or jockey. maxCode must fit 16 bits for the cast to hold.
        person.code = static_cast<std::uint16_t>(Integer(list[i], "code", where, 1, maxCode));
        person.name = NameText(list[i], "name", where);
        people.push_back(std::move(person));
    }
    return people;
}

Horse ParseHorse(const json& object, std::size_t index) {
    // Until the name is read, the horse can only be placed by its position, counted from 1. The
    // name is read first so that later faults can quote it.
    std::string where = "horse " + std::to_string(index + 1);
    CheckFields(object, where, {"name", "foaled", "mark", "trainer", "run", "latest"});
    Horse horse;
    horse.name = NameText(object, "name", where);
    where = "horse \"" + horse.name + "\"";
    Require(object, "foaled", where);
    horse.foaled = static_cast<int>(Integer(object, "foaled", where, kFirstFoaled, kLastFoaled));
    horse.mark = BoolOr(object, "mark", where, false);
    horse.trainer =
        static_cast<std::uint16_t>(IntegerOr(object, "trainer", where, 0, kMaxTrainerCode, 0));
    horse.run = static_cast<int>(IntegerOr(object, "run", where, 1, 2, 1));
    // Stays empty when the field is absent, and HorseJson then leaves the field out again.
    horse.latest = ParseOverride(object, "latest", where);
    return horse;
}

Entry ParseEntry(const json& object, const std::string& where,
                 const std::unordered_map<std::string, std::uint32_t>& horseIndex) {
    CheckFields(object, where, {"horse", "trainer", "jockey", "margin", "figure", "previous"});
    Entry entry;
    const std::string name = NameText(object, "horse", where);
    // The map holds the names as NameText gives them, and the stored value is the horse's position
    // in Source::horses. All horses must therefore be parsed before the first entry.
    const auto found = horseIndex.find(name);
    if (found == horseIndex.end()) {
        Fail(where, "unknown horse \"" + name + "\" (not in \"horses\")");
    }
    entry.horse = found->second;
    entry.trainer =
        static_cast<std::uint16_t>(IntegerOr(object, "trainer", where, 0, kMaxTrainerCode, 0));
    entry.jockey =
        static_cast<std::uint16_t>(IntegerOr(object, "jockey", where, 0, kMaxJockeyCode, 0));
    // A null margin is treated like an absent one. The trainer and jockey fields differ: a null
    // there is a fault, and only leaving them out gives 0.
    if (object.contains("margin") && !object.at("margin").is_null()) {
        entry.margin = static_cast<std::uint8_t>(Integer(object, "margin", where, 0, 240));
    }
    if (object.contains("figure")) {
        // Value handles null itself, so presence is the only thing to test beforehand.
        entry.figure = Value(object.at("figure"), where + ", \"figure\"");
    }
    entry.previous = ParseOverride(object, "previous", where);
    return entry;
}

Race ParseRace(const json& object, std::size_t index,
               const std::unordered_map<std::string, std::uint32_t>& horseIndex) {
    // The race is placed by its position until its date, track and number are known. RaceLabel
    // reads exactly those three, so they have to be filled before it is called; after that, faults
    // read like "race 2001-05-06 track 3 race 7".
    std::string where = "race " + std::to_string(index + 1);
    CheckFields(object, where,
                {"date", "track", "race", "distance", "surface", "condition", "star", "class_byte",
                 "class_amount", "values", "run", "in_map", "entries"});
    Require(object, "date", where);
    Require(object, "track", where);
    Require(object, "race", where);
    Race race;
    race.day = ParseDate(object.at("date"), where + ", \"date\"");
    race.track = static_cast<std::uint8_t>(Integer(object, "track", where, 0, 63));
    race.race = static_cast<std::uint8_t>(Integer(object, "race", where, 0, 31));
    where = RaceLabel(race);
    Require(object, "distance", where);
    race.distance = static_cast<std::uint16_t>(Integer(object, "distance", where, 0, 65535));
    // The upper bounds of surface, condition, class byte and class amount are the largest numbers
    // that 2, 3, 8 and 14 bits can hold, so a value that passes fits its cast.
    race.surface = static_cast<std::uint8_t>(IntegerOr(object, "surface", where, 0, 3, 0));
    race.condition = static_cast<std::uint8_t>(IntegerOr(object, "condition", where, 0, 7, 0));
    race.star = BoolOr(object, "star", where, false);
    race.classByte = static_cast<std::uint8_t>(IntegerOr(object, "class_byte", where, 0, 255, 0));
    race.classAmount =
        static_cast<std::uint16_t>(IntegerOr(object, "class_amount", where, 0, 16383, 0));
    if (object.contains("values")) {
        const json& values = object.at("values");
        // The position in the list carries meaning, so a missing value has to be written as null
        // and a shorter list is refused.
        if (!values.is_array() || values.size() != 3) {
            Fail(where + ", \"values\"", "must be a list of three numbers or nulls");
        }
        for (std::size_t v = 0; v < 3; ++v) {
            race.values[v] = Value(values[v], where + ", race value " + std::to_string(v + 1));
        }
    }
    race.run = static_cast<int>(IntegerOr(object, "run", where, 1, 2, 1));
    // Races count as in the map unless the source says otherwise, which is why RaceJson writes
    // this field only when it is false.
    race.inMap = BoolOr(object, "in_map", where, true);
    if (object.contains("entries")) {
        const json& entries = object.at("entries");
        if (!entries.is_array()) {
            Fail(where + ", \"entries\"", "must be a list");
        }
        // Checked before any entry is parsed. The message spells out the limit as 31, so it has to
        // change together with kMaxEntries.
        if (entries.size() > kMaxEntries) {
            Fail(where, std::to_string(entries.size()) + " entries, at most 31 fit a race");
        }
        for (std::size_t k = 0; k < entries.size(); ++k) {
            // Entries keep the order of the list; their place in the message is counted from 1.
            race.entries.push_back(
                ParseEntry(entries[k], where + ", entry " + std::to_string(k + 1), horseIndex));
        }
    }
    return race;
}

// The key must be present, as it is dereferenced unchecked; callers test it first. The two forms
// written are the ones ParseOverride reads. The ordered JSON type keeps fields in the order they
// are set, here and in the functions below.
ojson KeyJson(const std::optional<KeyOverride>& key) {
    if (key->none) {
        return "none";
    }
    ojson object = ojson::object();
    object["date"] = DateText(KeyDay(key->key));
    object["track"] = KeyTrack(key->key);
    object["race"] = KeyRace(key->key);
    object["entry"] = KeyEntry(key->key);
    return object;
}

ojson ValueJson(const std::optional<std::int8_t>& value) {
    // Both arms are wrapped so that they have one type; an empty value becomes an explicit null,
    // which Value reads back as empty.
    return value ? ojson(static_cast<int>(*value)) : ojson(nullptr);
}

// The list of people, one a line, and its closing bracket.
std::string PeopleJson(const std::vector<Person>& people) {
    std::string out;
    for (std::size_t i = 0; i < people.size(); ++i) {
        // The separator goes before each item, so no comma is left after the last one. The opening
        // bracket is the caller's, and an empty list closes on the same line as "[]".
        out += i == 0 ? "\n    " : ",\n    ";
        out += ojson{{"code", people[i].code}, {"name", people[i].name}}.dump();
    }
    return out + (people.empty() ? "]" : "\n  ]");
}

std::string HorseJson(const Horse& horse) {
    ojson object = ojson::object();
    object["name"] = horse.name;
    object["foaled"] = horse.foaled;
    object["mark"] = horse.mark;
    object["trainer"] = horse.trainer;
    object["run"] = horse.run;
    // Written only when set, since leaving it out has a meaning of its own for ParseOverride.
    if (horse.latest) {
        object["latest"] = KeyJson(horse.latest);
    }
    return object.dump();
}

std::string EntryJson(const Entry& entry, const std::vector<Horse>& horses) {
    ojson object = ojson::object();
    // The position is turned back into a name. One past the end of the list gives an empty name
    // instead of reading outside it.
    object["horse"] = entry.horse < horses.size() ? horses[entry.horse].name : "";
    object["trainer"] = entry.trainer;
    object["jockey"] = entry.jockey;
    object["margin"] = entry.margin ? ojson(int{*entry.margin}) : ojson(nullptr);
    object["figure"] = ValueJson(entry.figure);
    if (entry.previous) {
        object["previous"] = KeyJson(entry.previous);
    }
    return object.dump();
}

// The race on one line, its entries one a line below it.
std::string RaceJson(const Race& race, const std::vector<Horse>& horses) {
    ojson object = ojson::object();
    object["date"] = DateText(race.day);
    object["track"] = race.track;
    object["race"] = race.race;
    object["distance"] = race.distance;
    object["surface"] = race.surface;
    object["condition"] = race.condition;
    object["star"] = race.star;
    object["class_byte"] = race.classByte;
    object["class_amount"] = race.classAmount;
    // Braces make a JSON array here because the items are numbers or nulls; the library would
    // build an object only from pairs that each begin with a string.
    object["values"] = {ValueJson(race.values[0]), ValueJson(race.values[1]),
                        ValueJson(race.values[2])};
    object["run"] = race.run;
    if (!race.inMap) {
        object["in_map"] = false;
    }
    std::string entries;
    for (std::size_t k = 0; k < race.entries.size(); ++k) {
        entries += k == 0 ? "\n      " : ",\n      ";
        entries += EntryJson(race.entries[k], horses);
    }
    std::string text = object.dump();
    // The entries are spliced into the finished object so that each can have its own line:
    // {"date":…,"run":1} loses its brace and goes on as ,"entries":[…]}. The comma is right only
    // because the object has fields already.
    text.pop_back();  // the closing brace
    return text + ",\"entries\":[" + entries + (race.entries.empty() ? "]}" : "\n    ]}");
}

}  // namespace

DayNumber ParseDateText(const std::string& text, const std::string& where) {
    // Wraps the text as a JSON string so that dates from elsewhere pass the same checks as those
    // in a source.
    return ParseDate(json(text), where);
}

std::string DateText(DayNumber day) {
    const CalendarDate date = DayNumberToDate(day);
    char text[32];
    // Zero padding gives the strict form ParseDate asks for, such as 1980-03-07.
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", unsigned{date.year}, unsigned{date.month},
                  unsigned{date.day});
    return text;
}

std::string RaceLabel(const Race& race) {
    return "race " + DateText(race.day) + " track " + std::to_string(race.track) + " race " +
           std::to_string(race.race);
}

namespace {

// The JSON library's message without its own name for it: "[json.exception.parse_error.101]
// parse error at line 1, column 2: syntax error ..." gives " at line 1, column 2: syntax error
// ...".
std::string JsonFault(std::string_view what) {
    if (what.rfind("[json.exception.", 0) == 0) {
        const auto close = what.find("] ");
        // When the closing bracket of the prefix is not found, the whole message is dropped and
        // the caller's general sentence stands alone.
        what.remove_prefix(close == std::string_view::npos ? what.size() : close + 2);
    }
    constexpr std::string_view kParseErrorAt = "parse error at ";
    if (what.rfind(kParseErrorAt, 0) == 0) {
        // The prefix has 15 characters and 12 are removed. The rest follows the caller's sentence
        // after a space, with no colon.
        what.remove_prefix(kParseErrorAt.size() - 3);  // keeps "at "
        return " " + std::string(what);
    }
    constexpr std::string_view kParseError = "parse error: ";
    if (what.rfind(kParseError, 0) == 0) {
        what.remove_prefix(kParseError.size());
    }
    // Messages without a position end up here, such as the one for a number too large for a
    // double, and follow the caller's sentence after a colon.
    return what.empty() ? std::string() : ": " + std::string(what);
}

// The tree of a JSON text as json::parse makes it, with a look for a signal at each value: a
// large source takes seconds to parse, and Ctrl-C ends the build within moments rather than at
// the end of the parse.
class InterruptibleTree {
  public:
    // The tree is built directly in `root`, which must outlive this object.
    explicit InterruptibleTree(json& root) : tree_(root) {}

    bool null() { return Look() && tree_.null(); }
    bool boolean(bool value) { return Look() && tree_.boolean(value); }
    bool number_integer(json::number_integer_t value) {
        return Look() && tree_.number_integer(value);
    }
    bool number_unsigned(json::number_unsigned_t value) {
        return Look() && tree_.number_unsigned(value);
    }
    bool number_float(json::number_float_t value, const json::string_t& text) {
        return Look() && tree_.number_float(value, text);
    }
    bool string(json::string_t& value) { return Look() && tree_.string(value); }
    bool binary(json::binary_t& value) { return Look() && tree_.binary(value); }
    bool start_object(std::size_t count) { return Look() && tree_.start_object(count); }
    // Keys and closing brackets go without a look of their own: a key is followed by a value, and
    // that value looks.
    bool key(json::string_t& value) { return tree_.key(value); }
    bool end_object() { return tree_.end_object(); }
    bool start_array(std::size_t count) { return Look() && tree_.start_array(count); }
    bool end_array() { return tree_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) {
        // The library's tree builder throws the error here, as its exceptions are on by default.
        // ParseSource catches it and words it anew.
        return tree_.parse_error(position, token, error);
    }

  private:
    // Stops the parse by throwing, not by returning false; the constant true only lets the call
    // stand in front of && in the handlers.
    static bool Look() {
        cli::ThrowIfInterrupted();
        return true;
    }

    // This type is in the library's detail namespace, outside its documented interface, so an
    // update of the library may change it.
    nlohmann::detail::json_sax_dom_parser<json> tree_;
};

json ParseJson(const std::string& text) {
    json root;
    InterruptibleTree tree(root);
    // The result can be ignored because a syntax error throws. Parsing is strict by default, so
    // text after the end of the JSON value is an error too.
    json::sax_parse(text, &tree);
    return root;
}

}  // namespace

Source ParseSource(const std::string& jsonText) {
    json root;
    try {
        root = ParseJson(jsonText);
    } catch (const json::exception& error) {
        // Syntax errors, and numbers that no double can hold (out_of_range 406).
        throw SourceError("the source is not valid JSON" + JsonFault(error.what()));
    }
    // Each of the four lists may be missing, so {} gives an empty source, while a list at the top
    // level is refused.
    CheckFields(root, "the source", {"jockeys", "trainers", "horses", "races"});
    Source source;
    source.jockeys = ParsePeople(root, "jockeys", kMaxJockeyCode);
    source.trainers = ParsePeople(root, "trainers", kMaxTrainerCode);
    // Maps a horse's name to its position in Source::horses, for ParseRace and ParseEntry.
    std::unordered_map<std::string, std::uint32_t> horseIndex;
    if (root.contains("horses")) {
        const json& horses = root.at("horses");
        if (!horses.is_array()) {
            Fail("\"horses\"", "must be a list");
        }
        for (std::size_t i = 0; i < horses.size(); ++i) {
            // Converting the tree takes time of its own after the parse, so the signal is looked
            // at for each horse and each race as well.
            cli::ThrowIfInterrupted();
            Horse horse = ParseHorse(horses[i], i);
            // Names are compared after NameText, so "red fox" and "RED FOX" clash. The position
            // stored is right because horses are appended in list order and none is skipped.
            if (!horseIndex.emplace(horse.name, static_cast<std::uint32_t>(i)).second) {
                Fail("horse \"" + horse.name + "\"", "is listed twice");
            }
            source.horses.push_back(std::move(horse));
        }
    }
    // Looked up by name in the finished tree, so the races may stand before the horses in the
    // text.
    if (root.contains("races")) {
        const json& races = root.at("races");
        if (!races.is_array()) {
            Fail("\"races\"", "must be a list");
        }
        for (std::size_t i = 0; i < races.size(); ++i) {
            cli::ThrowIfInterrupted();
            source.races.push_back(ParseRace(races[i], i, horseIndex));
        }
    }
    return source;
}

std::string SourceToJson(const Source& source) {
    // Holds the whole text in memory; for a large data set, writing straight to a stream with
    // WriteSourceJson avoids that.
    std::ostringstream text;
    WriteSourceJson(source, text);
    return text.str();
}

void WriteSourceJson(const Source& source, std::ostream& stream) {
    // Written by hand, one item a line and passed on item by item, so that a large data set
    // needs neither a JSON tree nor a whole text of itself in memory.
    stream << "{\n  \"jockeys\": [" << PeopleJson(source.jockeys) << ",\n  \"trainers\": ["
           << PeopleJson(source.trainers) << ",\n  \"horses\": [";
    for (std::size_t i = 0; i < source.horses.size(); ++i) {
        stream << (i == 0 ? "\n    " : ",\n    ") << HorseJson(source.horses[i]);
    }
    stream << (source.horses.empty() ? "]" : "\n  ]") << ",\n  \"races\": [";
    for (std::size_t i = 0; i < source.races.size(); ++i) {
        // The horse list goes along because entries hold only positions and the text needs names.
        stream << (i == 0 ? "\n    " : ",\n    ") << RaceJson(source.races[i], source.horses);
    }
    stream << (source.races.empty() ? "]" : "\n  ]") << "\n}\n";
}

}  // namespace stalvo::datatool

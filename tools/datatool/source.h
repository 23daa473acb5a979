// The readable source of a data set: jockeys, trainers, horses and races, as `stalvo-data build`
// takes them in JSON and `stalvo-data dump --json` gives them back.
//
// Entries refer to horses by their position in `horses`; races hold their entries in finishing
// order. Keys, chains, sorted runs and record numbers are not part of the source: the writer
// computes them (writer.h), except where an override says otherwise.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "data/chart_record.h"
#include "data/horse_record.h"
#include "data/person_record.h"

namespace stalvo::datatool {

// A source that cannot be read or breaks a limit of the file formats. The message names the item.
class SourceError : public std::runtime_error {
  public:
    explicit SourceError(const std::string& message)
        : std::runtime_error(message), message_(std::make_shared<const std::string>(message)) {}
    // The whole message: what() ends at a NUL that a name of the source may hold.
    const std::string& message() const noexcept { return *message_; }

  private:
    std::shared_ptr<const std::string> message_;  // shared: copying the error cannot fail
};

// A chart key given in place of a computed one. `none` stands for the "no start" value of the
// field it replaces: four 0xFF bytes for a previous start, four zero bytes for a latest start.
struct KeyOverride {
    bool none = false;
    ChartKey key{};

    friend bool operator==(const KeyOverride&, const KeyOverride&) = default;
};

struct Person {
    std::uint16_t code = 0;  // jockeys 1…16,383, trainers 1…32,767
    std::string name;        // capitals, blank, ' - . @; at most 48 characters

    friend bool operator==(const Person&, const Person&) = default;
};

struct Horse {
    std::string name;  // at most 24 characters of the packed code
    int foaled = 0;    // 1980…2107
    bool mark = false;
    std::uint16_t trainer = 0;
    int run = 1;  // 1 or 2: the HORSE.IDX run that holds the horse
    std::optional<KeyOverride> latest;

    friend bool operator==(const Horse&, const Horse&) = default;
};

struct Entry {
    std::uint32_t horse = 0;  // index into Source::horses
    std::uint16_t trainer = 0;
    std::uint16_t jockey = 0;
    std::optional<std::uint8_t> margin;  // quarter lengths, 0…240
    std::optional<std::int8_t> figure;   // runner value 4, −120…120
    std::optional<KeyOverride> previous;

    friend bool operator==(const Entry&, const Entry&) = default;
};

struct Race {
    DayNumber day = 0;
    std::uint8_t track = 0;  // 0…63
    std::uint8_t race = 0;   // 0…31
    std::uint16_t distance = 0;
    std::uint8_t surface = 0;    // 0…3
    std::uint8_t condition = 0;  // 0…7
    bool star = false;
    std::uint8_t classByte = 0;
    std::uint16_t classAmount = 0;  // 0…16,383; stored shifted left by 2
    std::array<std::optional<std::int8_t>, 3> values{};
    int run = 1;  // 1 or 2: the CHART.MAP run that holds the race
    bool inMap = true;
    std::vector<Entry> entries;

    friend bool operator==(const Race&, const Race&) = default;
};

struct Source {
    std::vector<Person> jockeys;
    std::vector<Person> trainers;
    std::vector<Horse> horses;
    std::vector<Race> races;

    friend bool operator==(const Source&, const Source&) = default;
};

// Limits of the file formats.
inline constexpr std::uint16_t kMaxJockeyCode = 16383;
inline constexpr std::uint16_t kMaxTrainerCode = 32767;
inline constexpr std::size_t kMaxIndexedRecords = 524287;  // reach of both halving searches
inline constexpr std::uint32_t kMaxRaceRecord = 4194303;
inline constexpr std::size_t kMaxEntries = kMostEntries;
inline constexpr int kFirstFoaled = kFoalingYearBase;
inline constexpr int kLastFoaled = kFoalingYearBase + kFoalingOffsetMask;

// Parses the JSON source. Throws SourceError naming the item for bad JSON, a wrong type, a
// value outside its field, an unknown field or an unknown horse.
Source ParseSource(const std::string& jsonText);

// The JSON text of a source, in the form ParseSource reads. Fields at their default are left out.
std::string SourceToJson(const Source& source);
// The same text, written to a stream item by item.
void WriteSourceJson(const Source& source, std::ostream& out);

// The day number of a "YYYY-MM-DD" date from 1973-11-28 to 2153-05-03; otherwise SourceError
// "<where>: 2018-02-30 is not a date".
DayNumber ParseDateText(const std::string& text, const std::string& where = "the date");

// "YYYY-MM-DD" of a day number.
std::string DateText(DayNumber day);

// "race 2018-06-09 track 5 race 7": how messages name a race.
std::string RaceLabel(const Race& race);

}  // namespace stalvo::datatool

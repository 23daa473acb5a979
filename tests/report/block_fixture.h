// Race tables built field by field, name texts from a small map, and box drawings turned into
// the code page 437 bytes of the report.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/bytes.h"
#include "data/chart_record.h"
#include "data/report_run.h"
#include "report/block.h"

namespace stalvo::testing {

// Input for the horse's summary record. The defaults make a valid horse, so a test sets just the
// values it is about.
struct HorseSpec {
    std::string name = "SAMPLE RUNNER";
    DayNumber latestDay = 0;
    std::uint16_t trainer = 1;
    // Shares one byte with mark, which takes the top bit, so this must stay below 128. The default
    // 34 is stored as 0x22, or as 0xA2 with the mark set.
    unsigned foalingOffset = 34;
    bool mark = false;
};

// Input for one race entry, the race's own values and the horse's start in it together. Values
// marked as biased are stored with 120 added, so 200 means +80.
struct RaceSpec {
    DayNumber day = 16000;
    unsigned track = 5;
    unsigned race = 7;
    unsigned entry = 1;
    std::uint16_t previousDay = 0xFFFF;  // 0xFFFF: no earlier start
    std::uint16_t distance = 1320;
    std::uint8_t course = 0;
    std::uint8_t classByte = 0x48;
    std::uint16_t classWord = 0;
    std::uint8_t raceValue1 = 200;  // biased: +80
    std::uint8_t raceValue2 = 200;
    std::uint8_t raceValue3 = 200;
    std::uint16_t trainer = 1;
    std::uint16_t jockey = 1;
    std::uint8_t margin = 0;
    std::uint8_t runnerValue4 = 120;  // biased: 0
};

// Fills a zeroed record at fixed offsets, so bytes without a field here stay 0. The day is written
// high byte first and the trainer low byte first, and swapping the two calls' byte order would
// give other values without any error.
inline HorseSummaryRecord MakeSummary(const HorseSpec& horse) {
    HorseSummaryRecord summary{};
    std::string name = horse.name;
    // Pads a short name with spaces and cuts a long one, so the loop below can read 20 characters
    // whatever the length. "SAMPLE RUNNER" has 13 and gets 7 spaces.
    name.resize(20, ' ');
    for (std::size_t i = 0; i < 20; ++i) {
        summary[i] = static_cast<std::uint8_t>(name[i]);
    }
    PutBigEndian16(summary, 20, horse.latestDay);
    PutLittleEndian16(summary, 24, horse.trainer);
    PutByte(summary, 31,
            static_cast<std::uint8_t>(horse.foalingOffset | (horse.mark ? 0x80u : 0u)));
    return summary;
}

// Builds the entry in two halves: the race's values from offset 0, and the horse's start from
// kEntryHalf. Both halves open with a chart key that differs only in its entry number, which is 0
// for the race itself.
inline RaceEntry MakeEntry(const RaceSpec& race) {
    RaceEntry entry{};
    const ChartKey raceKey = MakeChartKey(race.day, race.track, race.race, 0);
    CopyBytes(raceKey, 0, entry, 0, kChartKeySize);
    PutLittleEndian16(entry, kDistanceOffset, race.distance);
    PutByte(entry, kCourseOffset, race.course);
    PutByte(entry, kClassByteOffset, race.classByte);
    PutLittleEndian16(entry, kClassAmountOffset, race.classWord);
    // Fixed at 8 whatever race.entry holds, so a test can give entry 0 or 31 without touching the
    // count.
    PutByte(entry, kEntryCountOffset, 8);
    PutByte(entry, kRaceValue1Offset, race.raceValue1);
    PutByte(entry, kRaceValue1Offset + 1, race.raceValue2);
    PutByte(entry, kRaceValue1Offset + 2, race.raceValue3);
    const ChartKey startKey = MakeChartKey(race.day, race.track, race.race, race.entry);
    CopyBytes(startKey, 0, entry, kEntryHalf, kChartKeySize);
    PutBigEndian16(entry, kEntryHalf + kPreviousKeyOffset, race.previousDay);
    // Without an earlier start the two bytes after the day are 0xFF as well, which makes all four
    // bytes 0xFF. Otherwise they hold one fixed value, whatever the day.
    PutBigEndian16(entry, kEntryHalf + kPreviousKeyOffset + 2,
                   race.previousDay == 0xFFFF ? 0xFFFF : 0x1420);
    PutLittleEndian16(entry, kEntryHalf + kTrainerWordOffset, race.trainer);
    PutLittleEndian16(entry, kEntryHalf + kJockeyWordOffset, race.jockey);
    PutByte(entry, kEntryHalf + kMarginOffset, race.margin);
    PutByte(entry, kEntryHalf + kRunnerValue4Offset, race.runnerValue4);
    return entry;
}

template <typename Races>
RaceTable MakeTable(const HorseSpec& horse, const Races& races) {
    // Slot 0 takes the horse's summary twice, back to back, and the races follow from slot 1 in
    // the order given. Nothing is sorted here, so the caller must pass them in the order the
    // report expects, newest first.
    RaceTable table;
    const HorseSummaryRecord summary = MakeSummary(horse);
    CopyBytes(summary, 0, table.Slot(0), 0, kHorseSummarySize);
    CopyBytes(summary, 0, table.Slot(0), kHorseSummarySize, kHorseSummarySize);
    std::size_t slot = 1;
    for (const RaceSpec& race : races) {
        table.Slot(slot++) = MakeEntry(race);
    }
    return table;
}

// Name text as the name files give it: 32 characters, then 16 zero bytes.
inline std::string NameText(const std::string& name) {
    // Names are cut or padded to 32 characters before the zeros are added, so the result is 48
    // bytes long for any name.
    std::string text = name;
    text.resize(32, ' ');
    text.append(16, '\0');
    return text;
}

// Codes 1 and 2 have names, every other code prints as 0x7F.
class MapNames final : public PersonNames {
  public:
    // Public, so a test can add or change codes before it writes a line.
    std::map<std::uint16_t, std::string> jockeys{{1, "JOCKEY ONE"}, {2, "JOCKEY TWO"}};
    std::map<std::uint16_t, std::string> trainers{{1, "TRAINER ONE"}, {2, "TRAINER TWO"}};

    std::string JockeyText(std::uint16_t code) override { return Find(jockeys, code); }
    std::string TrainerText(std::uint16_t code) override { return Find(trainers, code); }

  private:
    // A code missing from the map is a normal case and gives the text for an unknown person, not
    // an error.
    static std::string Find(const std::map<std::uint16_t, std::string>& names, std::uint16_t code) {
        const auto it = names.find(code);
        return it == names.end() ? UnknownPersonText() : NameText(it->second);
    }
};

// Turns the box drawing characters (and ⌂ for 0x7F) of a UTF-8 picture into report bytes.
inline std::string FromDrawing(std::string_view drawing) {
    // The keys are views of string literals, which live as long as the program, so the map may
    // stay static.
    static const std::map<std::string_view, char> pieces = {
        {"┌", '\xDA'}, {"─", '\xC4'}, {"┬", '\xC2'}, {"┐", '\xBF'}, {"│", '\xB3'}, {"├", '\xC3'},
        {"┤", '\xB4'}, {"└", '\xC0'}, {"┴", '\xC1'}, {"┘", '\xD9'}, {"⌂", '\x7F'}};
    std::string bytes;
    std::size_t i = 0;
    // At each position a known glyph becomes one byte and i moves past its three UTF-8 bytes.
    // Anything else is copied a byte at a time, so the ASCII bar stays 0x7C while the drawn one
    // becomes 0xB3. A glyph missing from the map would pass through as its raw UTF-8 bytes.
    while (i < drawing.size()) {
        bool matched = false;
        for (const auto& [glyph, byte] : pieces) {
            if (drawing.substr(i, glyph.size()) == glyph) {
                bytes += byte;
                i += glyph.size();
                matched = true;
                break;
            }
        }
        if (!matched) {
            bytes += drawing[i++];
        }
    }
    return bytes;
}

// Joins drawn lines with CR LF after each.
inline std::string DrawnBlock(std::initializer_list<std::string_view> lines) {
    std::string text;
    for (std::string_view line : lines) {
        text += FromDrawing(line);
        text += "\r\n";
    }
    return text;
}

// The illustrative block of the sample runner (tests/run/fixtures/sample_runner.json, today
// 30 Jun 2018), as drawn, without its two opening empty lines.
inline const std::vector<std::string_view> kSampleRunnerDrawing = {
    " 21     4^SAMPLE RUNNER              ┌────────┬───────trainer one     ",
    " 28 09Jun18- 7Bel fast  6.0   1+ 2.1 │        |  43        │jockey one      A2  ",
    "                                     │        |       trainer two     ",
    " 72 12May18- 5Aqu good  8.0T  3- 1.2 │     -38~            │jockey two      S   ",
    "       +                             ├        +            ┤",
    "       +                             ├        +            ┤",
    "  - 01Mar18-10GPx slop  6.5   6- 7.3 │  .35   |            │jockey one      C25 ",
    "                                     └────────┴────────────┘",
};

// The sample runner's block as the report file holds it: two empty lines, then the drawing.
inline std::string SampleRunnerBytes() {
    std::string text = "\r\n\r\n";
    for (std::string_view line : kSampleRunnerDrawing) {
        text += FromDrawing(line);
        text += "\r\n";
    }
    return text;
}

}  // namespace stalvo::testing

#include "report/block.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/text_out.h"
#include "data/chart_record.h"
#include "data/people.h"
#include "report/date_text.h"
#include "report/text_forms.h"
#include "report/tracks.h"

namespace stalvo {

namespace {

// Code page 437 box pieces.
constexpr char kHorizontal = '\xC4';
constexpr char kVertical = '\xB3';
constexpr char kTopLeft = '\xDA';
constexpr char kTopRight = '\xBF';
constexpr char kTopTee = '\xC2';
constexpr char kBottomLeft = '\xC0';
constexpr char kBottomRight = '\xD9';
constexpr char kBottomTee = '\xC1';
constexpr char kLeftTee = '\xC3';
constexpr char kRightTee = '\xB4';

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::uint8_t kMargin = 37;  // columns before the box
constexpr unsigned kDayCountCap = 999;
constexpr std::uint16_t kNoPreviousDay = 0xFFFF;
constexpr std::uint16_t kMile = 1760;
constexpr std::size_t kJockeyColumns = 14;
constexpr std::size_t kTrainerColumns = 16;
constexpr unsigned kAgeWithoutField = 15;

// Race-entry offsets of the fields the block reads.
constexpr std::size_t kEntryStartKey = kEntryHalf;                            // 32–35
constexpr std::size_t kEntryPreviousDay = kEntryHalf + kPreviousKeyOffset;    // 36–37
constexpr std::size_t kEntryTrainerWord = kEntryHalf + kTrainerWordOffset;    // 44–45
constexpr std::size_t kEntryJockeyWord = kEntryHalf + kJockeyWordOffset;      // 46–47
constexpr std::size_t kEntryMargin = kEntryHalf + kMarginOffset;              // 59
constexpr std::size_t kEntryRunnerValue4 = kEntryHalf + kRunnerValue4Offset;  // 63

std::string TopEdge() {
    return kTopLeft + std::string(8, kHorizontal) + kTopTee + std::string(7, kHorizontal);
}

std::string TopEnd() {
    return std::string(5, kHorizontal) + kTopRight;
}

std::string TrainerEdge() {
    return kVertical + std::string(8, ' ') + '|' + std::string(7, ' ');
}

std::string EmptyFigureBox() {
    return kVertical + std::string(8, ' ') + '|' + std::string(12, ' ') + kVertical;
}

std::string LayoffBox() {
    return kLeftTee + std::string(8, ' ') + '+' + std::string(12, ' ') + kRightTee;
}

std::string BottomEdge() {
    return kBottomLeft + std::string(8, kHorizontal) + kBottomTee + std::string(12, kHorizontal) +
           kBottomRight;
}

std::string DayCountText(unsigned dayCount) {
    return IntegerText(dayCount, 3);
}

unsigned CappedDayCount(DayNumber later, DayNumber earlier) {
    const auto difference = static_cast<std::uint16_t>(later - earlier);
    return std::min<unsigned>(difference, kDayCountCap);
}

std::string PersonColumns(const std::string& text, std::size_t columns) {
    return FirstChars(LowerCaseLetters(text), columns);
}

std::string FinishText(unsigned entryNumber) {
    if (entryNumber == 0 || entryNumber == 31) {
        return "   -";
    }
    return IntegerText(entryNumber, 3) + (entryNumber == 1 ? "+" : "-");
}

std::string MarginText(std::uint8_t margin) {
    if (margin > 240) {
        return "  - ";
    }
    return IntegerText(margin / 4, 2) + "." + IntegerText(margin % 4, 1);
}

HorseSummaryRecord SummaryOf(const RaceTable& table) {
    HorseSummaryRecord summary{};
    CopyBytes(table.Slot(0), 0, summary, 0, kHorseSummarySize);
    return summary;
}

void WriteLine(TextOut& out, const std::string& text) {
    out.Write(text);
    out.Write(kLineEnd);
}

}  // namespace

std::string FilePersonNames::JockeyText(std::uint16_t code) {
    return jockeys_.JockeyText(code);
}

std::string FilePersonNames::TrainerText(std::uint16_t code) {
    return trainers_.TrainerText(code);
}

std::string UnknownPersonText() {
    return std::string(kPersonTextLength, '\x7F');
}

std::string FurlongText(std::uint16_t yards) {
    const unsigned tenths = (static_cast<unsigned>(yards) + 11) / 22;
    return IntegerText(tenths / 10, 2) + "." + std::to_string(tenths % 10);
}

std::string FigureBox(int figure, const FigurePar& par, std::uint8_t courseByte,
                      std::uint16_t distance) {
    const int p = std::clamp(figure - par.par + 7, 0, 17);
    std::string box = EmptyFigureBox();
    // Box characters are numbered from 1.
    auto put = [&box](int character, char c) {
        box.at(static_cast<std::size_t>(character - 1)) = c;
    };
    const unsigned condition = ConditionIndex(courseByte);
    if (condition == 2 || condition == 3) {
        put(p + 2, '.');
    }
    if (TurfFlag(courseByte) != 0) {
        put(p + 2, '-');
    }
    const std::string digits = TwoDigitText(figure);
    put(p + 3, digits.at(0));
    put(p + 4, digits.at(1));
    const bool otherSide = par.usualDistance == kMile ? distance < kMile : distance >= kMile;
    if (otherSide) {
        put(p + 5, '~');
    }
    return box;
}

BlockLine HeaderLine(const HorseSummaryRecord& summary, DayNumber today, std::uint16_t thisYear,
                     PersonNames& names) {
    const DayNumber latest = SummaryLatestDay(summary);
    const bool noStart = latest == 0;
    BlockLine line;
    std::string& text = line.text;
    if (noStart) {
        text = "  -";
    } else {
        line.dayCount = CappedDayCount(today, latest);
        text = DayCountText(line.dayCount);
    }
    text += ' ';

    const int age =
        static_cast<int>(thisYear) - 1980 - static_cast<int>(SummaryFoalingOffset(summary));
    int indent = 0;
    if (noStart) {
        indent = 4;
    } else if (age < 5) {
        indent = std::min(2 * (5 - age), 4);
    }
    text += RepeatChar(static_cast<std::uint8_t>(indent), ' ');
    if (noStart || age == static_cast<int>(kAgeWithoutField)) {
        text += "    ";
    } else {
        text += IntegerText(age, 3) + (SummaryMark(summary) ? "+" : "^");
    }
    for (std::size_t i = 0; i < 20; ++i) {
        text += static_cast<char>(Byte(summary, i));
    }
    text += RepeatChar(static_cast<std::uint8_t>(9 - indent), ' ');
    text += TopEdge();
    if (noStart) {
        text += TopEnd();
    } else {
        text += PersonColumns(names.TrainerText(SummaryTrainerCode(summary)), kTrainerColumns);
    }
    return line;
}

BlockLine RaceLine(const RaceEntry& entry, const FigurePar& par, PersonNames& names) {
    BlockLine line;
    std::string& text = line.text;
    const DayNumber raceDay = KeyDay(entry, kEntryStartKey);
    const std::uint16_t previousDay = BigEndian16(entry, kEntryPreviousDay);
    if (previousDay == kNoPreviousDay) {
        text = "  -";
    } else {
        line.dayCount = CappedDayCount(raceDay, previousDay);
        text = DayCountText(line.dayCount);
    }
    text += ' ';
    text += ShortDateText(raceDay) + "-" + IntegerText(KeyRace(entry, kEntryStartKey), 2) +
            TrackCode(KeyTrack(entry, kEntryStartKey));
    text += ' ';

    const std::uint8_t course = Byte(entry, kCourseOffset);
    text += ConditionWord(TurfFlag(course), ConditionIndex(course));
    text += ' ';
    const std::uint16_t distance = LittleEndian16(entry, kDistanceOffset);
    text += FurlongText(distance);
    text += SurfaceMark(course);
    text += FinishText(KeyEntry(entry, kEntryStartKey));
    text += MarginText(Byte(entry, kEntryMargin));
    text += ' ';

    const int figure = FigureScale(BiasedValue(Byte(entry, kEntryRunnerValue4)) +
                                   BiasedValue(Byte(entry, kRaceValue1Offset)));
    text += FigureBox(figure, par, course, distance);

    const auto jockeyCode =
        static_cast<std::uint16_t>(LittleEndian16(entry, kEntryJockeyWord) & 0x3FFFu);
    text += PersonColumns(names.JockeyText(jockeyCode), kJockeyColumns);
    text += "  ";
    text += ClassCode(Byte(entry, kClassByteOffset), LittleEndian16(entry, kClassAmountOffset));
    return line;
}

std::string TrainerLine(std::uint16_t trainerCode, PersonNames& names) {
    return RepeatChar(kMargin, ' ') + TrainerEdge() +
           PersonColumns(names.TrainerText(trainerCode), kTrainerColumns);
}

std::string LayoffLine() {
    return "       +" + RepeatChar(29, ' ') + LayoffBox();
}

std::string ClosingLine() {
    return RepeatChar(kMargin, ' ') + BottomEdge();
}

void WriteLayoffLines(unsigned dayCount, std::uint8_t& lineCount, TextOut& out) {
    const unsigned lines = std::min(dayCount / 30, 3u);
    for (unsigned i = 0; i < lines && lineCount < kBlockLineLimit; ++i) {
        WriteLine(out, LayoffLine());
        ++lineCount;
    }
}

void WritePastPerformanceBlock(const RaceTable& table, std::uint16_t limit,
                               const BlockContext& context) {
    TextOut& out = context.out;
    out.Write(kLineEnd);
    const FigurePar par = ComputeFigurePar(table);
    const HorseSummaryRecord summary = SummaryOf(table);
    const BlockLine header = HeaderLine(summary, context.TodayDay, context.ThisYear, context.names);
    out.Write(kLineEnd);
    WriteLine(out, header.text);
    std::uint8_t lineCount = 1;
    std::uint16_t currentTrainer = SummaryTrainerCode(summary);
    WriteLayoffLines(header.dayCount, lineCount, out);

    // The table has room for 15 races whatever limit a caller passes.
    const std::size_t lastSlot = std::min<std::size_t>(limit, kRaceTableSlots - 1);
    for (std::size_t k = 1; k <= lastSlot && !table.SlotEnds(k); ++k) {
        const RaceEntry& entry = table.Slot(k);
        const auto trainer =
            static_cast<std::uint16_t>(LittleEndian16(entry, kEntryTrainerWord) & 0x7FFFu);
        if (trainer != currentTrainer) {
            currentTrainer = trainer;
            WriteLine(out, TrainerLine(trainer, context.names));
            if (++lineCount >= kBlockLineLimit) {
                break;
            }
        }
        const BlockLine race = RaceLine(entry, par, context.names);
        WriteLine(out, race.text);
        if (++lineCount >= kBlockLineLimit) {
            break;
        }
        if (k < limit) {
            WriteLayoffLines(race.dayCount, lineCount, out);
        }
        if (lineCount >= kBlockLineLimit) {
            break;
        }
    }
    WriteLine(out, ClosingLine());
}

}  // namespace stalvo

/*
 * Builds the past-performance block for one horse from a race table and sends it to the output
 * line by line. WritePastPerformanceBlock drives the work: the Append functions lay out one line
 * in a ShortText by fixed column widths, and WriteLine hands it on with its line end. The header
 * and race builders also return a day count, which WriteLayoffLines turns into gap lines below
 * them. One line counter runs through the block and stops it at the limit. RaceLine, FigureBox and
 * FurlongText wrap the same builders, so a piece made alone matches the one in the block.
 */
#include "report/block.h"

#include <algorithm>

#include "common/bytes.h"
#include "common/text_out.h"
#include "data/chart_record.h"
#include "data/people.h"
#include "report/date_text.h"
#include "report/short_text.h"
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
// Keeps the day count within its three columns.
constexpr unsigned kDayCountCap = 999;
// Has to be tested before subtracting: race day 10000 minus 0xFFFF wraps to 10001, which would
// print as 999 and bring three layoff lines.
constexpr std::uint16_t kNoPreviousDay = 0xFFFF;
constexpr std::uint16_t kMile = 1760;
constexpr std::size_t kJockeyColumns = 14;
constexpr std::size_t kTrainerColumns = 16;
// A horse of exactly this age gets four blanks instead of its age and mark.
constexpr unsigned kAgeWithoutField = 15;

// Race-entry offsets of the fields the block reads.
constexpr std::size_t kEntryStartKey = kEntryHalf;                            // 32–35
constexpr std::size_t kEntryPreviousDay = kEntryHalf + kPreviousKeyOffset;    // 36–37
constexpr std::size_t kEntryTrainerWord = kEntryHalf + kTrainerWordOffset;    // 44–45
constexpr std::size_t kEntryJockeyWord = kEntryHalf + kJockeyWordOffset;      // 46–47
constexpr std::size_t kEntryMargin = kEntryHalf + kMarginOffset;              // 59
constexpr std::size_t kEntryRunnerValue4 = kEntryHalf + kRunnerValue4Offset;  // 63

// Every piece of the box has one shape: its left edge at column 38, 8 columns of fill, the par
// column (47), more fill, and its right edge at column 60 when the piece reaches that far.
struct BoxPiece {
    char left;
    char fill;
    char parColumn;
    std::uint8_t fillAfter;
    char right;  // 0: the piece stops before column 60
};

// Stops after 1 + 8 + 1 + 7 = 17 columns, at column 54, so that a trainer name or the closing
// corner can follow from column 55.
constexpr BoxPiece kTopEdge{kTopLeft, kHorizontal, kTopTee, 7, 0};
constexpr BoxPiece kTrainerEdge{kVertical, ' ', '|', 7, 0};
// With 12 columns of fill after the par column the piece is 23 columns wide and ends at column 60.
constexpr BoxPiece kEmptyFigureBox{kVertical, ' ', '|', 12, kVertical};
constexpr BoxPiece kLayoffBox{kLeftTee, ' ', '+', 12, kRightTee};
constexpr BoxPiece kBottomEdge{kBottomLeft, kHorizontal, kBottomTee, 12, kBottomRight};

void AppendBoxPiece(ShortText& text, const BoxPiece& piece) {
    text.Append(piece.left);
    text.AppendRepeat(8, piece.fill);
    text.Append(piece.parColumn);
    text.AppendRepeat(piece.fillAfter, piece.fill);
    if (piece.right != 0) {
        text.Append(piece.right);
    }
}

// Closes the top edge after a header without a trainer: columns 55–60.
void AppendTopEnd(ShortText& text) {
    text.AppendRepeat(5, kHorizontal);
    text.Append(kTopRight);
}

void AppendDayCount(ShortText& text, unsigned dayCount) {
    AppendInteger(text, dayCount, 3);
}

unsigned CappedDayCount(DayNumber later, DayNumber earlier) {
    // The cast keeps the difference modulo 65536, so a later day that lies before the earlier one
    // gives a large number, not a negative one: 10 - 12 becomes 65534 and is capped to 999.
    const auto difference = static_cast<std::uint16_t>(later - earlier);
    return std::min<unsigned>(difference, kDayCountCap);
}

// Cuts a long name but does not pad a short one, so whatever follows the name moves left when the
// text has fewer than `columns` bytes.
void AppendPersonColumns(ShortText& text, std::string_view name, std::size_t columns) {
    AppendLowerCaseLetters(text, name.substr(0, columns));
}

// Four columns in each case. Numbers 0 and 31 print as a lone dash; 1 is set apart by a plus sign,
// so 1 gives "  1+" and 4 gives "  4-".
void AppendFinish(ShortText& text, unsigned entryNumber) {
    if (entryNumber == 0 || entryNumber == 31) {
        text.Append("   -");
        return;
    }
    AppendInteger(text, entryNumber, 3);
    text.Append(entryNumber == 1 ? '+' : '-');
}

// The margin counts quarters, and the digit after the point is the number of quarters left over,
// not a decimal: 9 prints as " 2.1", two and a quarter. The highest value printed is 240, as
// "60.0"; above that a dash fills the same four columns.
void AppendMargin(ShortText& text, std::uint8_t margin) {
    if (margin > 240) {
        text.Append("  - ");
        return;
    }
    AppendInteger(text, margin / 4, 2);
    text.Append('.');
    AppendInteger(text, margin % 4, 1);
}

void AppendFurlongs(ShortText& text, std::uint16_t yards) {
    // A tenth of a furlong is 22 yards, and adding 11 first rounds to the nearest one: 1430 yards
    // give 1441 / 22 = 65, printed as " 6.5".
    const unsigned tenths = (static_cast<unsigned>(yards) + 11) / 22;
    AppendInteger(text, tenths / 10, 2);
    text.Append('.');
    AppendInteger(text, tenths % 10);
}

void AppendFigureBox(ShortText& text, int figure, const FigurePar& par, std::uint8_t courseByte,
                     std::uint16_t distance) {
    // The 7 puts the first digit of a figure equal to the par on character 10, the par column. A
    // figure of 30 against a par of 28 gives p = 9, with digits on characters 12 and 13. The
    // limits keep the marks off the edges: p = 0 starts at character 2, and p = 17 ends at
    // character 22 of 23.
    const int p = std::clamp(figure - par.par + 7, 0, 17);
    ShortText box;
    AppendBoxPiece(box, kEmptyFigureBox);
    // Box characters are numbered from 1.
    auto put = [&box](int character, char c) {
        box.Set(static_cast<std::size_t>(character - 1), c);
    };
    const unsigned condition = ConditionIndex(courseByte);
    if (condition == 2 || condition == 3) {
        put(p + 2, '.');
    }
    // Uses the same place as the dot and comes after it, so on turf the dash replaces the dot.
    if (TurfFlag(courseByte) != 0) {
        put(p + 2, '-');
    }
    // The leading zero matters here: a figure of 7 becomes "07", and without it At(1) would throw.
    ShortText digits;
    AppendTwoDigit(digits, figure);
    put(p + 3, digits.At(0));
    put(p + 4, digits.At(1));
    // Marks a race run on the other side of a mile from the usual distance. Exactly 1760 yards
    // counts with the longer races: it gets the mark when the usual distance is 1320, and none
    // when it is 1760.
    const bool otherSide = par.usualDistance == kMile ? distance < kMile : distance >= kMile;
    if (otherSide) {
        put(p + 5, '~');
    }
    text.Append(box.view());
}

// Returns the day count that decides the layoff lines after the header.
unsigned AppendHeaderLine(ShortText& text, const HorseSummaryRecord& summary, DayNumber today,
                          std::uint16_t thisYear, PersonNames& names) {
    const DayNumber latest = SummaryLatestDay(summary);
    const bool noStart = latest == 0;
    // Stays 0 for a horse without a start, so no layoff lines follow its header.
    unsigned dayCount = 0;
    if (noStart) {
        text.Append("  -");
    } else {
        dayCount = CappedDayCount(today, latest);
        AppendDayCount(text, dayCount);
    }
    text.Append(' ');

    const int age =
        static_cast<int>(thisYear) - 1980 - static_cast<int>(SummaryFoalingOffset(summary));
    // Younger horses have age and name set further right: none from age 5 up, 2 columns at age 4,
    // 4 columns at age 3 or less. The padding after the name is 9 minus this indent, so the box
    // still begins at column 38 (4 + 4 + 20 + 9 = 37 columns before it).
    int indent = 0;
    if (noStart) {
        indent = 4;
    } else if (age < 5) {
        indent = std::min(2 * (5 - age), 4);
    }
    text.AppendRepeat(static_cast<std::size_t>(indent), ' ');
    if (noStart || age == static_cast<int>(kAgeWithoutField)) {
        text.Append("    ");
    } else {
        AppendInteger(text, age, 3);
        text.Append(SummaryMark(summary) ? '+' : '^');
    }
    for (std::size_t i = 0; i < 20; ++i) {
        text.Append(static_cast<char>(Byte(summary, i)));
    }
    text.AppendRepeat(static_cast<std::size_t>(9 - indent), ' ');
    AppendBoxPiece(text, kTopEdge);
    // A horse without a start has its top edge closed where the trainer name would otherwise
    // stand.
    if (noStart) {
        AppendTopEnd(text);
    } else {
        PersonTextBuffer name;
        AppendPersonColumns(text, names.TrainerTextInto(SummaryTrainerCode(summary), name),
                            kTrainerColumns);
    }
    return dayCount;
}

// Returns the day count that decides the layoff lines after the race.
unsigned AppendRaceLine(ShortText& text, const RaceEntry& entry, const FigurePar& par,
                        PersonNames& names) {
    // Stays 0 when there is no previous day, so such a race brings no layoff lines.
    unsigned dayCount = 0;
    const DayNumber raceDay = KeyDay(entry, kEntryStartKey);
    const std::uint16_t previousDay = BigEndian16(entry, kEntryPreviousDay);
    if (previousDay == kNoPreviousDay) {
        text.Append("  -");
    } else {
        dayCount = CappedDayCount(raceDay, previousDay);
        AppendDayCount(text, dayCount);
    }
    text.Append(' ');
    text.Append(ShortDateText(raceDay));
    text.Append('-');
    AppendInteger(text, KeyRace(entry, kEntryStartKey), 2);
    text.Append(TrackCode(KeyTrack(entry, kEntryStartKey)));
    text.Append(' ');

    const std::uint8_t course = Byte(entry, kCourseOffset);
    text.Append(ConditionWord(TurfFlag(course), ConditionIndex(course)));
    text.Append(' ');
    const std::uint16_t distance = LittleEndian16(entry, kDistanceOffset);
    AppendFurlongs(text, distance);
    text.Append(SurfaceMark(course));
    AppendFinish(text, KeyEntry(entry, kEntryStartKey));
    AppendMargin(text, Byte(entry, kEntryMargin));
    text.Append(' ');

    // The figure is printed without asking RaceHasFigure, so a race with a missing value still
    // shows a number here.
    AppendFigureBox(text, RaceFigure(entry), par, course, distance);

    // Only the low 14 bits are the code; the two bits above must not reach the name lookup.
    const auto jockeyCode =
        static_cast<std::uint16_t>(LittleEndian16(entry, kEntryJockeyWord) & 0x3FFFu);
    PersonTextBuffer name;
    AppendPersonColumns(text, names.JockeyTextInto(jockeyCode, name), kJockeyColumns);
    text.Append("  ");
    text.Append(
        ClassCode(Byte(entry, kClassByteOffset), LittleEndian16(entry, kClassAmountOffset)));
    return dayCount;
}

// The margin and the edge fill 54 columns, so the name starts at column 55, right under the one in
// the header.
void AppendTrainerLine(ShortText& text, std::uint16_t trainerCode, PersonNames& names) {
    text.AppendRepeat(kMargin, ' ');
    AppendBoxPiece(text, kTrainerEdge);
    PersonTextBuffer name;
    AppendPersonColumns(text, names.TrainerTextInto(trainerCode, name), kTrainerColumns);
}

// The text before the box is 7 + 1 + 29 = 37 columns, the same as kMargin.
void AppendLayoffLine(ShortText& text) {
    text.Append("       +");
    text.AppendRepeat(29, ' ');
    AppendBoxPiece(text, kLayoffBox);
}

void AppendClosingLine(ShortText& text) {
    text.AppendRepeat(kMargin, ' ');
    AppendBoxPiece(text, kBottomEdge);
}

// Slot 0 holds the horse's summary instead of a race, which is why the races start at slot 1.
HorseSummaryRecord SummaryOf(const RaceTable& table) {
    HorseSummaryRecord summary{};
    CopyBytes(table.Slot(0), 0, summary, 0, kHorseSummarySize);
    return summary;
}

void WriteLine(TextOut& out, const ShortText& line) {
    out.Write(line.view());
    out.Write(kLineEnd);
}

// The view refers to the buffer, not to `text`, so it stays valid after the temporary string of
// the callers below is gone.
std::string_view CopiedText(const std::string& text, PersonTextBuffer& buffer) {
    const std::size_t size = std::min(text.size(), buffer.size());
    std::copy_n(text.begin(), size, buffer.begin());
    return {buffer.data(), size};
}

}  // namespace

// Goes through the virtual string form, so a source that overrides only JockeyText, such as
// FunctionPersonNames, works here unchanged.
std::string_view PersonNames::JockeyTextInto(std::uint16_t code, PersonTextBuffer& buffer) {
    return CopiedText(JockeyText(code), buffer);
}

std::string_view PersonNames::TrainerTextInto(std::uint16_t code, PersonTextBuffer& buffer) {
    return CopiedText(TrainerText(code), buffer);
}

std::string FilePersonNames::JockeyText(std::uint16_t code) {
    return jockeys_.JockeyText(code);
}

std::string FilePersonNames::TrainerText(std::uint16_t code) {
    return trainers_.TrainerText(code);
}

// The view covers the whole buffer whatever the name's length, so the lookup has to fill every
// byte of it.
std::string_view FilePersonNames::JockeyTextInto(std::uint16_t code, PersonTextBuffer& buffer) {
    jockeys_.JockeyTextInto(code, buffer);
    return {buffer.data(), buffer.size()};
}

std::string_view FilePersonNames::TrainerTextInto(std::uint16_t code, PersonTextBuffer& buffer) {
    trainers_.TrainerTextInto(code, buffer);
    return {buffer.data(), buffer.size()};
}

int RaceFigure(const RaceEntry& entry) {
    return FigureScale(BiasedValue(Byte(entry, kEntryRunnerValue4)) +
                       BiasedValue(Byte(entry, kRaceValue1Offset)));
}

bool RaceHasFigure(const RaceEntry& entry) {
    return BiasedValue(Byte(entry, kEntryRunnerValue4)) != kNoValue &&
           BiasedValue(Byte(entry, kRaceValue1Offset)) != kNoValue;
}

std::string UnknownPersonText() {
    return std::string(kPersonTextLength, '\x7F');
}

std::string FurlongText(std::uint16_t yards) {
    ShortText text;
    AppendFurlongs(text, yards);
    return std::string(text.view());
}

std::string FigureBox(int figure, const FigurePar& par, std::uint8_t courseByte,
                      std::uint16_t distance) {
    ShortText text;
    AppendFigureBox(text, figure, par, courseByte, distance);
    return std::string(text.view());
}

BlockLine RaceLine(const RaceEntry& entry, const FigurePar& par, PersonNames& names) {
    ShortText text;
    const unsigned dayCount = AppendRaceLine(text, entry, par, names);
    return {std::string(text.view()), dayCount};
}

void WriteLayoffLines(unsigned dayCount, std::uint8_t& lineCount, TextOut& out) {
    // Whole periods of 30 days: 29 days give no line, 30 give one, 89 give two, and 90 or more
    // give three.
    const unsigned lines = std::min(dayCount / 30, 3u);
    if (lines == 0 || lineCount >= kBlockLineLimit) {
        return;
    }
    ShortText line;
    AppendLayoffLine(line);
    for (unsigned i = 0; i < lines && lineCount < kBlockLineLimit; ++i) {
        WriteLine(out, line);
        ++lineCount;
    }
}

std::uint16_t WritePastPerformanceBlock(const RaceTable& table, std::uint16_t limit,
                                        const BlockContext& context) {
    TextOut& out = context.out;
    // This line end goes out before the header is built and the second one after it, so a trainer
    // lookup that throws leaves only the first in the output. Neither is counted in `lineCount`.
    out.Write(kLineEnd);
    const FigurePar par = ComputeFigurePar(table);
    const HorseSummaryRecord summary = SummaryOf(table);
    ShortText line;
    const unsigned headerDays =
        AppendHeaderLine(line, summary, context.TodayDay, context.ThisYear, context.names);
    out.Write(kLineEnd);
    WriteLine(out, line);
    std::uint8_t lineCount = 1;
    // Starts with the header's trainer, so a trainer line appears only where a race has a
    // different trainer from the one before it.
    std::uint16_t currentTrainer = SummaryTrainerCode(summary);
    WriteLayoffLines(headerDays, lineCount, out);

    // The table has room for 15 races whatever limit a caller passes.
    const std::size_t lastSlot = std::min<std::size_t>(limit, kRaceTableSlots - 1);
    std::uint16_t raceLines = 0;
    for (std::size_t k = 1; k <= lastSlot && !table.SlotEnds(k); ++k) {
        const RaceEntry& entry = table.Slot(k);
        // The top bit is masked off before the comparison; left in, it would make an unchanged
        // trainer look like a new one.
        const auto trainer =
            static_cast<std::uint16_t>(LittleEndian16(entry, kEntryTrainerWord) & 0x7FFFu);
        if (trainer != currentTrainer) {
            currentTrainer = trainer;
            line.Clear();
            AppendTrainerLine(line, trainer, context.names);
            WriteLine(out, line);
            // If the trainer line is the last one allowed, its race is left out and not counted in
            // `raceLines`.
            if (++lineCount >= kBlockLineLimit) {
                break;
            }
        }
        line.Clear();
        const unsigned raceDays = AppendRaceLine(line, entry, par, context.names);
        WriteLine(out, line);
        ++raceLines;
        if (++lineCount >= kBlockLineLimit) {
            break;
        }
        // Compares with the limit asked for, not with the races found: with a limit of 10, the
        // tenth race gets no layoff lines, but the last race of a horse with four still does.
        if (k < limit) {
            WriteLayoffLines(raceDays, lineCount, out);
        }
        // The layoff lines may have used up the limit, and the next pass would write a line before
        // testing it.
        if (lineCount >= kBlockLineLimit) {
            break;
        }
    }
    // Written however the loop ended and not counted, so a full block has 20 counted lines and
    // this one.
    line.Clear();
    AppendClosingLine(line);
    WriteLine(out, line);
    return raceLines;
}

}  // namespace stalvo

// The past-performance block: one horse, its latest races, trainer and layoff lines, written as
// code page 437 text with CRLF line ends.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/day_number.h"
#include "data/people.h"
#include "data/report_run.h"
#include "report/figures.h"

namespace stalvo {

class TextOut;

// Where the block gets the 48-character name texts of jockeys and trainers (48 × 0x7F for a
// code without a name). A read failure throws IoError, which ends the block.
class PersonNames {
  public:
    virtual ~PersonNames() = default;
    virtual std::string JockeyText(std::uint16_t code) = 0;
    virtual std::string TrainerText(std::uint16_t code) = 0;

    // The same texts in the caller's buffer, as a view of its first bytes (a longer text keeps
    // its first 48, more than the block shows). The block calls these; by default they copy
    // from the string forms, and a source that can fill the buffer itself does so without
    // allocating.
    virtual std::string_view JockeyTextInto(std::uint16_t code, PersonTextBuffer& buffer);
    virtual std::string_view TrainerTextInto(std::uint16_t code, PersonTextBuffer& buffer);
};

// The names of the open jockey and trainer pairs; the buffer forms allocate nothing.
class FilePersonNames final : public PersonNames {
  public:
    FilePersonNames(Jockeys& jockeys, Trainers& trainers)
        : jockeys_(jockeys), trainers_(trainers) {}
    std::string JockeyText(std::uint16_t code) override;
    std::string TrainerText(std::uint16_t code) override;
    std::string_view JockeyTextInto(std::uint16_t code, PersonTextBuffer& buffer) override;
    std::string_view TrainerTextInto(std::uint16_t code, PersonTextBuffer& buffer) override;

  private:
    Jockeys& jockeys_;
    Trainers& trainers_;
};

// Names from two functions, so that a block can be written without any files.
class FunctionPersonNames final : public PersonNames {
  public:
    using Lookup = std::function<std::string(std::uint16_t)>;
    FunctionPersonNames(Lookup jockey, Lookup trainer)
        : jockey_(std::move(jockey)), trainer_(std::move(trainer)) {}
    std::string JockeyText(std::uint16_t code) override { return jockey_(code); }
    std::string TrainerText(std::uint16_t code) override { return trainer_(code); }

  private:
    Lookup jockey_;
    Lookup trainer_;
};

// 48 bytes 0x7F: the name text of a person who is not on file.
std::string UnknownPersonText();

// The block stops after this many lines, counted from the header line on.
inline constexpr std::uint8_t kBlockLineLimit = 20;

// Everything one block works with besides the race table.
struct BlockContext {
    DayNumber TodayDay = 0;
    std::uint16_t ThisYear = 0;
    PersonNames& names;
    TextOut& out;
};

// Appends the block for slot 0 (the horse) and slots 1 … limit (its races, newest first, up to
// the first slot that starts with four zero bytes). Every line ends with CR LF. Each line is
// built in place and handed to the output whole; with names that fill a buffer themselves
// (FilePersonNames) the block allocates nothing. Gives back how many race lines it wrote: those
// of slots 1 … n, fewer than the table holds when the line limit stops the block.
std::uint16_t WritePastPerformanceBlock(const RaceTable& table, std::uint16_t limit,
                                        const BlockContext& context);

// One layoff line for each 30 days of `dayCount`, at most 3, none once `lineCount` has reached
// the line limit; adds 1 to `lineCount` for each line written.
void WriteLayoffLines(unsigned dayCount, std::uint8_t& lineCount, TextOut& out);

// The lines of the block without their line ends, each with the day count that decides the
// layoff lines after it.
struct BlockLine {
    std::string text;
    unsigned dayCount = 0;
};

BlockLine RaceLine(const RaceEntry& entry, const FigurePar& par, PersonNames& names);

// The performance figure of a race entry, 0 … 60: runner value 4 and race value 1 summed and
// scaled. A value that is missing enters the sum as 255, as the race line prints it.
int RaceFigure(const RaceEntry& entry);
// False when runner value 4 or race value 1 is missing: the figure printed is then no measure.
bool RaceHasFigure(const RaceEntry& entry);

// Furlongs to the nearest tenth, an exact half rounding up, right-aligned in 4 columns.
std::string FurlongText(std::uint16_t yards);

// The 23-character figure box of a race line with the figure placed against the par.
std::string FigureBox(int figure, const FigurePar& par, std::uint8_t courseByte,
                      std::uint16_t distance);

}  // namespace stalvo

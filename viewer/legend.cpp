/*
 * Builds the text of the legend from two parts: a fixed body that explains the columns and marks
 * of a block, and a list of keys and clicks appended at its end. The key list is made on the first
 * call of ViewerKeys and kept; LegendText goes through it on each call and lays it out as two
 * columns. Most key names are fetched through KeyName, so a name changed there appears here
 * without an edit. The body is plain text, and the keys it mentions, such as F2, F3 and F4, have
 * to be kept in step by hand.
 */
#include "viewer/legend.h"

#include <algorithm>
#include <vector>

#include "viewer/keys.h"

namespace stalvo::viewer {

namespace {

// The keys' names come from the key table; the picker's keys are its list's own.
std::vector<KeyUse> MakeKeys() {
    // KeyName gives a string_view, while the rows below join names with + into std::string values;
    // turning the name into a string here lets an expression such as down + ", " + up compile.
    const auto key = [](Command command) { return std::string(KeyName(command)); };
    // These four names stand in more than one row, so they are fetched once and the rows cannot
    // differ in how they write them.
    const std::string run = key(Command::kRun);
    const std::string close = key(Command::kClose);
    const std::string up = key(Command::kUp);
    const std::string down = key(Command::kDown);
    // The order of the rows is the order on screen, since LegendText prints them as they come. A
    // row with an empty key carries on the text of the row above it, as the "and win %" row does
    // for the records key, so no row may be put between the two. Rows about typing, clicking and
    // the picker are literal text and do not follow a change of the key table.
    return {
        {run, "look up the name in the box (or the chosen suggestion)"},
        {"typing a name", "suggests names beginning so, then by a later word"},
        {down + ", " + up, "move in the suggestions under the box"},
        {close, "close the suggestions"},
        {up + ", " + down, "in the empty box: the names looked up before"},
        {key(Command::kLegend), "this legend"},
        {key(Command::kGraph), "the figure graph of the horse shown"},
        {key(Command::kChart), "the chart of the newest start's race: its whole field"},
        {"in the chart: " + key(Command::kNewer),
         "a newer start's race (" + key(Command::kOlder) + ": an older one)"},
        {"in the chart: " + up + ", " + down,
         "choose a runner; " + run + " shows its block, as if typed"},
        {key(Command::kRecords), "its trainers' and jockeys' starts, wins, 2nds, 3rds"},
        {"", "and win %: the last 365 days and the whole data set"},
        {key(Command::kField), "the field: up to 24 horses side by side, a row each"},
        {"in the field: " + key(Command::kPaste) + ", " + key(Command::kOpen),
         "names pasted, or read from a file, one a line"},
        {close + " in the chart", "close it (also in the records window)"},
        {key(Command::kCopy), "copy the report as text (chart, records: theirs)"},
        {key(Command::kSave), "save the report as UTF-8 text or as the file's bytes"},
        {key(Command::kPrint), "print the report, or print it to a PDF file"},
        {"click on a suggestion", "look it up"},
        {"click on the report", "run the name in the box; the window moves up"},
        {"double click on it", "the screen's size and dots per inch"},
        {"TRAINER, JOCKEY", "the trainer and jockey index windows"},
        {"CHART", "nothing"},
        {"in the picker: arrows", "move through the names nearest the one not on file"},
        {"in the picker: Enter", "look up the chosen name (a click does the same)"},
        {"Escape in the picker", "nothing: pick a line or close the window"},
    };
}

// The block's columns and marks. The examples are lines of the sample runner's block.
constexpr std::string_view kLegendBody = R"legend(THE PAST-PERFORMANCE BLOCK

 21     4^SAMPLE RUNNER              ┌────────┬───────trainer one
 28 09Jun18- 7Bel fast  6.0   1+ 2.1 │        |  43        │jockey one      A2
                                     │        |       trainer two
 72 12May18- 5Aqu good  8.0T  3- 1.2 │     -38~            │jockey two      S
       +                             ├        +            ┤
       +                             ├        +            ┤
  - 01Mar18-10GPx slop  6.5   6- 7.3 │  .35   |            │jockey one      C25
                                     └────────┴────────────┘

The top line is the horse:
  21             days since its last start, until today (999: that many or more;
                 "-": no start on file)
  4^             its age this year; "^" or "+" is a mark the data keeps for the
                 horse ("+" set, "^" clear); no age without starts, nor at 15
  SAMPLE RUNNER  its name
  trainer one    its present trainer, on the top edge of the box

Each start is one line, newest at the top, at most seven:
  28             days since the start before it ("-": none on file)
  09Jun18- 7Bel  date, race number and track
  fast           the going: fast good slop mud slow frzn hvy wfst on dirt,
                 firm good yldg soft hard on turf
  6.0            distance in furlongs (8.0 is a mile)
  T              the course: blank main dirt track, T turf, i inner dirt track,
                 t inner turf; * the chart stars the course
  1+             where the horse finished ("+" won, "-" did not; "-" alone: no
                 finish on file)
  2.1            beaten margin in lengths and quarters: 2.1 is 2¼ lengths; a
                 winner's line shows its margin over the second ("-": none)
  jockey one     the rider
  A2             the class of the race (below)

THE FIGURE BOX

The figure (0 to 60) measures the start; it stands in the box by how far it is
from the horse's figure par, the average of the race values of its three newest
starts on the same scale. The "|" column is the par: each column to the right is
a point better, each to the left a point worse (more than 10 above or 7 below
stops at the box's edge).
  -38            "-" before the figure: a turf race
  .35            "." before the figure: a wet track (slop or mud; yldg or soft)
  38~            "~" after the figure: a sprint for a horse that usually goes a
                 mile or more, or a mile or more for a sprinter
A start without a figure on file prints 53 to 60: the chart holds no value for
it (the graph, F2, leaves it out).

CLASS CODES
  C25            claiming race, at the price the chart gives (25)
  M25            maiden claiming race, at its price
  MSW            maiden special weight
  H40            a race of the H kind, at its price (handicap or starter)
  H              handicap
  A              allowance race
  A2             allowance race of level 2
  S              stakes race
  S3             stakes race of level 3

OTHER LINES
       +         each "+" line is 30 days without a start: under the top line
                 before today, under a start before that start (at most three,
                 so three mean 90 days or more)
  │        |       trainer two
                 a new trainer: the name on the box's edge is the trainer of the
                 starts below it, up to the next such line
  ⌂⌂⌂⌂⌂⌂⌂⌂       a jockey or trainer who is not on file

THE CHART (F3)
One race, every runner in finishing order: the place, the horse, its jockey and
trainer, the margin (the winner's over the second, as in the block) and the
figure with the block's "-" and "." marks. "-" alone: no margin or no figure on
file. "(not on file)": a runner whose horse no horse's chain of starts reaches.
Its first line names the block's horse and the start. The records (F4) show
people not on file once, without counts. The first time, the viewer finds the
horse of every entry of the data set (a few seconds, shown in the window) and
keeps it in Exec/Runners.map for later starts, made again when a data file
changes.

A block stops after 20 lines, so a horse with many layoffs and trainer changes
can show fewer than seven starts.
)legend";

}  // namespace

std::span<const KeyUse> ViewerKeys() {
    // The span returned points into this vector. Being static, it is built once, on the first
    // call, and lives until the program ends, so a caller may hold the span; a local vector would
    // leave it dangling.
    static const std::vector<KeyUse> keys = MakeKeys();
    return keys;
}

std::string LegendText() {
    // Copied because the body is a constant view and the key list is appended to it.
    std::string text(kLegendBody);
    // The body already ends with a line feed, so the one in front of KEYS makes a blank line
    // between the two parts.
    text += "\nKEYS\n";
    for (const KeyUse& key : ViewerKeys()) {
        std::string line = "  " + std::string(key.key);
        // Pads the key to a column of 25 bytes, its indent of two included, so "F1" gets 21 blanks
        // and its use starts in the 26th column. A key that fills the column still gets one blank:
        // 23 letters and the indent make 25, and the line grows to 26. The count is in bytes, so a
        // key name outside ASCII would shift its row. Nothing wraps here: a use longer than 55
        // characters would pass the 80 columns the header promises.
        line.resize(std::max<std::size_t>(line.size() + 1, 25), ' ');
        text += line + std::string(key.use) + "\n";
    }
    return text;
}

}  // namespace stalvo::viewer

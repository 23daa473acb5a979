// stalvo-report: the viewer's report run from a terminal.
//
//   stalvo-report [--data DIR] [--today YYYY-MM-DD] [--pick LINE]... [--report FILE] [--utf8] NAME
#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"
#include "viewer/run/picker.h"

namespace stalvo::reportcli {

inline constexpr int kExitReported = 0;
inline constexpr int kExitNoPickLeft = 1;
inline constexpr int kExitIoError = 2;
inline constexpr int kExitUsage = 64;

// "YYYY-MM-DD" of a real calendar day; nullopt for anything else.
std::optional<CalendarDate> ParseDate(std::string_view text);

// Answers the run's picker with the --pick lines in order. With none left it records the lines
// it was shown and throws NoPickLeft.
class ScriptPicker final : public Picker {
  public:
    struct NoPickLeft {};

    ScriptPicker(std::vector<int> picks, std::string typedName);
    std::string Pick(NeighbourData& data) override;

    // The name that was not found when the picks ran out, and the lines it was shown.
    const std::string& missingName() const { return missingName_; }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::deque<int> picks_;
    std::string missingName_;
    std::vector<std::string> lines_;
};

// The whole program: parses the command line, runs the report and writes it to `out` (or the
// report file), messages to `err`. Returns the exit code.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The same, with the profile folder given (the default data folder lies under it).
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const std::string& profileFolder);

}  // namespace stalvo::reportcli

// stalvo-report: the viewer's report run from a terminal.
//
//   stalvo-report [--data DIR] [--today YYYY-MM-DD] [--pick LINE]... [--report FILE]
//                 [--utf8 | --bytes] NAME
#pragma once

#include <deque>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/day_number.h"
#include "common/platform/file.h"
#include "viewer/run/picker.h"

namespace stalvo::reportcli {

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
// report file), messages to `err`. Returns the exit code (tools/cli/exit_codes.h).
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The same, with the profile folder given (the default data folder lies under it), whether
// `out` is a terminal (which decides whether the report is decoded to UTF-8) and what reads the
// data files and the runner map file (null: the disk, without a watch on the data folder).
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const std::string& profileFolder, bool outIsTerminal = false,
         platform::FileOpener* files = nullptr);

}  // namespace stalvo::reportcli

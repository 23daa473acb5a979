#include "tools/reportcli/report_cli.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>

#include "common/environ.h"
#include "common/io_error.h"
#include "common/layout.h"
#include "common/platform/file.h"
#include "common/platform/watch.h"
#include "data/data_set.h"
#include "data/names.h"
#include "report/cp437.h"
#include "tools/cli/command_line.h"
#include "tools/cli/exit_codes.h"
#include "tools/cli/io_error_text.h"
#include "tools/cli/iso_date.h"
#include "tools/cli/terminal.h"
#include "viewer/run/run_report.h"

namespace stalvo::reportcli {

namespace {

constexpr std::string_view kProgram = "stalvo-report";

// The disk without a watch on the data folder. The program makes one report run, which checks
// each file it uses by its path; a watch would add nothing to that, and on Linux it costs a
// process that ends the kernel's wait for a grace period as its watch goes (10 to 20 ms, several
// times all the rest of the program).
class UnwatchedDisk final : public platform::FileOpener {
  public:
    std::unique_ptr<platform::InputFile> OpenInput(const std::string& path) override {
        return platform::DiskFiles().OpenInput(path);
    }
    std::optional<platform::FileStamp> StampAt(const std::string& path) override {
        return platform::DiskFiles().StampAt(path);
    }
    std::unique_ptr<platform::FolderWatch> Watch(const std::string&) override { return nullptr; }
};

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != kPathSeparator) {
        folder += kPathSeparator;
    }
    return folder;
}

// Every text the program writes goes through here: decoded, it is UTF-8 text whose lines end
// with a line feed, as the viewer copies it; otherwise the report's own bytes.
std::string ForTerminal(std::string_view bytes, bool utf8) {
    return utf8 ? Cp437ToUtf8Lines(bytes) : std::string(bytes);
}

void ReportNoPickLeft(const ScriptPicker& picker, bool utf8, std::ostream& err) {
    err << kProgram << ": \"" << ForTerminal(picker.missingName(), utf8)
        << "\": not on file; pick one of these lines with --pick LINE:\n";
    for (std::size_t line = 0; line < picker.lines().size(); ++line) {
        const bool selected = static_cast<int>(line) == kPickerMiddleLine;
        err << (selected ? "> " : "  ") << (line < 10 ? " " : "") << line << "  "
            << ForTerminal(picker.lines()[line], utf8) << "\n";
    }
}

struct Options {
    std::string data;
    std::string today;
    std::vector<std::string> picks;
    std::string report;
    bool utf8 = false;
    bool bytes = false;
    std::string name;
};

void DefineCommandLine(CLI::App& app, Options& options) {
    app.name(std::string(kProgram));
    app.footer(cli::kExitCodeTable);
    app.add_option("--data", options.data,
                   "The folder of the data files (default: the viewer's data folder under the "
                   "profile folder)")
        ->type_name("DIR");
    app.add_option("--today", options.today,
                   "The date the run takes as today (default: the local date)")
        ->type_name("YYYY-MM-DD");
    app.add_option("--pick", options.picks,
                   "The picker line, 0 to 14 (7 is the middle one), chosen each time the name "
                   "is not found, in order; repeatable")
        ->type_name("LINE")
        ->take_all()
        ->expected(1)
        ->allow_extra_args(false);
    auto* report = app.add_option("--report", options.report,
                                  "Write the report to FILE (created, or emptied first) instead of "
                                  "standard output")
                       ->type_name("FILE");
    auto* utf8 = app.add_flag("--utf8", options.utf8,
                              "Decode code page 437 to UTF-8 (the default on a terminal)")
                     ->excludes(report);
    app.add_flag("--bytes", options.bytes,
                 "Write the report's own code page 437 bytes (the default when not a terminal)")
        ->excludes(report)
        ->excludes(utf8);
    app.add_option("NAME", options.name,
                   "The horse's name, as typed (after --, a name may start with -)")
        ->type_name("")
        ->required();
}

// The run's date and data folder from the options; a message and the exit code when wrong.
struct RunSetting {
    CalendarDate today;
    std::string dataFolder;
    std::vector<int> picks;
};

std::optional<int> Settle(const CLI::App& app, const Options& options,
                          const std::string& profileFolder, RunSetting& setting,
                          std::ostream& err) {
    for (const std::string& pick : options.picks) {
        const auto line = cli::ParseWholeNumber(pick, 0, kPickerLines - 1);
        if (!line) {
            return cli::UsageError(app,
                                   "--pick: \"" + pick + "\" is not a picker line from 0 to " +
                                       std::to_string(kPickerLines - 1),
                                   err);
        }
        setting.picks.push_back(static_cast<int>(*line));
    }
    setting.today = LocalDateNow();
    if (!options.today.empty()) {
        const cli::IsoDate parsed = cli::ParseIsoDate(options.today);
        if (!parsed.date) {
            return cli::UsageError(app, "--today: " + parsed.fault, err);
        }
        setting.today = *parsed.date;
    }
    std::string data = options.data;
    if (data.empty()) {
        if (profileFolder.empty()) {
            return cli::UsageError(
                app, "--data: no default, as no profile folder is set (USERPROFILE or HOME)", err);
        }
        data = DataFolder(profileFolder);
    }
    setting.dataFolder = WithSeparator(data);
    return std::nullopt;
}

// Runs the report into the report file or `out`; throws what the run throws.
int RunInto(DataSet& data, const std::string& name, const Options& options,
            const RunSetting& setting, bool utf8, ScriptPicker& picker, std::ostream& out,
            std::ostream& err) {
    NeighbourData neighbours;
    if (!options.report.empty()) {
        RunReport(data, name, setting.today, options.report, picker, neighbours);
        return cli::kExitDone;
    }
    MemoryReportTarget target;
    RunReport(data, name, setting.today, target, picker, neighbours);
    out << ForTerminal(target.text(), utf8);
    out.flush();
    if (!out) {
        err << kProgram << ": standard output: the report cannot be written\n";
        return cli::kExitIoError;
    }
    return cli::kExitDone;
}

}  // namespace

ScriptPicker::ScriptPicker(std::vector<int> picks, std::string typedName)
    : picks_(picks.begin(), picks.end()), missingName_(std::move(typedName)) {}

std::string ScriptPicker::Pick(NeighbourData& data) {
    if (picks_.empty()) {
        lines_.clear();
        for (int line = 0; line < kPickerLines; ++line) {
            lines_.push_back(data.LineText(line));
        }
        throw NoPickLeft{};
    }
    const int line = picks_.front();
    picks_.pop_front();
    missingName_ = data.LineText(line);
    return missingName_;
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    return Main(argc, argv, out, err, Environment().UserProfile, cli::IsTerminal(stdout));
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const std::string& profileFolder, bool outIsTerminal) {
    CLI::App app{"Writes the past-performance block of a horse, as the viewer's report run does."};
    Options options;
    DefineCommandLine(app, options);
    if (const auto code = cli::ParseCommandLine(app, argc, argv, out, err)) {
        return *code;
    }
    RunSetting setting;
    if (const auto code = Settle(app, options, profileFolder, setting, err)) {
        return *code;
    }
    // Decoded for a terminal, the report's own bytes elsewhere, as `ls --color=auto` decides.
    const bool utf8 = options.utf8 || (!options.bytes && outIsTerminal && options.report.empty());

    UnwatchedDisk disk;
    DataSet data(disk);
    // The name box upper-cases a to z before the run starts; the run does it again.
    const std::string name = UpperName(options.name);
    ScriptPicker picker(setting.picks, name);
    int code = cli::kExitDone;
    try {
        data.OpenAll(setting.dataFolder);
        code = RunInto(data, name, options, setting, utf8, picker, out, err);
    } catch (const ScriptPicker::NoPickLeft&) {
        ReportNoPickLeft(picker, utf8, err);
        code = cli::kExitFaults;
    } catch (const IoError& error) {
        err << kProgram << ": " << cli::IoErrorText(error) << "\n";
        code = cli::kExitIoError;
    }
    data.CloseAll();
    return code;
}

}  // namespace stalvo::reportcli

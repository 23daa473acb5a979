#include "tools/reportcli/report_cli.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <ostream>

#include "common/environ.h"
#include "common/io_error.h"
#include "common/layout.h"
#include "data/data_set.h"
#include "data/names.h"
#include "report/cp437.h"
#include "viewer/run/run_report.h"

namespace stalvo::reportcli {

namespace {

constexpr std::string_view kProgram = "stalvo-report";

bool IsLeapYear(unsigned year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool ParseNumber(std::string_view text, unsigned& value) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
}

std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != kPathSeparator) {
        folder += kPathSeparator;
    }
    return folder;
}

std::string ForTerminal(std::string_view bytes, bool utf8) {
    return utf8 ? Cp437ToUtf8(bytes) : std::string(bytes);
}

void ReportNoPickLeft(const ScriptPicker& picker, bool utf8, std::ostream& err) {
    err << kProgram << ": \"" << ForTerminal(picker.missingName(), utf8)
        << "\" is not on file; pick one of these lines with --pick LINE:\n";
    for (std::size_t line = 0; line < picker.lines().size(); ++line) {
        const bool selected = static_cast<int>(line) == kPickerMiddleLine;
        err << (selected ? "> " : "  ") << (line < 10 ? " " : "") << line << "  "
            << ForTerminal(picker.lines()[line], utf8) << "\n";
    }
}

struct Options {
    std::string data;
    std::string today;
    std::vector<int> picks;
    std::string report;
    bool utf8 = false;
    std::string name;
};

}  // namespace

std::optional<CalendarDate> ParseDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    unsigned year = 0;
    unsigned month = 0;
    unsigned day = 0;
    if (!ParseNumber(text.substr(0, 4), year) || !ParseNumber(text.substr(5, 2), month) ||
        !ParseNumber(text.substr(8, 2), day)) {
        return std::nullopt;
    }
    if (year == 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return CalendarDate{static_cast<std::uint16_t>(year), static_cast<std::uint16_t>(month),
                        static_cast<std::uint16_t>(day)};
}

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
    return Main(argc, argv, out, err, Environment().UserProfile);
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const std::string& profileFolder) {
    CLI::App app{"Writes the past-performance block of a horse, as the viewer's report run does."};
    app.name(std::string(kProgram));
    Options options;
    app.add_option("--data", options.data,
                   "Folder of the data files (default: the viewer's data folder under the "
                   "profile folder)");
    app.add_option("--today", options.today,
                   "The date the run takes as today (default: the local date)")
        ->type_name("YYYY-MM-DD");
    app.add_option("--pick", options.picks,
                   "Picker line (0-14) chosen each time the name is not found, in order")
        ->check(CLI::Range(0, kPickerLines - 1))
        ->type_name("LINE")
        ->take_all()
        ->expected(1)
        ->allow_extra_args(false);
    auto* report = app.add_option("--report", options.report,
                                  "Write the report to FILE (created, or emptied first) instead of "
                                  "standard output");
    app.add_flag("--utf8", options.utf8, "Decode code page 437 for a terminal")->excludes(report);
    app.add_option("NAME", options.name, "The horse's name, as typed")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        const int code = app.exit(error, out, err);
        return code == 0 ? kExitReported : kExitUsage;
    }

    CalendarDate today = LocalDateNow();
    if (!options.today.empty()) {
        const auto parsed = ParseDate(options.today);
        if (!parsed) {
            err << kProgram << ": --today: \"" << options.today
                << "\" is not a calendar date of the form YYYY-MM-DD\n";
            return kExitUsage;
        }
        today = *parsed;
    }
    if (options.data.empty()) {
        if (profileFolder.empty()) {
            err << kProgram
                << ": no profile folder is set (USERPROFILE or HOME); give --data DIR\n";
            return kExitUsage;
        }
        options.data = DataFolder(profileFolder);
    }
    const std::string dataFolder = WithSeparator(options.data);

    DataSet data;
    try {
        data.OpenAll(dataFolder);
    } catch (const IoError& error) {
        err << kProgram << ": cannot open the data files in " << dataFolder << ": " << error.what()
            << "\n";
        data.CloseAll();
        return kExitIoError;
    }

    // The name box upper-cases a to z before the run starts; the run does it again.
    const std::string name = UpperName(options.name);
    ScriptPicker picker(options.picks, name);
    NeighbourData neighbours;
    int code = kExitReported;
    try {
        if (!options.report.empty()) {
            RunReport(data, name, today, options.report, picker, neighbours);
        } else {
            MemoryReportTarget target;
            RunReport(data, name, today, target, picker, neighbours);
            out << ForTerminal(target.text(), options.utf8);
            out.flush();
            if (!out) {
                err << kProgram << ": cannot write the report to standard output\n";
                code = kExitIoError;
            }
        }
    } catch (const ScriptPicker::NoPickLeft&) {
        ReportNoPickLeft(picker, options.utf8, err);
        code = kExitNoPickLeft;
    } catch (const IoError& error) {
        err << kProgram << ": the report run failed: " << error.what();
        if (!options.report.empty()) {
            err << " (report " << options.report << ", data " << dataFolder << ")";
        } else {
            err << " (data " << dataFolder << ")";
        }
        err << "\n";
        code = kExitIoError;
    }
    data.CloseAll();
    return code;
}

}  // namespace stalvo::reportcli

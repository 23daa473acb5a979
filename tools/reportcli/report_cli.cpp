#include "tools/reportcli/report_cli.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "common/environ.h"
#include "common/error_message.h"
#include "common/io_error.h"
#include "common/layout.h"
#include "common/platform/file.h"
#include "common/platform/watch.h"
#include "data/data_set.h"
#include "data/names.h"
#include "data/race_map_file.h"
#include "data/runner_map_job.h"
#include "report/cp437.h"
#include "tools/cli/command_line.h"
#include "tools/cli/exit_codes.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/io_error_text.h"
#include "tools/cli/iso_date.h"
#include "tools/cli/messages.h"
#include "tools/cli/terminal.h"
#include "tools/reportcli/report_json.h"
#include "viewer/lines/chart_text.h"
#include "viewer/lines/field.h"
#include "viewer/lines/lines_text.h"
#include "viewer/lines/records_text.h"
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

// An empty folder stays empty, since a lone separator would name the root instead. Where the
// separator is /, "data" becomes "data/" and "data/" is left as it is.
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
    cli::WriteMessage(err, kProgram,
                      "\"" + ForTerminal(picker.missingName(), utf8) +
                          "\": not on file; pick one of these lines with --pick LINE:");
    for (std::size_t line = 0; line < picker.lines().size(); ++line) {
        const bool selected = static_cast<int>(line) == kPickerMiddleLine;
        err << (selected ? "> " : "  ") << (line < 10 ? " " : "") << line << "  "
            << TerminalText(ForTerminal(picker.lines()[line], utf8)) << "\n";
    }
}

struct Options {
    std::string data;
    std::string today;
    std::vector<std::string> picks;
    std::string report;
    bool utf8 = false;
    bool bytes = false;
    std::string chart;  // the start's number as given, empty without --chart
    bool records = false;
    bool json = false;
    std::string field;  // the name list's path, "-" for standard input; empty without --field
    std::string asOf;
    bool csv = false;
    std::string name;
};

constexpr std::string_view kChartOption = "--chart";
constexpr std::string_view kFieldOption = "--field";

void DefineCommandLine(CLI::App& app, Options& options, bool withField) {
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
    auto* bytes =
        app.add_flag("--bytes", options.bytes,
                     "Write the report's own code page 437 bytes (the default when not a terminal)")
            ->excludes(report)
            ->excludes(utf8);
    app.add_option(std::string(kChartOption), options.chart,
                   "Write the chart of the Nth start of the block (1, the newest, "
                   "when N is left out), as the chart window copies it")
        ->type_name("[N]")
        ->excludes(report);
    auto* records = app.add_flag("--records", options.records,
                                 "Write the records of the horse's trainers and jockeys, as the "
                                 "records window copies them")
                        ->excludes(report);
    auto* json = app.add_flag("--json", options.json,
                              "Write the block (and the chart or the records asked for) as one "
                              "JSON object for scripts; with --field, one a horse, a line each")
                     ->excludes(report)
                     ->excludes(utf8)
                     ->excludes(bytes);
    // The name is needed but with --field, which the arguments are looked through for first.
    app.add_option("NAME", options.name,
                   "The horse's name, as typed (after --, a name may start with -)")
        ->type_name("")
        ->required(!withField);
    app.add_option(std::string(kFieldOption), options.field,
                   "Write the field of the names in FILE (one a line, at most 24; - for standard "
                   "input): its table, then every horse's block")
        ->type_name("FILE")
        ->excludes(report)
        ->excludes(records)
        ->excludes(app.get_option(std::string(kChartOption)))
        ->excludes(app.get_option("--pick"));
    app.add_option("--as-of", options.asOf,
                   "Show every horse as it stood on the morning of that day: its starts before "
                   "it only, the records' 365 days ending the day before")
        ->type_name("YYYY-MM-DD")
        ->excludes(app.get_option("--today"));
    app.add_flag("--csv", options.csv,
                 "With --field: write the table alone, as CSV (RFC 4180, UTF-8, ISO dates)")
        ->excludes(json)
        ->excludes(utf8)
        ->excludes(bytes);
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The arguments, with "--chart" not followed by a number made "--chart=1": its number may be
// left out, and what follows it is then the next option or the name.
std::vector<std::string> WithChartStart(int argc, const char* const* argv) {
    std::vector<std::string> args(argv, argv + argc);
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--") {
            break;
        }
        if (args[i] == kChartOption && (i + 1 == args.size() || !AllDigits(args[i + 1]))) {
            args[i] = std::string(kChartOption) + "=1";
        }
    }
    return args;
}

// Whether --field is among the options (before any "--").
bool GivesField(const std::vector<std::string>& args) {
    for (std::size_t i = 1; i < args.size() && args[i] != "--"; ++i) {
        if (args[i] == kFieldOption || args[i].starts_with(std::string(kFieldOption) + "=")) {
            return true;
        }
    }
    return false;
}

// The run's date and data folder from the options; a message and the exit code when wrong.
struct RunSetting {
    CalendarDate today;
    std::string dataFolder;
    // Where the runner map is kept (the viewer's, in the exec folder of the profile whose data
    // folder is read); empty: made in memory for this run.
    std::string mapPath;
    std::vector<int> picks;
    std::optional<int> chartStart;
    bool asOf = false;  // today is the day whose morning the horses are shown as of
};

// A start of the block: 1 … the most the block shows.
std::string NotAStart(std::string_view text) {
    return std::string(kChartOption) + ": \"" + std::string(text) +
           "\" is not a start of the block, a whole number from 1 to " + std::to_string(RaceLimit);
}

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
    if (app.count(std::string(kChartOption)) > 0) {
        const auto start = cli::ParseWholeNumber(options.chart, 1, RaceLimit);
        if (!start) {
            return cli::UsageError(app, NotAStart(options.chart), err);
        }
        setting.chartStart = static_cast<int>(*start);
        if (options.records && !options.json) {
            // Each is one window's text; only the JSON form holds both.
            return cli::UsageError(
                app, std::string(kChartOption) + ": cannot be given with --records but in --json",
                err);
        }
    }
    if (app.count(std::string(kFieldOption)) > 0 && app.count("NAME") > 0) {
        return cli::UsageError(app, std::string(kFieldOption) + ": cannot be given with NAME", err);
    }
    if (options.csv && app.count(std::string(kFieldOption)) == 0) {
        return cli::UsageError(app, "--csv: only with --field", err);
    }
    setting.today = LocalDateNow();
    if (!options.today.empty()) {
        const cli::IsoDate parsed = cli::ParseIsoDate(options.today);
        if (!parsed.date) {
            return cli::UsageError(app, "--today: " + parsed.fault, err);
        }
        setting.today = *parsed.date;
    }
    if (!options.asOf.empty()) {
        const cli::IsoDate parsed = cli::ParseIsoDate(options.asOf);
        if (!parsed.date) {
            return cli::UsageError(app, "--as-of: " + parsed.fault, err);
        }
        setting.today = *parsed.date;
        setting.asOf = true;
    }
    std::string data = options.data;
    if (data.empty()) {
        if (profileFolder.empty()) {
            return cli::UsageError(
                app, "--data: no default, as no profile folder is set (USERPROFILE or HOME)", err);
        }
        data = DataFolder(profileFolder);
        setting.mapPath = ExecFolder(profileFolder) + std::string(kRunnerMapFileName);
    }
    setting.dataFolder = WithSeparator(data);
    return std::nullopt;
}

// Thrown when what was asked for cannot be given: the message, for exit code 1.
struct NothingToShow {
    std::string message;
};

// The runner map for `shown` as the viewer gets it: read from its file when made from the same
// files (its counts made again for another day), else made and the file replaced; in memory
// alone without a file. A signal stops the making and ends the program by the signal, once the
// map file is whole again.
RunnerMapResult RunnerMapFor(platform::FileOpener& disk, const RunSetting& setting) {
    const DayNumber today =
        DateToDayNumber(setting.today.year, setting.today.month, setting.today.day);
    std::optional<RunnerMapResult> result;
    {
        const cli::HoldInterrupts hold;
        try {
            result = LoadOrBuildRunnerMap(disk, setting.dataFolder, setting.mapPath, today,
                                          [](double) { return !cli::InterruptArrived(); });
        } catch (const WorkStopped&) {
        }
    }
    if (!result || cli::InterruptArrived()) {
        cli::EndByInterrupt();
    }
    return std::move(*result);
}

// What the run writes besides the block, from the shown block and the map.
std::string ChartOrRecordsText(DataSet& data, const ShownRaces& shown, const RaceMap& map,
                               const RunSetting& setting) {
    if (setting.chartStart) {
        return viewer::LinesText(
            viewer::ChartOfStart(data, map, shown, static_cast<std::size_t>(*setting.chartStart))
                .lines);
    }
    return viewer::LinesText(viewer::RecordsLines(data, map, shown));
}

// Why the chart or the records asked for cannot be given for `shown`, or nullopt.
std::optional<std::string> NothingFor(const ShownRaces& shown, const RunSetting& setting) {
    const bool chart = setting.chartStart.has_value();
    const std::string what = chart ? std::string(kChartOption) : std::string("--records");
    if (shown.horseName.empty()) {
        return what + ": no horse was found, so there is " +
               (chart ? "no chart" : "nothing to count");
    }
    if (chart && *setting.chartStart > shown.count) {
        const std::string starts = shown.count == 0   ? "no start"
                                   : shown.count == 1 ? "1 start"
                                                      : std::to_string(shown.count) + " starts";
        return what + ": " + shown.horseName + " has " + starts + " in its block" +
               (shown.count == 0 ? "" : ", not " + std::to_string(*setting.chartStart));
    }
    return std::nullopt;
}

// Runs the report and writes what was asked for to the report file or `out`; throws what the
// run throws, and NothingToShow.
int RunInto(DataSet& data, platform::FileOpener& disk, const std::string& name,
            const Options& options, const RunSetting& setting, bool utf8, ScriptPicker& picker,
            std::ostream& out, std::ostream& err) {
    NeighbourData neighbours;
    if (!options.report.empty()) {
        RunReport(data, name, setting.today, options.report, picker, neighbours, nullptr,
                  setting.asOf);
        return cli::kExitDone;
    }
    const bool wantsMap = setting.chartStart.has_value() || options.records;
    std::string text;
    // The map must be of the files the block was read from: when they changed in between, the
    // run and the map are made once more (once: the second time what they give is written).
    // The second time the name found the first time is looked up, as the viewer looks up a
    // name picked in its chart: the picks were used up by the first.
    std::string lookedUp = name;
    for (int pass = 0; pass < 2; ++pass) {
        MemoryReportTarget target;
        ShownRaces shown;
        RunReport(data, lookedUp, setting.today, target, picker, neighbours, &shown, setting.asOf);
        lookedUp = shown.horseName;
        if (wantsMap) {
            if (const auto why = NothingFor(shown, setting)) {
                throw NothingToShow{*why};
            }
        }
        std::optional<RunnerMapResult> map;
        if (wantsMap) {
            map = RunnerMapFor(disk, setting);
            if (pass == 0 && map->stamps != StampsOfOpenSet(data)) {
                continue;
            }
        }
        if (options.json) {
            text = ReportJson(data, shown, map ? &map->map : nullptr,
                              {setting.today, setting.chartStart, options.records, setting.asOf}) +
                   "\n";
        } else if (wantsMap) {
            text = ForTerminal(ChartOrRecordsText(data, shown, map->map, setting), utf8);
        } else {
            text = ForTerminal(target.text(), utf8);
        }
        break;
    }
    out << text;
    out.flush();
    if (!out) {
        cli::WriteMessage(err, kProgram, "standard output: the report cannot be written");
        return cli::kExitIoError;
    }
    return cli::kExitDone;
}

// A name list that cannot be read: the message and the exit code.
struct ListUnreadable {
    std::string message;
    int code = cli::kExitIoError;
};

// More than any list of 24 names needs, however it is spaced: a longer one is refused rather
// than read without end (a device, a pipe that never ends).
constexpr std::size_t kMostListBytes = std::size_t{1} << 20;

std::string ListName(const std::string& path) {
    return path == "-" ? std::string("standard input") : cli::PathText(path);
}

std::string TooLong(const std::string& path) {
    return cli::ItemFault(ListName(path),
                          "the list is longer than 1 MiB, more than any list of 24 names needs");
}

std::string ReadListStream(std::FILE* stream, const std::string& path) {
    std::string text;
    char chunk[1 << 14];
    for (;;) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, stream);
        text.append(chunk, got);
        if (text.size() > kMostListBytes) {
            throw ListUnreadable{TooLong(path), cli::kExitFaults};
        }
        if (got < sizeof chunk) {
            if (std::ferror(stream) != 0) {
                throw ListUnreadable{
                    cli::ItemFault(ListName(path), cli::SystemWords(cli::LastSystemError()))};
            }
            return text;
        }
    }
}

// The list's bytes from `path` ("-": standard input). A pipe is read as standard input is; any
// other path through the platform layer, which opens nothing but a regular file and says each
// fault as the tools say it.
std::string ReadListText(const std::string& path) {
    if (path == "-") {
        return ReadListStream(stdin, path);
    }
    std::error_code error;
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::fifo) {
        std::FILE* pipe = std::fopen(path.c_str(), "rb");
        if (pipe == nullptr) {
            throw ListUnreadable{cli::FileFault(path, cli::LastSystemError())};
        }
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closing(pipe, &std::fclose);
        return ReadListStream(pipe, path);
    }
    try {
        const auto file = platform::DiskFiles().OpenInput(path);
        std::string text;
        std::uint8_t chunk[1 << 14];
        for (;;) {
            const std::size_t got = file->ReadAt(text.size(), chunk);
            text.append(reinterpret_cast<const char*>(chunk), got);
            if (text.size() > kMostListBytes) {
                throw ListUnreadable{TooLong(path), cli::kExitFaults};
            }
            if (got < sizeof chunk) {
                break;
            }
        }
        file->Close();
        return text;
    } catch (const IoError& fault) {
        throw ListUnreadable{cli::IoErrorText(fault)};
    }
}

// The field of the list at --field: its table then every block, the table alone as CSV, or one
// JSON object a horse. Throws what the runs and the map throw, and ListUnreadable.
int RunField(DataSet& data, platform::FileOpener& disk, const Options& options,
             const RunSetting& setting, bool utf8, std::ostream& out, std::ostream& err) {
    const viewer::NameList list = viewer::ReadNameList(ReadListText(options.field));
    if (list.names.empty()) {
        throw ListUnreadable{cli::ItemFault(ListName(options.field), "no name in the list"),
                             cli::kExitFaults};
    }
    viewer::Field field;
    // The map must be of the files the rows were read from: made once more when they changed
    // in between, as a single report is.
    for (int pass = 0; pass < 2; ++pass) {
        const RunnerMapResult map = RunnerMapFor(disk, setting);
        field.Make(data, map.map, list.names, {setting.today, setting.asOf});
        if (map.stamps == StampsOfOpenSet(data)) {
            break;
        }
    }
    std::string text;
    if (options.csv) {
        text = field.Csv();
    } else if (options.json) {
        for (const viewer::FieldRow& row : field.rows()) {
            text += FieldRowJson(data, row, {setting.today, {}, false, setting.asOf}) + "\n";
        }
    } else {
        text = ForTerminal(viewer::LinesText(field.TableLines()) + field.Blocks(), utf8);
    }
    out << text;
    out.flush();
    if (!out) {
        cli::WriteMessage(err, kProgram, "standard output: the field cannot be written");
        return cli::kExitIoError;
    }
    if (list.refused > 0) {
        cli::WriteMessage(
            err, kProgram,
            cli::ItemFault(ListName(options.field), viewer::RefusedLine(list.refused)));
        return cli::kExitFaults;
    }
    return cli::kExitDone;
}

}  // namespace

// The typed name is the first that can be missing, so it stands here until a pick replaces it.
ScriptPicker::ScriptPicker(std::vector<int> picks, std::string typedName)
    : picks_(picks.begin(), picks.end()), missingName_(std::move(typedName)) {}

std::string ScriptPicker::Pick(NeighbourData& data) {
    if (picks_.empty()) {
        lines_.clear();
        for (int line = 0; line < kPickerLines; ++line) {
            // The texts are copied because the NeighbourData is a local of RunInto and is gone by
            // the time Main prints them.
            lines_.push_back(data.LineText(line));
        }
        throw NoPickLeft{};
    }
    const int line = picks_.front();
    picks_.pop_front();
    missingName_ = data.LineText(line);
    return missingName_;
}

namespace {

// The blocks a single run's cache holds. A found horse's run reads some fifty different blocks
// at 500,000 horses and comes back to few of them but the one it read last (each search's last
// steps), so eight blocks read it with two more reads of a file than a cache of every block,
// and in eight pages of memory: the first touch of each page a fresh process gives a block
// costs more than the read itself (a cache of 512 blocks: 0.1 ms more of about 0.8 ms; the
// viewer's, made for every block of the largest set, also the mapping of 160 MiB and the
// faults of its index). A field reads two dozen runs and keeps the viewer's cache.
constexpr std::size_t kOneRunCacheBlocks = 8;

// The data set of a program that ends when Run returns: still reachable, not released.
DataSet* leftToExit = nullptr;

int Run(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
        const std::string& profileFolder, bool outIsTerminal, platform::FileOpener* files,
        bool endsProcess) {
    CLI::App app{"Writes the past-performance block of a horse, as the viewer's report run does."};
    Options options;
    const std::vector<std::string> args = WithChartStart(argc, argv);
    DefineCommandLine(app, options, GivesField(args));
    std::vector<const char*> pointers;
    for (const std::string& arg : args) {
        pointers.push_back(arg.c_str());
    }
    if (const auto code =
            cli::ParseCommandLine(app, static_cast<int>(pointers.size()), pointers.data(), out, err,
                                  {app.get_option(std::string(kFieldOption))})) {
        return *code;
    }
    RunSetting setting;
    if (const auto code = Settle(app, options, profileFolder, setting, err)) {
        return *code;
    }
    // Decoded for a terminal, the report's own bytes elsewhere, as `ls --color=auto` decides.
    const bool utf8 = options.utf8 || (!options.bytes && outIsTerminal && options.report.empty());

    UnwatchedDisk unwatched;
    platform::FileOpener& disk = files != nullptr ? *files : unwatched;
    // Held on the heap so that a program about to end can leave it to the system (below).
    auto held = std::make_unique<DataSet>(
        disk, options.field.empty() ? kOneRunCacheBlocks : BlockCache::kDefaultBlocks);
    DataSet& data = *held;
    // The name box upper-cases a to z before the run starts; the run does it again.
    const std::string name = UpperName(options.name);
    ScriptPicker picker(setting.picks, name);
    int code = cli::kExitDone;
    try {
        data.OpenAll(setting.dataFolder);
        // The run starts as soon as the files are open: the open was its look at each file.
        data.files.JoinNextRun();
        code = options.field.empty()
                   ? RunInto(data, disk, name, options, setting, utf8, picker, out, err)
                   : RunField(data, disk, options, setting, utf8, out, err);
    } catch (const ListUnreadable& unreadable) {
        cli::WriteMessage(err, kProgram, unreadable.message);
        code = unreadable.code;
    } catch (const NothingToShow& nothing) {
        cli::WriteMessage(err, kProgram, ForTerminal(nothing.message, utf8));
        code = cli::kExitFaults;
    } catch (const ScriptPicker::NoPickLeft&) {
        ReportNoPickLeft(picker, utf8, err);
        code = cli::kExitFaults;
    } catch (const IoError& error) {
        cli::WriteMessage(err, kProgram, cli::IoErrorText(error));
        code = cli::kExitIoError;
    }
    if (endsProcess) {
        // The report file is closed and renamed by now: the data files are read-only and the
        // cache is memory, so the program's end releases them as well as closing them would,
        // without a call a file and the unmapping of the cache's memory.
        leftToExit = held.release();
        return code;
    }
    data.CloseAll();
    return code;
}

}  // namespace

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    return Run(argc, argv, out, err, Environment().UserProfile, cli::IsTerminal(stdout), nullptr,
               true);
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
         const std::string& profileFolder, bool outIsTerminal, platform::FileOpener* files) {
    return Run(argc, argv, out, err, profileFolder, outIsTerminal, files, false);
}

}  // namespace stalvo::reportcli

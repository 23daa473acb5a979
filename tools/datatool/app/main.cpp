// stalvo-data: builds, generates, checks and dumps data sets.
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <exception>
#include <iomanip>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>

#include "common/error_message.h"
#include "common/layout.h"
#include "common/platform/platform.h"
#include "data/record_file.h"
#include "tools/cli/command_line.h"
#include "tools/cli/exit_codes.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/io_error_text.h"
#include "tools/cli/messages.h"
#include "tools/cli/progress.h"
#include "tools/cli/terminal.h"
#include "tools/datatool/check.h"
#include "tools/datatool/dump.h"
#include "tools/datatool/synth.h"
#include "tools/datatool/writer.h"

namespace {

namespace cli = stalvo::cli;
namespace datatool = stalvo::datatool;

constexpr std::string_view kProgram = "stalvo-data";

// Filled by the command-line parser, one set of fields for the four subcommands. The numbers and
// the end date stay text here and are turned into the fields of `synth` after parsing, so that
// their faults get the tool's own messages. An empty seed or end date leaves the default in
// `synth`.
struct Arguments {
    std::string source;
    std::string dataDir;
    datatool::SynthOptions synth;
    std::string horses;
    std::string seed;
    std::string endDate;
    bool asJson = false;
};

struct Subcommands {
    CLI::App* build;
    CLI::Option* source;
    CLI::App* synth;
    CLI::App* check;
    CLI::App* dump;
};

Subcommands DefineCommandLine(CLI::App& app, Arguments& args) {
    app.name("stalvo-data");
    app.footer(cli::kExitCodeTable);
    app.require_subcommand(1);
    Subcommands sub{};
    sub.build = app.add_subcommand("build", "Write the eight data files from a JSON source");
    sub.source =
        sub.build
            ->add_option("SOURCE", args.source, "The JSON source file, or - for standard input")
            ->type_name("")
            ->required();
    sub.build->add_option("DATA_DIR", args.dataDir, "The folder to write the files into")
        ->type_name("")
        ->required();

    sub.synth = app.add_subcommand("synth", "Generate a realistic data set");
    sub.synth->add_option("DATA_DIR", args.dataDir, "The folder to write the files into")
        ->type_name("")
        ->required();
    sub.synth->add_option("--horses", args.horses, "The number of horses, 1 to 524,287")
        ->type_name("N")
        ->required();
    sub.synth
        ->add_option("--seed", args.seed,
                     "Any whole number (default 1): the same seed gives the same files")
        ->type_name("N");
    sub.synth
        ->add_option("--end", args.endDate,
                     "The last race date, 1984-01-01 to 2153-05-02 (default 2023-12-31)")
        ->type_name("YYYY-MM-DD");

    sub.check = app.add_subcommand("check", "Report every fault of a data set");
    sub.check->add_option("DATA_DIR", args.dataDir, "The folder holding the data files")
        ->type_name("")
        ->required();

    sub.dump = app.add_subcommand("dump", "Write a data set as text, or as its JSON source");
    sub.dump->add_option("DATA_DIR", args.dataDir, "The folder holding the data files")
        ->type_name("")
        ->required();
    sub.dump->add_flag("--json", args.asJson,
                       "Write the JSON source that build turns into the same files");
    return sub;
}

// The synth options' numbers; a usage message when one is not a number of its range.
std::string TakeSynthNumbers(Arguments& args) {
    const auto horses = cli::ParseWholeNumber(args.horses, 1, datatool::kMaxIndexedRecords);
    // The option is required, so the text is parsed without first asking whether it was given,
    // unlike the seed below.
    if (!horses) {
        return cli::NotAWholeNumber("--horses", args.horses, 1, datatool::kMaxIndexedRecords);
    }
    args.synth.horses = static_cast<std::uint32_t>(*horses);
    if (!args.seed.empty()) {
        // The seed may use the full range of 64 bits, 0 included.
        constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint64_t>::max();
        const auto seed = cli::ParseWholeNumber(args.seed, 0, kMaxSeed);
        if (!seed) {
            return cli::NotAWholeNumber("--seed", args.seed, 0, kMaxSeed);
        }
        args.synth.seed = *seed;
    }
    return "";
}

// Progress goes to standard error when it is a terminal, and nowhere otherwise.
std::unique_ptr<cli::Progress> MakeProgress() {
    // Both arms give an object, so callers can use the pointer without a test for null.
    return cli::IsTerminal(stderr) ? std::make_unique<cli::Progress>(std::cerr)
                                   : std::make_unique<cli::Progress>();
}

// The folder as the data files are opened from it: ending in a separator.
std::string WithSeparator(std::string folder) {
    if (!folder.empty() && folder.back() != stalvo::kPathSeparator && folder.back() != '/') {
        folder += stalvo::kPathSeparator;
    }
    return folder;
}

// The steady clock does not jump when the system time is set, so a run never comes out negative.
double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// "/tmp/set: 500,000 horses, 335,012 races; 8 files, 131,000,000 bytes written in 3.5 s".
void PrintWritten(const std::string& dataDir, const datatool::Source& source,
                  const datatool::WriteSummary& written, double seconds) {
    std::ostringstream line;
    line << dataDir << ": " << cli::Counted(source.horses.size(), "horse") << ", "
         << cli::Counted(source.races.size(), "race") << "; " << written.files << " files, "
         << cli::Grouped(written.bytes) << " bytes written in " << std::fixed
         << std::setprecision(1) << seconds << " s";
    std::cout << stalvo::TerminalText(line.str()) << "\n" << std::flush;
}

// How messages name the source.
std::string SourceName(const Arguments& args) {
    return args.source == datatool::kStandardInput ? std::string(datatool::kStandardInputName)
                                                   : args.source;
}

void Build(const Arguments& args) {
    const auto start = std::chrono::steady_clock::now();
    const auto progress = MakeProgress();
    progress->Phase("reading the source", 0);
    // A signal is held until the next step, so that the staging folder goes and the line
    // saying what was left can be written. A pipe is read before it: its writer may keep the
    // read waiting, which Ctrl-C must end, and nothing is made yet.
    std::optional<cli::HoldInterrupts> hold;
    if (!datatool::SourceIsPipe(args.source)) {
        hold.emplace();
    }
    const std::string text = datatool::ReadSourceText(args.source);
    if (!hold) {
        hold.emplace();
    }
    const datatool::Source source = datatool::ParseSource(text);
    const datatool::WriteSummary written = datatool::WriteDataSet(source, args.dataDir, *progress);
    PrintWritten(args.dataDir, source, written, SecondsSince(start));
}

// Differs from Build only in where the source comes from: it is made from the options, then
// written by the same call.
void Synth(const Arguments& args) {
    const cli::HoldInterrupts hold;
    const auto start = std::chrono::steady_clock::now();
    const auto progress = MakeProgress();
    const datatool::Source source = datatool::Synthesize(args.synth, *progress);
    const datatool::WriteSummary written = datatool::WriteDataSet(source, args.dataDir, *progress);
    PrintWritten(args.dataDir, source, written, SecondsSince(start));
}

// Whether what went to standard output reached it; when not (a full disk, a closed pipe) says
// so and gives the exit code of an input/output error, whatever the run's own code was.
int StandardOutputWritten(const char* what, int code) {
    std::cout.flush();
    if (std::cout) {
        return code;
    }
    cli::WriteMessage(std::cerr, kProgram,
                      std::string("standard output: ") + what + " cannot be written");
    return cli::kExitIoError;
}

int Dump(const Arguments& args) {
    const datatool::RawDataSet set = datatool::LoadRawDataSet(args.dataDir);
    const datatool::Source read = datatool::ReadSource(set);
    if (args.asJson) {
        datatool::WriteSourceJson(read, std::cout);
    } else {
        datatool::WriteDumpText(set, read, std::cout);
    }
    return StandardOutputWritten("the dump", cli::kExitDone);
}

int Run(const Subcommands& sub, const Arguments& args) {
    try {
        // A data folder longer than the viewer and stalvo-report can hold is refused here too,
        // before anything is read or written, in their words.
        stalvo::CheckFolderFits(WithSeparator(args.dataDir));
        if (*sub.check) {
            return StandardOutputWritten(
                "the report of the check",
                datatool::RunCheck(args.dataDir, std::cout, std::cerr, *MakeProgress()));
        }
        if (*sub.build) {
            Build(args);
        } else if (*sub.synth) {
            Synth(args);
        } else {
            return Dump(args);
        }
        if (const int code = StandardOutputWritten("the summary", cli::kExitDone); code != 0) {
            return code;
        }
    } catch (const datatool::SourceError& error) {
        cli::WriteMessage(std::cerr, kProgram,
                          (*sub.build ? SourceName(args) + ": " : std::string()) + error.message());
        return cli::kExitFaults;
    } catch (const cli::Interrupted& interrupted) {
        if (!interrupted.left().empty()) {
            cli::WriteMessage(std::cerr, kProgram, interrupted.left());
        } else if (*sub.build || *sub.synth) {
            cli::WriteMessage(std::cerr, kProgram,
                              "interrupted: " + args.dataDir + " holds the old set, unchanged");
        }
        std::cerr.flush();
        cli::EndByInterrupt();
    } catch (const stalvo::IoError& error) {
        cli::WriteMessage(std::cerr, kProgram, cli::IoErrorText(error));
        return cli::kExitIoError;
    } catch (const std::exception& error) {
        cli::WriteMessage(std::cerr, kProgram, error.what());
        return cli::kExitIoError;
    }
    // A signal held to the end of a run ends the program by it all the same.
    if (cli::InterruptArrived()) {
        cli::EndByInterrupt();
    }
    return cli::kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    // A source read from standard input is taken byte for byte.
    stalvo::platform::UseBinaryMode(stdin);
#ifdef SIGXFSZ
    // A file past the size limit is a failed write with its message, not a silent end.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    cli::CatchInterrupts();
    CLI::App app{"Builds, generates, checks and dumps Stalvo data sets."};
    Arguments args;
    const Subcommands sub = DefineCommandLine(app, args);
    if (const auto code =
            cli::ParseCommandLine(app, argc, argv, std::cout, std::cerr, {sub.source})) {
        return *code;
    }
    if (*sub.synth) {
        if (const std::string wrong = TakeSynthNumbers(args); !wrong.empty()) {
            return cli::UsageError(app, wrong, std::cerr);
        }
    }
    try {
        if (!args.endDate.empty()) {
            args.synth.end = datatool::ParseDateText(args.endDate, "--end");
        }
        if (*sub.synth) {
            datatool::CheckSynthOptions(args.synth);
        }
    } catch (const datatool::SourceError& error) {
        return cli::UsageError(app, error.message(), std::cerr);
    }
    return Run(sub, args);
}

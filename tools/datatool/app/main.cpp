// stalvo-data: builds, generates, checks and dumps data sets.
#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>
#include <string>

#include "tools/datatool/check.h"
#include "tools/datatool/dump.h"
#include "tools/datatool/synth.h"
#include "tools/datatool/writer.h"

namespace datatool = stalvo::datatool;

int main(int argc, char** argv) {
    CLI::App app{"Builds, generates, checks and dumps Stalvo data sets."};
    app.require_subcommand(1);

    std::string source;
    std::string dataDir;
    auto* build = app.add_subcommand("build", "Write the eight data files from a JSON source");
    build->add_option("SOURCE", source, "JSON source file")->required();
    build->add_option("DATA_DIR", dataDir, "Folder to write the files into")->required();

    datatool::SynthOptions synthOptions;
    std::string endDate;
    auto* synth = app.add_subcommand("synth", "Generate a realistic data set");
    synth->add_option("DATA_DIR", dataDir, "Folder to write the files into")->required();
    synth->add_option("--horses", synthOptions.horses, "Number of horses, 1 to 524287")->required();
    synth->add_option("--seed", synthOptions.seed, "Seed: the same seed gives the same files")
        ->default_val(1);
    synth->add_option("--end", endDate, "Last race date, YYYY-MM-DD (default 2023-12-31)");

    auto* check = app.add_subcommand(
        "check", "Report every fault of a data set; exit 0 clean, 1 faults, 2 unreadable");
    check->add_option("DATA_DIR", dataDir, "Folder holding the data files")->required();

    bool asJson = false;
    auto* dump = app.add_subcommand("dump", "Write a data set as text, or as its JSON source");
    dump->add_option("DATA_DIR", dataDir, "Folder holding the data files")->required();
    dump->add_flag("--json", asJson, "Write the JSON source that build turns into the same files");

    CLI11_PARSE(app, argc, argv);

    if (*check) {
        return datatool::RunCheck(dataDir, std::cout, std::cerr);
    }
    try {
        if (*build) {
            datatool::BuildDataSetFromFile(source, dataDir);
        } else if (*synth) {
            if (!endDate.empty()) {
                synthOptions.end = datatool::ParseDateText(endDate);
            }
            datatool::WriteDataSet(datatool::Synthesize(synthOptions), dataDir);
        } else if (*dump) {
            const datatool::RawDataSet set = datatool::LoadRawDataSet(dataDir);
            const datatool::Source read = datatool::ReadSource(set);
            if (asJson) {
                datatool::WriteSourceJson(read, std::cout);
            } else {
                datatool::WriteDumpText(set, read, std::cout);
            }
            std::cout.flush();
            if (!std::cout) {
                std::cerr << "stalvo-data: cannot write the output\n";
                return 2;
            }
        }
    } catch (const datatool::SourceError& error) {
        std::cerr << "stalvo-data: " << (*build ? source + ": " : std::string()) << error.what()
                  << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "stalvo-data: " << error.what() << "\n";
        return 2;
    }
    return 0;
}

// stalvo-data: builds, generates, checks and dumps data sets.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "tools/datatool/writer.h"

int main(int argc, char** argv) {
    CLI::App app{"Builds, generates, checks and dumps Stalvo data sets."};
    app.require_subcommand(1);

    std::string source;
    std::string dataDir;
    auto* build = app.add_subcommand("build", "Write the eight data files from a JSON source");
    build->add_option("SOURCE", source, "JSON source file")->required();
    build->add_option("DATA_DIR", dataDir, "Folder to write the files into")->required();

    CLI11_PARSE(app, argc, argv);

    try {
        if (*build) {
            stalvo::datatool::BuildDataSetFromFile(source, dataDir);
            return 0;
        }
    } catch (const stalvo::datatool::SourceError& error) {
        std::cerr << "stalvo-data: " << source << ": " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "stalvo-data: " << error.what() << "\n";
        return 2;
    }
    return 0;
}

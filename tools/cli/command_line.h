// Parsing a tool's command line with CLI11, every usage error in the tool's own words: an
// unknown subcommand or option names itself, and the exit code is 64 for all of them.
#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>

namespace stalvo::cli {

// Parses argv into `app` (whose name is the program's). Returns nullopt when the program is to
// go on, otherwise the exit code: 0 after --help (written to `out`), 64 after a usage error
// (written to `err`, "stalvo-data: unknown subcommand \"frobnicate\" (try --help)").
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err);

// "stalvo-data: <message> (try --help)", for usage errors found after parsing; returns 64.
int UsageError(const CLI::App& app, const std::string& message, std::ostream& err);

}  // namespace stalvo::cli

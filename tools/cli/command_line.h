// Parsing a tool's command line with CLI11, every usage error in the tool's own words (see
// messages.h) and exit code 64: an unknown subcommand or option, a missing or bad argument.
//
// As POSIX utilities do, "--" ends the options: what follows it is taken as arguments even when
// it starts with "-". A lone "-" stands for standard input where an option or argument says so
// (stalvo-data build's SOURCE); anywhere else before "--" it is an unexpected argument.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace stalvo::cli {

// The project's version number, "0.1.0".
const char* Version();

// Parses argv into `app` (whose name is the program's) and adds --help and --version. Returns
// nullopt when the program is to go on, otherwise the exit code: 0 after --help or --version
// (written to `out`), 64 after a usage error (written to `err`,
// "stalvo-data: \"frobnicate\": unknown subcommand; ... (try --help)"). A lone "-" is taken
// only by the options of `standardInput`.
std::optional<int> ParseCommandLine(CLI::App& app, int argc, const char* const* argv,
                                    std::ostream& out, std::ostream& err,
                                    std::initializer_list<const CLI::Option*> standardInput = {});

// "stalvo-data: <message> (try --help)", for usage errors found after parsing; returns 64.
int UsageError(const CLI::App& app, const std::string& message, std::ostream& err);

// A whole number from `low` to `high` written in decimal digits, or nullopt.
std::optional<std::uint64_t> ParseWholeNumber(std::string_view text, std::uint64_t low,
                                              std::uint64_t high);

// "--horses: \"many\" is not a whole number from 1 to 524,287".
std::string NotAWholeNumber(std::string_view option, std::string_view text, std::uint64_t low,
                            std::uint64_t high);

}  // namespace stalvo::cli

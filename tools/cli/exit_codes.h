// The exit codes of stalvo-data and stalvo-report, one table for both (0, 1 and 2 as grep and
// diff have them, 64 as BSD's sysexits.h).
#pragma once

namespace stalvo::cli {

inline constexpr int kExitDone = 0;
// Not found (stalvo-report: the name is not on file and no --pick is left, or the horse has no
// such start or no block for --chart or --records) or faults found (stalvo-data: a source with
// faults, a data set with faults).
inline constexpr int kExitFaults = 1;
// A file or folder that cannot be read or written.
inline constexpr int kExitIoError = 2;
// An unknown subcommand or option, a missing or bad argument.
inline constexpr int kExitUsage = 64;

// The table as --help shows it.
inline constexpr const char* kExitCodeTable =
    "Exit codes:\n"
    "  0   done\n"
    "  1   not found or faults found: a name not on file with no --pick left, a start or a\n"
    "      block --chart or --records cannot show (stalvo-report), a source or a data set\n"
    "      with faults (stalvo-data)\n"
    "  2   an input/output error: a file or folder that cannot be read or written\n"
    "  64  a usage error: an unknown subcommand or option, a missing or bad argument\n";

}  // namespace stalvo::cli

// stalvo-report: the viewer's report run from a terminal.
#include <iostream>

#include <cstdio>

#include "common/platform/platform.h"
#include "tools/cli/interrupt.h"
#include "tools/cli/terminal.h"
#include "tools/reportcli/report_cli.h"

int main(int argc, char** argv) {
    stalvo::platform::TuneAllocatorForShortRun();
    // The report is bytes with its own CR LF line ends: standard output must not add a CR of
    // its own before each LF.
    stalvo::platform::UseBinaryMode(stdout);
    std::ios::sync_with_stdio(false);
    stalvo::cli::UseUtf8Console();
    // A signal ends the program by that signal; while the runner map file is written it waits
    // for the file to be whole.
    stalvo::cli::CatchInterrupts();
    return stalvo::reportcli::Main(argc, argv, std::cout, std::cerr);
}

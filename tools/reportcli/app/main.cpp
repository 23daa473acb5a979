// stalvo-report: the viewer's report run from a terminal.
#include <iostream>

#include "tools/reportcli/report_cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return stalvo::reportcli::Main(argc, argv, std::cout, std::cerr);
}

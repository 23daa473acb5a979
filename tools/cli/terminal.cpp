/*
 * Passes both calls straight on to the platform layer, adding nothing.
 */
#include "tools/cli/terminal.h"

#include "common/platform/process.h"

namespace stalvo::cli {

bool IsTerminal(std::FILE* stream) {
    return platform::IsTerminal(stream);
}

void UseUtf8Console() {
    platform::UseUtf8Console();
}

}  // namespace stalvo::cli

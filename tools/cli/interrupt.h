// Ctrl-C and termination requests during a long run: the run stops at its next step and cleans
// up (no temporary file is left), then the program ends by the same signal, as a shell expects.
#pragma once

#include <stdexcept>

namespace stalvo::cli {

class Interrupted : public std::runtime_error {
  public:
    Interrupted() : std::runtime_error("interrupted") {}
};

// Catches SIGINT, SIGTERM and (where there is one) SIGHUP from now on.
void CatchInterrupts();

// Throws Interrupted once a caught signal has arrived.
void ThrowIfInterrupted();

// Ends the program by the signal that interrupted it.
[[noreturn]] void EndByInterrupt();

}  // namespace stalvo::cli

#include "tools/cli/interrupt.h"

#include <csignal>
#include <cstdlib>

namespace stalvo::cli {

namespace {

volatile std::sig_atomic_t gSignal = 0;

extern "C" void OnSignal(int signal) {
    gSignal = signal;
}

}  // namespace

void CatchInterrupts() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
#ifdef SIGHUP
    std::signal(SIGHUP, OnSignal);  // the terminal closed
#endif
}

void ThrowIfInterrupted() {
    if (gSignal != 0) {
        throw Interrupted();
    }
}

void EndByInterrupt() {
    const int signal = gSignal != 0 ? static_cast<int>(gSignal) : SIGINT;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // where raising does not end the program
}

}  // namespace stalvo::cli

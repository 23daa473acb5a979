#include "tools/cli/interrupt.h"

#include <csignal>
#include <cstdlib>

#include "common/platform/system_names.h"

namespace stalvo::cli {

namespace {

volatile std::sig_atomic_t gSignal = 0;
volatile std::sig_atomic_t gHolding = 0;

extern "C" void OnSignal(int signal) {
    gSignal = signal;
    if (gHolding == 0) {
        // Nothing to clean up: end now, by the same signal. The signal is blocked while its
        // handler runs, so the raised one takes effect as the handler returns, whatever call
        // it interrupted.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    if (kSignalResetsHandler) {
        std::signal(signal, OnSignal);
    }
}

}  // namespace

void CatchInterrupts() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
#ifdef SIGHUP
    std::signal(SIGHUP, OnSignal);  // the terminal closed
#endif
}

HoldInterrupts::HoldInterrupts() {
    gHolding = gHolding + 1;
}

HoldInterrupts::~HoldInterrupts() {
    gHolding = gHolding - 1;
}

bool InterruptArrived() {
    return gSignal != 0;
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

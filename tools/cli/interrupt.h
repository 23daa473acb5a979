// Ctrl-C and termination requests. A signal ends the program at once, by the same signal, as a
// shell expects, whatever it was waiting on (a full pipe, a slow disk). Only while a run has
// something to clean up or to finish (a staging folder, the moves of a new data set) is the
// signal held: the run stops at its next step, cleans up, says what it left, and then ends by
// the signal.
#pragma once

#include <stdexcept>
#include <string>

namespace stalvo::cli {

class Interrupted : public std::runtime_error {
  public:
    // `left`: one line saying what the run left behind, or empty.
    explicit Interrupted(const std::string& left = {})
        : std::runtime_error("interrupted"), left_(left) {}
    const std::string& left() const { return left_; }

  private:
    std::string left_;
};

// Catches SIGINT, SIGTERM and (where there is one) SIGHUP from now on.
void CatchInterrupts();

// While one lives, a caught signal is held for ThrowIfInterrupted instead of ending the
// program. They nest.
class HoldInterrupts {
  public:
    HoldInterrupts();
    ~HoldInterrupts();
    HoldInterrupts(const HoldInterrupts&) = delete;
    HoldInterrupts& operator=(const HoldInterrupts&) = delete;
};

// Whether a caught signal has arrived (and was held).
bool InterruptArrived();

// Throws Interrupted once a caught signal has arrived.
void ThrowIfInterrupted();

// Ends the program by the signal that interrupted it.
[[noreturn]] void EndByInterrupt();

}  // namespace stalvo::cli

/*
 * Keeps one line of a terminal up to date by going back to its start and writing over it. Phase
 * sets the label and total and draws at once, Advance draws again, and Clear blanks what stands
 * there. They share width_, the widest line since the last Clear, so that a shorter line is padded
 * and leaves no tail of the old one.
 */
#include "tools/cli/progress.h"

#include <algorithm>
#include <ostream>

#include "tools/cli/interrupt.h"

namespace stalvo::cli {

Progress::~Progress() {
    Clear();
}

void Progress::Phase(const std::string& name, std::uint64_t total) {
    ThrowIfInterrupted();
    phase_ = name;
    total_ = total;
    shownPercent_ = -1;
    Draw(0);
}

void Progress::Advance(std::uint64_t done) {
    ThrowIfInterrupted();
    // 1,190,000 and 1,200,000 of 3,500,000 both give 34, so the second draws nothing.
    if (out_ != nullptr && total_ > 0 && static_cast<int>(done * 100 / total_) != shownPercent_) {
        Draw(done);
    }
}

void Progress::Clear() {
    if (out_ != nullptr && width_ > 0) {
        // Blanks rather than an escape sequence: every console understands them.
        *out_ << '\r' << std::string(width_, ' ') << '\r' << std::flush;
        width_ = 0;
    }
}

void Progress::Draw(std::uint64_t done) {
    if (out_ == nullptr) {
        return;
    }
    shownPercent_ = total_ > 0 ? static_cast<int>(done * 100 / total_) : 0;
    std::string line = phase_;
    if (total_ > 0) {
        line += "  " + Grouped(done) + " of " + Grouped(total_) + "  " +
                std::to_string(shownPercent_) + "%";
    }
    const std::size_t width = line.size();
    if (width < width_) {
        line += std::string(width_ - width, ' ');
    }
    *out_ << '\r' << line << std::flush;
    width_ = std::max(width_, width);
}

std::string Grouped(std::uint64_t number) {
    std::string digits = std::to_string(number);
    // From the right: 3500000 takes its commas at 4, then at 1.
    for (std::size_t at = digits.size(); at > 3; at -= 3) {
        digits.insert(at - 3, ",");
    }
    return digits;
}

std::string Counted(std::uint64_t number, const std::string& noun) {
    return Grouped(number) + " " + noun + (number == 1 ? "" : "s");
}

}  // namespace stalvo::cli

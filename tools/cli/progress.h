// Progress of a long run on a terminal: one line, rewritten in place, with the phase, the count
// and the percent ("writing CHART.IDX  1,200,000 of 3,500,000  34%"). A Progress made without a
// stream shows nothing. Every step also checks for an interruption (interrupt.h).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

namespace stalvo::cli {

class Progress {
  public:
    Progress() = default;
    explicit Progress(std::ostream& terminal) : out_(&terminal) {}
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Starts a phase of `total` steps.
    void Phase(const std::string& name, std::uint64_t total);
    // `done` steps of the phase are done; redraws when the percent changes.
    void Advance(std::uint64_t done);
    // Removes the line, before the summary or a message is written.
    void Clear();

  private:
    void Draw(std::uint64_t done);

    std::ostream* out_ = nullptr;
    std::string phase_;
    std::uint64_t total_ = 0;
    int shownPercent_ = -1;
    std::size_t width_ = 0;
};

// 3500000 → "3,500,000".
std::string Grouped(std::uint64_t number);

// "1 horse", "3,500 horses": the count grouped and the noun for it.
std::string Counted(std::uint64_t number, const std::string& noun);

}  // namespace stalvo::cli

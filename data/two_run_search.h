// The halving search over a two-run index, shared by the horse index (HORSE.IDX) and the
// chart key file (CHART.MAP).
//
// Record 0 of such a file holds N1 and N2; records 1 … N1 form the first sorted run and
// N1 + 1 … N1 + N2 the second. Each run is searched on its own from the start value S (a power
// of two) with steps S/2, S/4, … 1: the path from the root of the balanced tree laid over
// positions 1 … 2S − 1. A probe outside the run is never a match and reads nothing.
#pragma once

#include <cstdint>

namespace stalvo {

// Every record of both runs lies at a position from 1 to 524,287: the reach of the horse
// search and the range the chart search's sample cache covers. Positions past it are treated
// as outside every run, whatever the header claims.
inline constexpr std::int64_t kTwoRunReach = 524287;

// Record 0 of a two-run file: N1 and N2, little-endian.
inline constexpr std::size_t kHeaderN1Offset = 0;
inline constexpr std::size_t kHeaderN2Offset = 4;

inline constexpr std::int64_t kHorseSearchStart = 262144;
inline constexpr std::int64_t kChartSearchStart = 524288;

// How a probed record stands against the key.
enum class ProbeOrder { kBelow, kMatch, kAbove };

struct SearchRun {
    std::int64_t lo = 1;
    std::int64_t hi = 0;
};

struct RunOutcome {
    bool matched = false;
    // The matching position, or the stopping position: the last position probed, a record next
    // to the place where the key would sort.
    std::int64_t position = 0;
};

// How an empty run is written: the horse search keeps lo = 1, hi = 0 (lo = N1 + 1, hi = N1 for
// the second run); the chart search uses lo = hi = 0.
enum class EmptyRun { kLoAboveHi, kZeroZero };

// The two runs of an index whose header holds n1 and n2, cut to the search's reach.
SearchRun FirstRun(std::uint32_t n1, EmptyRun empty);
SearchRun SecondRun(std::uint32_t n1, std::uint32_t n2, EmptyRun empty);

// Searches one run. `probe(m)` is called only for lo ≤ m ≤ hi and says how record m stands
// against the key; it may throw (a failed read ends the search). Before each probe with a
// step still to come, `ahead(below, above)` is told the two positions the next probe may be
// (either may lie outside the run): a reader can ask for both while the probe waits.
template <typename Probe, typename Ahead>
RunOutcome SearchRunOf(std::int64_t start, SearchRun run, Probe&& probe, Ahead&& ahead) {
    std::int64_t m = start;
    std::int64_t step = start;
    RunOutcome outcome;
    do {
        ProbeOrder order = ProbeOrder::kAbove;
        if (m < run.lo) {
            order = ProbeOrder::kBelow;
        } else if (m <= run.hi) {
            if (step >= 2) {
                ahead(m - step / 2, m + step / 2);
            }
            order = probe(m);
        }
        step /= 2;
        if (order == ProbeOrder::kMatch) {
            outcome.matched = true;
            outcome.position = m;
            return outcome;
        }
        m += order == ProbeOrder::kBelow ? step : -step;
        outcome.position = m;
    } while (step != 0);
    return outcome;
}

template <typename Probe>
RunOutcome SearchRunOf(std::int64_t start, SearchRun run, Probe&& probe) {
    return SearchRunOf(start, run, probe, [](std::int64_t, std::int64_t) {});
}

}  // namespace stalvo

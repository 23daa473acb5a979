/*
 * Turns the header's two counts into the position ranges that the halving search may probe.
 */
#include "data/two_run_search.h"

#include <algorithm>

namespace stalvo {

SearchRun FirstRun(std::uint32_t n1, EmptyRun empty) {
    if (n1 == 0 && empty == EmptyRun::kZeroZero) {
        return SearchRun{0, 0};
    }
    return SearchRun{1, std::min<std::int64_t>(n1, kTwoRunReach)};
}

SearchRun SecondRun(std::uint32_t n1, std::uint32_t n2, EmptyRun empty) {
    if (n2 == 0 && empty == EmptyRun::kZeroZero) {
        return SearchRun{0, 0};
    }
    // Widened before adding, as the sum can exceed 32 bits; counts 10 and 5 give 11 to 15.
    const std::int64_t lo = static_cast<std::int64_t>(n1) + 1;
    const std::int64_t hi = static_cast<std::int64_t>(n1) + static_cast<std::int64_t>(n2);
    return SearchRun{lo, std::min(hi, kTwoRunReach)};
}

}  // namespace stalvo

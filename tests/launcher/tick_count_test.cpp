/*
 * Checks, from a table of cases, that a 32-bit millisecond count is widened to 64 bits by
 * comparing it with the last widened value.
 */
#include "launcher/tick_count.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace stalvo::launcher {
namespace {

TEST(WidenTickCountTest, CountsTheWrapsOfTheSystemsCount) {
    constexpr std::uint64_t kWrap = std::uint64_t{1} << 32;
    struct Case {
        const char* name;
        std::uint64_t seen;
        std::uint32_t now;
        std::uint64_t widened;
    };
    // A count below the low half of the last value means one more wrap: after kWrap + 0xFFFFFF00,
    // a count of 16 gives 2 * kWrap + 16.
    const Case cases[] = {
        {"the first read", 0, 1234, 1234},
        {"the same count again", 1234, 1234, 1234},
        {"the count goes on", 1234, 5000, 5000},
        {"the last millisecond before the wrap", 5000, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"the count wraps", 0xFFFFFFFFu, 3, kWrap + 3},
        {"after a wrap it goes on", kWrap + 3, 70, kWrap + 70},
        {"a second wrap", kWrap + 0xFFFFFF00u, 16, 2 * kWrap + 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WidenTickCount(c.seen, c.now), c.widened) << c.name;
    }
}

}  // namespace
}  // namespace stalvo::launcher

// The system's 32-bit millisecond count, which wraps after 49.7 days, widened to 64 bits: for
// the Windows launcher on a Windows without GetTickCount64.
#pragma once

#include <cstdint>

namespace stalvo::launcher {

// The state after reading the 32-bit count `now`, where `seen` is the state after the previous
// read: the last count read in its low half, the number of wraps in its high half. A count
// below the last one has wrapped once (reads come more often than every 49.7 days).
constexpr std::uint64_t WidenTickCount(std::uint64_t seen, std::uint32_t now) {
    std::uint64_t wraps = seen >> 32;
    if (now < static_cast<std::uint32_t>(seen)) {
        ++wraps;
    }
    return (wraps << 32) | now;
}

}  // namespace stalvo::launcher

// How many files this process holds open, so that a test can tell a file left open.
#pragma once

#include <cstddef>

namespace stalvo::test {

// The open file descriptors. Windows (under Wine) gives no count of a process's handles:
// there the count is always 0 and kCountsOpenFiles false, and the checks that compare counts
// are the Linux run's.
std::size_t OpenDescriptorCount();

#ifdef _WIN32
inline constexpr bool kCountsOpenFiles = false;
#else
inline constexpr bool kCountsOpenFiles = true;
#endif

}  // namespace stalvo::test

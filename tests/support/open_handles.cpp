/*
 * Counts the entries of /proc/self/fd; the walk's own open descriptor is among them, so compare
 * counts, not absolutes.
 */
#include "tests/support/open_handles.h"

#include <filesystem>

namespace stalvo::test {

std::size_t OpenDescriptorCount() {
    if (!kCountsOpenFiles) {
        return 0;
    }
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

}  // namespace stalvo::test

#include <unistd.h>

#include <cstdlib>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "common/platform/platform.h"

namespace stalvo::platform {

std::optional<std::string> EnvironmentValue(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

// A Linux build has no 32-bit layer to ask: the flag follows the build itself.
bool QueryWow64() {
    return sizeof(void*) == 8;
}

void ReturnFreedMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void TuneAllocatorForShortRun() {
#ifdef __GLIBC__
    // Not with a larger top pad as well: blocks then come from the heap's top, which calloc
    // clears whole.
    ::mallopt(M_MMAP_THRESHOLD, 16 * 1024);
#endif
}

std::tm LocalTimeOf(std::time_t now) {
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        gmtime_r(&now, &local);
    }
    return local;
}

void UseBinaryMode(std::FILE*) {}

bool SyncToDisk(std::FILE* file) {
    return ::fsync(::fileno(file)) == 0;
}

}  // namespace stalvo::platform

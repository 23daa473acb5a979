// The runtime's thread library imports GetTickCount64, which Windows has only from Vista on. The
// launcher must start on the older 32-bit Windows too (it is what starts Ombrix there), so this
// file stands in for that import: the first call looks the function up, and where kernel32
// lacks it, GetTickCount is widened to 64 bits here instead. Defining the import's own symbol
// keeps the linker from taking the one in kernel32's import library.
#include <windows.h>

#include "launcher/tick_count.h"

#if defined(__i386__)

namespace {

// The last 32-bit count read and the number of times it has wrapped (WidenTickCount), in one
// 64-bit word so that the two change together.
unsigned long long tickState = 0;

ULONGLONG WINAPI WidenedTickCount() {
    for (;;) {
        unsigned long long seen = __atomic_load_n(&tickState, __ATOMIC_ACQUIRE);
        const unsigned long long next = stalvo::launcher::WidenTickCount(seen, ::GetTickCount());
        if (next == seen || __atomic_compare_exchange_n(&tickState, &seen, next, false,
                                                        __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE)) {
            return next;
        }
    }
}

ULONGLONG WINAPI FirstTickCount();

}  // namespace

using TickCountFunction = ULONGLONG(WINAPI*)();

extern "C" {
// The import's pointer, as the thread library calls through it.
TickCountFunction importedTickCount __asm__("__imp__GetTickCount64@0") = FirstTickCount;
}

namespace {

ULONGLONG WINAPI FirstTickCount() {
    TickCountFunction found = WidenedTickCount;
    if (const HMODULE kernel = ::GetModuleHandleA("kernel32.dll")) {
        if (const FARPROC entry = ::GetProcAddress(kernel, "GetTickCount64")) {
            found = reinterpret_cast<TickCountFunction>(reinterpret_cast<void*>(entry));
        }
    }
    __atomic_store_n(&importedTickCount, found, __ATOMIC_RELEASE);
    return found();
}

}  // namespace

#endif

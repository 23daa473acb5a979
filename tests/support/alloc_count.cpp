/*
 * Counts heap allocations by replacing the global operator new: the plain forms go through
 * Allocate, the aligned ones through AllocateAligned, and both add to one shared atomic counter
 * that AllocationCount reads. Deletes leave the counter alone. Each delete must return its block
 * to the family it came from: std::free for Allocate, AlignedFree for AllocateAligned.
 */
#include "tests/support/alloc_count.h"

#include <atomic>
#include <cstdlib>
#include <new>

#ifdef _WIN32
#include <malloc.h>
#endif

namespace {

// The C runtime of Windows has no aligned_alloc: its aligned blocks come from _aligned_malloc
// and go back through _aligned_free.
void* AlignedAlloc(std::size_t align, std::size_t size) {
#ifdef _WIN32
    return ::_aligned_malloc(size, align);
#else
    return std::aligned_alloc(align, size);
#endif
}

void AlignedFree(void* p) {
#ifdef _WIN32
    ::_aligned_free(p);
#else
    std::free(p);
#endif
}

// Constant-initialised, so allocations made by static constructors before main are counted too.
std::atomic<std::uint64_t> allocations{0};

void* Allocate(std::size_t size) {
    // Counted before the attempt: a request that fails still counts, and one that retries counts
    // once.
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which the loop below would take for exhausted memory.
    if (size == 0) {
        size = 1;
    }
    for (;;) {
        if (void* p = std::malloc(size)) {
            return p;
        }
        // Fetched anew each round, since a handler may free memory, install another handler or
        // throw.
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    for (;;) {
        // With align 64, size 100 rounds to 163 / 64 * 64 = 128; size 0 rounds to 0, so 64 is
        // requested.
        if (void* p = AlignedAlloc(align, rounded == 0 ? align : rounded)) {
            return p;
        }
        std::new_handler handler = std::get_new_handler();
        if (handler == nullptr) {
            throw std::bad_alloc();
        }
        handler();
    }
}

}  // namespace

namespace stalvo::testing_support {

std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

}  // namespace stalvo::testing_support

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        // Also turns an exception thrown by the new handler into null.
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}

void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    AlignedFree(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    AlignedFree(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    AlignedFree(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    AlignedFree(p);
}

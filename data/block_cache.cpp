#include "data/block_cache.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace stalvo {

namespace {

// A power of two, as Home and the probes wrap with a mask: 3 slots give 16 entries, 2049 give
// 8192.
std::size_t IndexSizeFor(std::size_t capacity) {
    std::size_t size = 16;
    while (size < 2 * capacity) {
        size *= 2;
    }
    return size;
}

std::uint8_t* TakeMemory(std::size_t bytes) {
    // Left unfilled on purpose: the pages are only touched as blocks arrive.
    void* memory = std::malloc(bytes);
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<std::uint8_t*>(memory);
}

}  // namespace

void BlockCache::FreeMemory::operator()(void* memory) const noexcept {
    std::free(memory);
}

template <typename T>
BlockCache::Zeroed<T>::Zeroed(std::size_t size) : size_(size) {
    // calloc of this much takes pages the system has cleared, and clears nothing itself.
    void* memory = std::calloc(size, sizeof(T));
    if (memory == nullptr) {
        throw std::bad_alloc();
    }
    data_.reset(static_cast<T*>(memory));
}

BlockCache::BlockCache(std::size_t capacity)
    : slots_(std::max<std::size_t>(capacity, 1)),
      index_(IndexSizeFor(slots_.size())),
      memory_(TakeMemory(slots_.size() * kBlockSize)) {}

void BlockCache::AskForHugePages() noexcept {
#ifdef __linux__
    // A lookup over a large set lands on a few dozen blocks far apart, and with small pages
    // nearly every one of them also misses the processor's cache of page tables. Past the
    // first 2 MiB the blocks' memory is offered huge pages (a hint the system may ignore).
    // Blocks are handed out in turn, so those pages are touched in turn and a cache that
    // holds few blocks, as a process making one report run does, never touches one: the
    // first touch of a huge page clears all 2 MiB of it.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(memory_.get());
    const std::uintptr_t end = start + slots_.size() * kBlockSize;
    const std::uintptr_t from =
        (start + kSmallPageBlocks * kBlockSize + kHugePage - 1) & ~(kHugePage - 1);
    if (from < end) {
        ::madvise(reinterpret_cast<void*>(from), (end - from) & ~(kHugePage - 1), MADV_HUGEPAGE);
    }
#endif
}

std::size_t BlockCache::Home(std::uint64_t key, std::uint64_t block) const {
    std::uint64_t h = key * 0x9E3779B97F4A7C15u;
    h ^= h >> 31;
    h *= 0xBF58476D1CE4E5B9u;
    h ^= h >> 29;
    return static_cast<std::size_t>(h + block) & (index_.size() - 1);
}

std::size_t BlockCache::EntryOf(std::uint64_t key, std::uint64_t block) const {
    const std::size_t mask = index_.size() - 1;
    std::size_t i = Home(key, block);
    while (index_[i] != 0) {
        const Slot& slot = slots_[index_[i] - 1];
        if (slot.key == key && slot.block == block) {
            return i;
        }
        i = (i + 1) & mask;
    }
    return i;
}

std::span<const std::uint8_t> BlockCache::Find(std::uint64_t key, std::uint64_t block) {
    const std::uint32_t entry = index_[EntryOf(key, block)];
    if (entry == 0) {
        return {};
    }
    const std::uint32_t s = entry - 1;
    Slot& slot = slots_[s];
    slot.used = true;
    ++hits_;
    return {memory_.get() + std::size_t{s} * kBlockSize, slot.length};
}

const std::uint8_t* BlockCache::Peek(std::uint64_t key, std::uint64_t block) const {
    const std::uint32_t entry = index_[EntryOf(key, block)];
    return entry == 0 ? nullptr : memory_.get() + std::size_t{entry - 1} * kBlockSize;
}

BlockCache::Room BlockCache::Take() {
    ++misses_;
    if (hand_ == kSmallPageBlocks && !hugePagesAsked_) {
        hugePagesAsked_ = true;
        AskForHugePages();
    }
    for (;;) {
        const auto s = static_cast<std::uint32_t>(hand_);
        hand_ = (hand_ + 1) % slots_.size();
        Slot& slot = slots_[s];
        if (slot.key != 0 && slot.used) {
            slot.used = false;  // a second chance
            continue;
        }
        if (slot.key != 0) {
            Unfile(s);
        }
        return Room{s, {memory_.get() + std::size_t{s} * kBlockSize, kBlockSize}};
    }
}

void BlockCache::Keep(const Room& room, std::uint64_t key, std::uint64_t block,
                      std::size_t length) {
    if (room.slot >= slots_.size()) {
        throw std::out_of_range("BlockCache::Keep: no such slot");
    }
    if (slots_[room.slot].key != 0) {
        Unfile(room.slot);
    }
    if (const std::uint32_t old = index_[EntryOf(key, block)]; old != 0) {
        Unfile(old - 1);  // the newer bytes win
    }
    slots_[room.slot] =
        Slot{key, block, static_cast<std::uint32_t>(std::min(length, kBlockSize)), true};
    index_[EntryOf(key, block)] = room.slot + 1;
    reached_ = std::max<std::size_t>(reached_, std::size_t{room.slot} + 1);
    ++held_;
}

void BlockCache::Unfile(std::uint32_t s) {
    Slot& slot = slots_[s];
    const std::size_t mask = index_.size() - 1;
    std::size_t hole = EntryOf(slot.key, slot.block);
    // Backward-shift deletion: entries after the hole that may live there move up, so that
    // every probe sequence stays unbroken without markers of removed entries.
    for (std::size_t j = (hole + 1) & mask; index_[j] != 0; j = (j + 1) & mask) {
        const Slot& moved = slots_[index_[j] - 1];
        const std::size_t home = Home(moved.key, moved.block);
        const bool staysPut = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!staysPut) {
            index_[hole] = index_[j];
            hole = j;
        }
    }
    index_[hole] = 0;
    slot = Slot{};
    --held_;
    ++givenUp_;
}

void BlockCache::Drop(std::uint64_t key) {
    for (std::uint32_t s = 0; s < reached_; ++s) {
        if (slots_[s].key == key) {
            Unfile(s);
        }
    }
}

}  // namespace stalvo

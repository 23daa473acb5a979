// Whole aligned blocks of a data set's files, read once and then served from memory.
//
// A lookup reads some hundred small records, most of them from the same few blocks (the top of
// each search tree, the names, the recent races); one system call for each would cost more
// than the rest of the lookup together. The cache is bounded: it holds at most `capacity`
// blocks of kBlockSize bytes and, when full, gives up a block not used for the longest while
// (the clock's approximation of that). Its memory is taken once, when the cache is made, and
// is only touched as blocks arrive, so a search never allocates.
//
// Blocks are filed under a file key: a number that stands for one file as it was at one
// moment. Whoever reads through the cache takes a new key (and drops the old one's blocks)
// whenever the file may have changed, so a block of another file, or of an older version of
// the file, can never be served.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace stalvo {

class BlockCache {
  public:
    static constexpr std::size_t kBlockSize = 4096;
    // 40,960 blocks, 160 MiB: every file of the largest data set the files can address, whole
    // (CHART.IDX reaches 4,194,304 records, 128 MiB; the horse index, CHART.MAP and the people
    // files together stay under 32 MiB). The system's file cache holds the files anyway; this
    // cache spares the system call of each block read again, and only the blocks read take
    // memory. Smaller, lookups of horses spread over a large set kept reading blocks given up
    // a moment before (8 MiB: 8.7 reads of a file per lookup at 500,000 horses).
    static constexpr std::size_t kDefaultBlocks = 40960;

    explicit BlockCache(std::size_t capacity = kDefaultBlocks);

    // A key no file was given before.
    std::uint64_t NewFileKey() { return ++lastKey_; }

    // The bytes held of block `block` of file `key` (fewer than kBlockSize for the file's last
    // block), or an empty span when the block is not held. A block found counts as a hit.
    std::span<const std::uint8_t> Find(std::uint64_t key, std::uint64_t block);
    // Where the bytes of block `block` of file `key` lie when the cache holds it, else nullptr;
    // changes nothing (no hit counted, the block not marked used): for a hint to the processor.
    const std::uint8_t* Peek(std::uint64_t key, std::uint64_t block) const;
    // A block a reader holds on to from Find or Keep is still the cache's while this number
    // stays as it was (it moves whenever any block is given up); a use of it counts as a hit.
    std::uint64_t givenUp() const { return givenUp_; }
    void CountHit() { ++hits_; }

    // Room for one block, taken from the block used least recently when the cache is full.
    // The room is filed under nothing until Keep() is called for it: a failed read leaves
    // no block behind.
    struct Room {
        std::uint32_t slot;
        std::span<std::uint8_t> bytes;
    };
    Room Take();
    // Files the room's first `length` bytes as block `block` of file `key`.
    void Keep(const Room& room, std::uint64_t key, std::uint64_t block, std::size_t length);

    // Forgets every block of file `key`.
    void Drop(std::uint64_t key);

    std::size_t capacity() const { return slots_.size(); }
    // Blocks held now, and the memory they take.
    std::size_t blocksHeld() const { return held_; }
    std::size_t bytesHeld() const { return held_ * kBlockSize; }
    std::uint64_t hits() const { return hits_; }
    std::uint64_t misses() const { return misses_; }  // blocks read from a file

  private:
    struct Slot {
        std::uint64_t key = 0;  // 0: the slot holds no block
        std::uint64_t block = 0;
        std::uint32_t length = 0;
        bool used = false;  // used since the clock hand last passed
    };

    // Blocks below this slot lie in small pages; see AskForHugePages.
    static constexpr std::size_t kSmallPageBlocks = 512;
    void AskForHugePages() noexcept;

    std::size_t Home(std::uint64_t key, std::uint64_t block) const;
    // The index entry that holds `slot`, or the empty entry where it would go.
    std::size_t EntryOf(std::uint64_t key, std::uint64_t block) const;
    void Unfile(std::uint32_t slot);

    struct FreeMemory {
        void operator()(void* memory) const noexcept;
    };
    // An array whose memory comes zeroed from the system and is touched only where it is
    // used: the slots and the index of a cache made for the largest set cost a process that
    // reads a few dozen blocks a few pages, not 1.5 MB written at the start (0.7 ms of a
    // fresh stalvo-report).
    template <typename T>
    class Zeroed {
      public:
        explicit Zeroed(std::size_t size);
        std::size_t size() const { return size_; }
        T& operator[](std::size_t i) { return data_.get()[i]; }
        const T& operator[](std::size_t i) const { return data_.get()[i]; }

      private:
        std::unique_ptr<T, FreeMemory> data_;
        std::size_t size_;
    };

    Zeroed<Slot> slots_;
    // Open addressing over slot numbers plus one (0: empty), at least twice as many entries as
    // slots, so that a probe sequence stays short. A file's blocks have their homes side by
    // side, so that the few blocks a process reads touch few pages of it.
    Zeroed<std::uint32_t> index_;
    std::unique_ptr<std::uint8_t, FreeMemory> memory_;
    std::size_t hand_ = 0;
    std::size_t reached_ = 0;  // slots from here on have never held a block
    bool hugePagesAsked_ = false;
    std::size_t held_ = 0;
    std::uint64_t lastKey_ = 0;
    std::uint64_t hits_ = 0;
    std::uint64_t givenUp_ = 0;
    std::uint64_t misses_ = 0;
};

}  // namespace stalvo

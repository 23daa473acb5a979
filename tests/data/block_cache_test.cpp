#include "data/block_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <utility>

namespace stalvo {
namespace {

// Files `block` of `key` with its first byte set to `mark`.
void Put(BlockCache& cache, std::uint64_t key, std::uint64_t block, std::uint8_t mark,
         std::size_t length = BlockCache::kBlockSize) {
    const BlockCache::Room room = cache.Take();
    room.bytes[0] = mark;
    cache.Keep(room, key, block, length);
}

std::uint8_t MarkOf(BlockCache& cache, std::uint64_t key, std::uint64_t block) {
    const auto held = cache.Find(key, block);
    return held.empty() ? 0 : held[0];
}

// Many files and blocks, some of them dropped, against a plain map: a block is served with
// the bytes it was filed with, or not at all, and never more blocks are held than the bound.
TEST(BlockCacheTest, ServesWhatWasFiledAndNothingElse) {
    constexpr std::size_t kCapacity = 64;
    BlockCache cache(kCapacity);
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint8_t> filed;
    std::mt19937 random(7);
    std::uint64_t keys[4] = {cache.NewFileKey(), cache.NewFileKey(), cache.NewFileKey(),
                             cache.NewFileKey()};
    for (int step = 0; step < 20000; ++step) {
        const std::uint64_t key = keys[random() % 4];
        const std::uint64_t block = random() % 40;
        const unsigned what = random() % 100;
        if (what < 2) {
            cache.Drop(key);
            std::erase_if(filed, [&](const auto& entry) { return entry.first.first == key; });
        } else if (what < 40) {
            const auto mark = static_cast<std::uint8_t>(1 + random() % 255);
            Put(cache, key, block, mark);
            filed[{key, block}] = mark;
        } else {
            const std::uint8_t got = MarkOf(cache, key, block);
            if (got != 0) {
                ASSERT_EQ(got, filed.at({key, block})) << "step " << step;
            }
        }
        ASSERT_LE(cache.blocksHeld(), kCapacity);
    }
    // Every block the cache says it holds is one that was filed with those bytes.
    std::size_t found = 0;
    for (const auto& [where, mark] : filed) {
        const std::uint8_t got = MarkOf(cache, where.first, where.second);
        if (got != 0) {
            EXPECT_EQ(got, mark);
            ++found;
        }
    }
    EXPECT_EQ(found, cache.blocksHeld());
    EXPECT_EQ(cache.bytesHeld(), found * BlockCache::kBlockSize);
}

TEST(BlockCacheTest, AFullCacheGivesUpABlockNotUsedSinceTheHandPassed) {
    BlockCache cache(3);
    const std::uint64_t key = cache.NewFileKey();
    Put(cache, key, 0, 10);
    Put(cache, key, 1, 11);
    Put(cache, key, 2, 12, 100);
    EXPECT_EQ(cache.Find(key, 2).size(), 100u);  // a file's short last block
    // The hand clears every mark once, then takes block 0; block 1 is used after that and
    // stays when block 2 goes next.
    Put(cache, key, 3, 13);
    EXPECT_EQ(MarkOf(cache, key, 0), 0);
    EXPECT_EQ(MarkOf(cache, key, 1), 11);
    Put(cache, key, 4, 14);
    EXPECT_EQ(MarkOf(cache, key, 1), 11);
    EXPECT_EQ(MarkOf(cache, key, 2), 0);
    EXPECT_EQ(cache.blocksHeld(), 3u);
}

TEST(BlockCacheTest, ARoomTakenButNotKeptHoldsNothingAndDropKeepsOtherFiles) {
    BlockCache cache(2);
    const std::uint64_t a = cache.NewFileKey();
    const std::uint64_t b = cache.NewFileKey();
    EXPECT_NE(a, b);
    Put(cache, a, 5, 1);
    Put(cache, b, 5, 2);
    // A read that failed: the room it took (block 5 of a, the first the hand reaches) is free
    // and nothing is filed in it.
    cache.Take();
    EXPECT_EQ(cache.blocksHeld(), 1u);
    EXPECT_EQ(MarkOf(cache, a, 5), 0);
    EXPECT_EQ(MarkOf(cache, b, 5), 2);
    Put(cache, a, 6, 3);
    cache.Drop(b);
    EXPECT_EQ(MarkOf(cache, b, 5), 0);
    EXPECT_EQ(MarkOf(cache, a, 6), 3);
    EXPECT_EQ(cache.blocksHeld(), 1u);
    EXPECT_EQ(cache.hits(), 2u);
    EXPECT_EQ(cache.misses(), 4u);  // every room taken
}

// A peek tells where a held block's bytes lie, for a hint to the processor, and counts nothing.
TEST(BlockCacheTest, APeekFindsTheHeldBytesAndCountsNothing) {
    BlockCache cache(2);
    const std::uint64_t key = cache.NewFileKey();
    Put(cache, key, 7, 10);
    const std::uint8_t* held = cache.Peek(key, 7);
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*held, 10);
    EXPECT_EQ(held, cache.Find(key, 7).data());
    EXPECT_EQ(cache.Peek(key, 8), nullptr);
    EXPECT_EQ(cache.Peek(cache.NewFileKey(), 7), nullptr);
    cache.Drop(key);
    EXPECT_EQ(cache.Peek(key, 7), nullptr);
    EXPECT_EQ(cache.hits(), 1u);  // the Find's alone
}

}  // namespace
}  // namespace stalvo

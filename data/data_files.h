// Where one data set's files come from, and the blocks read from them.
#pragma once

#include <cstdint>
#include <optional>

#include "common/platform/file.h"
#include "data/block_cache.h"

namespace stalvo {

class DataFiles {
  public:
    // No cache at all when `cacheBlocks` is 0: every record read is then a read of the file.
    explicit DataFiles(platform::FileOpener& opener = platform::DiskFiles(),
                       std::size_t cacheBlocks = BlockCache::kDefaultBlocks)
        : opener_(&opener) {
        if (cacheBlocks > 0) {
            cache_.emplace(cacheBlocks);
        }
    }
    DataFiles(const DataFiles&) = delete;
    DataFiles& operator=(const DataFiles&) = delete;

    platform::FileOpener& opener() { return *opener_; }
    // nullptr when the files are read without a cache.
    BlockCache* cache() { return cache_ ? &*cache_ : nullptr; }
    const BlockCache* cache() const { return cache_ ? &*cache_ : nullptr; }

    // A report run starts. A file's cached blocks are trusted in a run only after one check
    // of the file's stamp in that run: a file written, cut or replaced since its blocks were
    // read gives them up. (Within one run the blocks are trusted without asking again.)
    void StartRun() { ++run_; }
    std::uint64_t run() const { return run_; }

  private:
    platform::FileOpener* opener_;
    std::optional<BlockCache> cache_;
    std::uint64_t run_ = 1;
};

}  // namespace stalvo

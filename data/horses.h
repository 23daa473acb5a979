// The horse pair: HORSE.IDX (32-byte records, a two-run index sorted by decoded name, opened
// first) and HORSE.MAP (4-byte records, only its header is read).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "data/file_pair.h"
#include "data/horse_record.h"
#include "data/two_run_search.h"

namespace stalvo {

// How the decoded name of a HORSE.IDX record, cut to the length of `name`, stands against
// `name` with its letters upper-cased: by unsigned character code, a prefix being the lower.
// kMatch means the record's name begins with `name` (for a 24-character name: equals it).
ProbeOrder CompareHorseName(Bytes record, std::string_view name);

// A name of 24 characters packed as a horse record packs its name (15 bytes of 5-bit codes,
// highest bit first), when each of its characters, upper-cased, has a code; false otherwise.
// The codes' order is their characters' order, so a record compares against such a name as
// the bytes do: ComparePackedHorseName says what CompareHorseName says, without decoding.
inline constexpr std::size_t kPackedHorseKeyBytes = 15;
using PackedHorseKey = std::array<std::uint8_t, kPackedHorseKeyBytes>;
bool PackHorseKey(std::string_view name, PackedHorseKey& key);
ProbeOrder ComparePackedHorseName(Bytes record, const PackedHorseKey& key);

class Horses {
  public:
    // `files`: see RecordFile; nullptr reads the disk without a cache.
    explicit Horses(DataFiles* files = nullptr)
        : pair_(files, false,
                [this](RecordFile& index, RecordFile& map) { OpenSteps(index, map); }) {}
    Horses(const Horses&) = delete;
    Horses& operator=(const Horses&) = delete;

    void OpenHorseFiles(const std::string& folder);
    void CloseHorseFiles();
    void ReadHorseRecord(std::int64_t n, MutableBytes buffer);

    // Positive: the position of the record whose decoded name equals `name` (the horse record
    // buffer then holds it). Negative: minus the stopping position of the first run. Never 0.
    std::int32_t FindHorse(const std::string& name);
    // What the open took from either file, taken again from a file that may have changed
    // since: the next lookup sees what opening the pair now would.
    void Recheck();

    bool isOpen() const { return pair_.isOpen(); }
    const std::string& folder() const { return pair_.folder(); }
    std::uint32_t n1() const { return n1_; }
    std::uint32_t n2() const { return n2_; }
    const HorseRecord& horseRecordBuffer() const { return horseRecord_; }
    const RecordFile& indexFile() const { return pair_.indexFile(); }  // HORSE.IDX
    const RecordFile& mapFile() const { return pair_.mapFile(); }      // HORSE.MAP
    RecordFile& indexFile() { return pair_.indexFile(); }
    RecordFile& mapFile() { return pair_.mapFile(); }
    FilePair& pair() { return pair_; }

  private:
    void OpenSteps(RecordFile& index, RecordFile& map);
    // N1 and N2 are HORSE.IDX's record 0: taken again when the file may have changed.
    void TakeCounts();
    // HORSE.MAP's header is read at open only to see that it is there.
    void CheckMapHeader();

    FilePair pair_;
    std::uint64_t countsVersion_ = 0;
    std::uint64_t mapVersion_ = 0;
    std::uint32_t n1_ = 0;
    std::uint32_t n2_ = 0;
    HorseRecord horseRecord_{};
};

}  // namespace stalvo

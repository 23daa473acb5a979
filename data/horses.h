// The horse pair: HORSE.IDX (32-byte records, a two-run index sorted by decoded name, opened
// first) and HORSE.MAP (4-byte records, only its header is read).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/bytes.h"
#include "data/record_file.h"
#include "data/two_run_search.h"

namespace stalvo {

inline constexpr std::size_t kHorseRecordSize = 32;
inline constexpr std::size_t kHorseMapRecordSize = 4;
inline constexpr std::size_t kHorseNameLength = 24;
inline constexpr std::int64_t kHorseSearchReach = 524287;

// How the decoded name of a HORSE.IDX record, cut to the length of `name`, stands against
// `name` with its letters upper-cased: by unsigned character code, a prefix being the lower.
// kMatch means the record's name begins with `name` (for a 24-character name: equals it).
ProbeOrder CompareHorseName(Bytes record, std::string_view name);

class Horses {
  public:
    // `files`: see RecordFile; nullptr reads the disk without a cache.
    explicit Horses(DataFiles* files = nullptr) : index_(files), map_(files) {}

    void OpenHorseFiles(const std::string& folder);
    void CloseHorseFiles();
    void ReadHorseRecord(std::int64_t n, MutableBytes buffer);
    void ReadHorseMap(std::int64_t n, MutableBytes buffer);

    // Positive: the position of the record whose decoded name equals `name` (the horse record
    // buffer then holds it). Negative: minus the stopping position of the first run. Never 0.
    std::int32_t FindHorse(const std::string& name);

    bool is_open() const { return open_; }
    const std::string& folder() const { return folder_; }
    std::uint32_t n1() const { return n1_; }
    std::uint32_t n2() const { return n2_; }
    const Record<kHorseRecordSize>& horse_record_buffer() const { return horseRecord_; }
    const RecordFile& index_file() const { return index_; }  // HORSE.IDX
    const RecordFile& map_file() const { return map_; }      // HORSE.MAP
    RecordFile& index_file() { return index_; }
    RecordFile& map_file() { return map_; }

  private:
    std::string folder_;
    bool open_ = false;
    RecordFile index_;
    RecordFile map_;
    std::uint32_t n1_ = 0;
    std::uint32_t n2_ = 0;
    Record<kHorseRecordSize> horseRecord_{};
};

}  // namespace stalvo

// Which horse ran in each entry of the charts, and every jockey's and trainer's record.
//
// Entry records do not name their horse. A horse's record holds the key of its latest start and
// each of its entry records the key of its start before, so the horse of an entry is found by
// following every horse's chain from its latest start. The map is built in three passes over
// the files, none of them random reads:
//
//   1. CHART.MAP whole: every race key it holds, and the race record the chart search finds
//      for it (the same halving search, over the records in memory);
//   2. CHART.IDX from start to end: each race's entry count from its race record, and the key
//      of the previous start held by each of its entry records (entry k of a race is the k-th
//      record after its race record, whatever that record's own key says, as the race history
//      reads it); the same pass counts the starts, wins, seconds and thirds of every jockey and
//      trainer, from the entry records whose own key is their race's key with their place;
//   3. HORSE.IDX from start to end: each horse's chain, from its latest start backwards.
//
// A chain is read exactly as the race history reads it: the race the link's key finds, the entry
// its entry number names, the next link from that entry record. So every start a block shows
// names the block's horse. A chain ends where it leaves the data: a key CHART.MAP does not hold,
// an entry number outside its race, an entry record already named (a loop, or a second horse's
// chain running into the first's), or a race the horse's own walk has named. The entries it did
// not reach stay unnamed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/bytes.h"
#include "common/day_number.h"
#include "common/platform/file.h"

namespace stalvo {

// One person's finishing counts over one period.
struct PlaceCounts {
    std::uint32_t starts = 0;
    std::uint32_t wins = 0;
    std::uint32_t seconds = 0;
    std::uint32_t thirds = 0;
    friend bool operator==(const PlaceCounts&, const PlaceCounts&) = default;
};

// Over the 365 days before the day the counts were made for, and over the whole data set.
struct PersonCounts {
    PlaceCounts lastYear;
    PlaceCounts whole;
    friend bool operator==(const PersonCounts&, const PersonCounts&) = default;
};

inline constexpr std::size_t kJockeyCodes = 16384;   // 14-bit codes
inline constexpr std::size_t kTrainerCodes = 32768;  // 15-bit codes
inline constexpr DayNumber kRecordsPeriodDays = 365;

// Every code's counts, all zero for a code never counted. They are held in pages of 256 codes,
// each made when one of its codes is first counted: a set that names few people holds little.
class PeopleCounts {
  public:
    static constexpr std::size_t kPageCodes = 256;
    static constexpr PersonCounts kNone{};

    // Codes 0 … codes − 1; `codes` a whole number of pages.
    explicit PeopleCounts(std::size_t codes);

    std::size_t codes() const { return codes_; }
    // The counts of `code`; std::out_of_range past the codes.
    const PersonCounts& At(std::size_t code) const;
    // The counts of `code` to change, its page made if need be; std::out_of_range past the codes.
    PersonCounts& Change(std::size_t code) {
        if (code >= codes() || pages_[code / kPageCodes].empty()) [[unlikely]] {
            MakePage(code);
        }
        return pages_[code / kPageCodes][code % kPageCodes];
    }
    // Every code back to no counts.
    void Clear();
    // The codes whose counts are not all zero.
    std::size_t Counted() const;
    // visit(code, counts) for each code whose counts are not all zero, in code order.
    template <typename Visit>
    void ForEachCounted(Visit&& visit) const {
        for (std::size_t page = 0; page < pages_.size(); ++page) {
            for (std::size_t i = 0; i < pages_[page].size(); ++i) {
                if (pages_[page][i] != kNone) {
                    visit(page * kPageCodes + i, pages_[page][i]);
                }
            }
        }
    }

    // The same counts for every code, however they are held.
    friend bool operator==(const PeopleCounts& a, const PeopleCounts& b);

  private:
    void MakePage(std::size_t code);

    std::size_t codes_;
    std::vector<std::vector<PersonCounts>> pages_;  // empty: no code of the page counted
};

// A race the chart search can find: its key (entry number 0), the CHART.IDX number of its race
// record, its entry count and where its entries' horses begin in RaceMap::horses.
struct MappedRace {
    std::uint32_t key = 0;
    std::uint32_t record = 0;
    std::uint32_t firstSlot = 0;
    std::uint8_t entries = 0;
    friend bool operator==(const MappedRace&, const MappedRace&) = default;
};

// The 4 bytes of a chart key as one number, in key order; with the entry number cleared.
std::uint32_t ChartKeyValue(Bytes key, std::size_t offset = 0);
inline std::uint32_t RaceKeyValue(std::uint32_t keyValue) {
    return keyValue & ~std::uint32_t{0x1F};
}

struct RaceMap {
    // HORSE.IDX position of a horse; 0 for an entry no chain reaches.
    static constexpr std::uint32_t kNoHorse = 0;

    std::vector<MappedRace> races;      // ascending by key
    std::vector<std::uint32_t> horses;  // one per entry of every race, in race order
    PeopleCounts jockeys{kJockeyCodes};
    PeopleCounts trainers{kTrainerCodes};
    // The counts' 365 days end the day before this one.
    DayNumber countsDay = 0;

    // The horse of entry k (1 …) of the race whose race record is CHART.IDX record `record`
    // and whose own key is `raceKey`; kNoHorse when the map does not know it.
    std::uint32_t HorseOf(std::uint32_t raceKey, std::uint32_t record, unsigned k) const;
    const MappedRace* FindRaceByKey(std::uint32_t raceKey) const;
    // The counts of a code: jockeys by its low 14 bits, trainers by its low 15.
    const PersonCounts& Jockey(std::uint16_t code) const;
    const PersonCounts& Trainer(std::uint16_t code) const;

    friend bool operator==(const RaceMap&, const RaceMap&) = default;
};

// The three files the map is made from, open for reading.
struct RaceMapFiles {
    platform::InputFile& chartMap;
    platform::InputFile& chartIndex;
    platform::InputFile& horseIndex;
};

// Told how far the work is (0 … 1) now and then; returns false to stop it.
using WorkProgress = std::function<bool(double)>;

// Thrown when a WorkProgress asked the work to stop.
struct WorkStopped {};

// The whole map with the counts for `today`. A failed read throws IoError; nothing in the
// files' contents makes it fail or loop. Memory: about 9 bytes an entry record beside the map.
RaceMap BuildRaceMap(const RaceMapFiles& files, DayNumber today, const WorkProgress& progress);

// The counts again for another day, from a map of the same files (one pass over CHART.IDX).
void RecountPeople(RaceMap& map, platform::InputFile& chartIndex, DayNumber today,
                   const WorkProgress& progress);

// The 365-day counts for `day` of a few people: what RecountPeople(…, day, …) puts in
// `lastYear` for each jockey code in `jockeys` and each trainer code in `trainers` (masked as
// Jockey() and Trainer() mask them), `whole` left zero, and nothing for anyone else. Only the
// races of the map in those 365 days are read from CHART.IDX, in the order of their records, so
// a race replayed as of its morning costs a fraction of a pass. A failed read throws IoError.
struct DayPeopleCounts {
    PeopleCounts jockeys{kJockeyCodes};
    PeopleCounts trainers{kTrainerCodes};
    DayNumber day = 0;  // the 365 days end the day before this one
};
DayPeopleCounts CountPeopleForDay(const RaceMap& map, platform::InputFile& chartIndex,
                                  DayNumber day, const std::vector<std::uint16_t>& jockeys,
                                  const std::vector<std::uint16_t>& trainers);

}  // namespace stalvo

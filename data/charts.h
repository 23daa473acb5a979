// The chart pair: CHART.MAP (8-byte sorted key records, opened first) and CHART.IDX (32-byte
// chart records). A race is its race record r, entry records r+1 … r+n, closing record r+n+1.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "common/day_number.h"
#include "data/chart_record.h"
#include "data/file_pair.h"

namespace stalvo {

// A CHART.MAP record: the race key in bytes 0–3, the CHART.IDX number of its race record in
// bytes 4–7 (little-endian).
inline constexpr std::size_t kChartMapRecordSize = 8;
inline constexpr std::size_t kChartMapRecordNumberOffset = 4;
inline constexpr std::int32_t kRaceNotFound = -4194304;
inline constexpr std::uint32_t kLastChartRecord = 4194303;
inline constexpr std::size_t kSampleCacheEntries = 4096;

class Charts {
  public:
    // `files`: see RecordFile; nullptr reads the disk without a cache.
    explicit Charts(DataFiles* files = nullptr);
    Charts(const Charts&) = delete;
    Charts& operator=(const Charts&) = delete;

    void OpenChartFiles(const std::string& folder);
    void CloseChartFiles();
    void ReadChartRecord(std::int64_t n, MutableBytes buffer);
    // A hint that record n of CHART.IDX is read next (see RecordFile::Prefetch).
    void PrefetchChartRecord(std::int64_t n) const noexcept { pair_.indexFile().Prefetch(n); }

    // The CHART.IDX number of the race record of the race whose key matches `key` in all but
    // the entry number, read into `buffer`; negative when there is no such race.
    std::int32_t FindRace(Bytes key, MutableBytes buffer);

    // Sets firstChartDay() and its calendar parts from CHART.MAP record 1. Every report run
    // starts here, so this is also where the run of the data set's files starts.
    void FirstChartDate();

    bool isOpen() const { return pair_.isOpen(); }
    const std::string& folder() const { return pair_.folder(); }
    std::uint32_t n1() const { return n1_; }
    std::uint32_t n2() const { return n2_; }
    DayNumber firstChartDay() const { return firstChartDay_; }
    const CalendarDate& firstChartCalendar() const { return firstChartDate_; }

    ChartRecord& chartRecordBuffer() { return chartRecord_; }
    const RecordFile& indexFile() const { return pair_.indexFile(); }  // CHART.IDX
    const RecordFile& mapFile() const { return pair_.mapFile(); }      // CHART.MAP
    RecordFile& indexFile() { return pair_.indexFile(); }
    RecordFile& mapFile() { return pair_.mapFile(); }
    FilePair& pair() { return pair_; }

  private:
    void OpenSteps(RecordFile& index, RecordFile& map);
    // N1, N2 and the sample cache are CHART.MAP's: taken again when the file may have changed.
    void TakeMapValues();
    // What the open took from either file, taken again from a file that may have changed
    // since: the next lookup sees what opening the pair now would.
    void Recheck();

    // Record m of CHART.MAP for the search: through the sample cache at multiples of 128,
    // otherwise read into `probe`.
    Bytes ProbeRecord(std::int64_t m, Record<kChartMapRecordSize>& probe);

    DataFiles* files_;
    FilePair pair_;
    std::uint32_t n1_ = 0;
    std::uint32_t n2_ = 0;
    ChartRecord chartRecord_{};
    Record<kChartMapRecordSize> chartKey_{};
    using Sample = Record<kChartMapRecordSize>;
    struct Free {
        void operator()(Sample* samples) const noexcept;
    };
    // Zero-filled by calloc (a first byte of zero: not loaded), so that memory the system hands
    // over already cleared is not written again; emptied again only once an entry was filled.
    std::unique_ptr<Sample[], Free> sampleCache_;
    bool samplesFilled_ = false;
    std::uint64_t mapVersion_ = 0;    // CHART.MAP's version the counts and the cache are of
    std::uint64_t indexVersion_ = 0;  // CHART.IDX's version its header was read from
    DayNumber firstChartDay_ = 0;
    CalendarDate firstChartDate_{};
};

}  // namespace stalvo

#include "data/charts.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>

#include "data/data_files.h"
#include "data/two_run_search.h"

namespace stalvo {

namespace {

constexpr std::int64_t kSampleSpacing = 128;
constexpr DayNumber kNoRaceDay = 65535;

// The probed key (entry number left out) against the masked key, byte by byte, unsigned.
ProbeOrder CompareRaceKey(Bytes probed, const ChartKey& masked) {
    const ChartKey probedKey = RaceKeyOf(probed);
    for (std::size_t i = 0; i < kChartKeySize; ++i) {
        if (probedKey[i] != masked[i]) {
            return probedKey[i] < masked[i] ? ProbeOrder::kBelow : ProbeOrder::kAbove;
        }
    }
    return ProbeOrder::kMatch;
}

}  // namespace

Charts::Charts(DataFiles* files)
    : files_(files),
      pair_(files, true, [this](RecordFile& index, RecordFile& map) { OpenSteps(index, map); }),
      sampleCache_(static_cast<Sample*>(std::calloc(kSampleCacheEntries, sizeof(Sample)))) {
    // calloc's zero bytes are the empty entries: objects of this type may begin in such memory.
    static_assert(std::is_trivially_copyable_v<Sample> && std::is_trivially_destructible_v<Sample>);
    if (!sampleCache_) {
        throw std::bad_alloc();
    }
}

void Charts::Free::operator()(Sample* samples) const noexcept {
    std::free(samples);
}

void Charts::OpenChartFiles(const std::string& folder) {
    pair_.Open(folder);
}

void Charts::OpenSteps(RecordFile& index, RecordFile& map) {
    map.Open(pair_.folder() + "CHART.MAP", kChartMapRecordSize);
    TakeMapValues();
    index.Open(pair_.folder() + "CHART.IDX", kChartRecordSize);
    const std::uint64_t version = index.Version();
    index.Read(0, chartRecord_);
    indexVersion_ = version;
}

void Charts::Recheck() {
    pair_.Ready();
    if (files_ == nullptr || !pair_.isOpen()) {
        return;
    }
    if (pair_.mapFile().Version() != mapVersion_) {
        TakeMapValues();
    }
    if (RecordFile& index = pair_.indexFile(); index.Version() != indexVersion_) {
        const std::uint64_t version = index.Version();
        index.Read(0, chartRecord_);
        indexVersion_ = version;
    }
}

void Charts::TakeMapValues() {
    RecordFile& map = pair_.mapFile();
    // The cache holds copies of CHART.MAP records: records of another file, or of the file as
    // it was, must never be served from it.
    if (samplesFilled_) {
        std::memset(sampleCache_.get(), 0, kSampleCacheEntries * sizeof(Sample));
        samplesFilled_ = false;
    }
    n1_ = 0;
    n2_ = 0;
    // Noted only once the header was read: a failed read is made again at the next use.
    const std::uint64_t version = map.Version();
    map.Read(0, chartKey_);
    n1_ = LittleEndian32(chartKey_, kHeaderN1Offset);
    n2_ = LittleEndian32(chartKey_, kHeaderN2Offset);
    mapVersion_ = version;
}

void Charts::CloseChartFiles() {
    pair_.Close();
}

void Charts::ReadChartRecord(std::int64_t n, MutableBytes buffer) {
    Recheck();
    pair_.indexFile().Read(n, buffer);
}

Bytes Charts::ProbeRecord(std::int64_t m, Record<kChartMapRecordSize>& probe) {
    if (m % kSampleSpacing != 0) {
        pair_.mapFile().Read(m, probe);
        return probe;
    }
    const auto i = static_cast<std::size_t>(m / kSampleSpacing);
    if (m < 0 || i >= kSampleCacheEntries) {
        throw std::out_of_range("Charts::ProbeRecord: no such sample");
    }
    Sample& entry = sampleCache_[i];
    // A first byte of zero counts as not loaded, so such a record is read on every search.
    if (entry[0] == 0) {
        // Read aside first: a failed read must not leave part of a record in the cache.
        pair_.mapFile().Read(m, probe);
        entry = probe;
        samplesFilled_ = true;
    }
    return entry;
}

std::int32_t Charts::FindRace(Bytes key, MutableBytes buffer) {
    if (KeyDay(key) == kNoRaceDay) {
        return kRaceNotFound;
    }
    Recheck();
    const ChartKey masked = RaceKeyOf(key);
    Record<kChartMapRecordSize> probe{};
    std::uint32_t record = 0;
    const auto probeAt = [&](std::int64_t m) {
        const Bytes probed = ProbeRecord(m, probe);
        const ProbeOrder order = CompareRaceKey(probed, masked);
        if (order == ProbeOrder::kMatch) {
            record = LittleEndian32(probed, kChartMapRecordNumberOffset);
        }
        return order;
    };
    RunOutcome outcome =
        SearchRunOf(kChartSearchStart, FirstRun(n1_, EmptyRun::kZeroZero), probeAt);
    if (!outcome.matched) {
        outcome = SearchRunOf(kChartSearchStart, SecondRun(n1_, n2_, EmptyRun::kZeroZero), probeAt);
    }
    if (!outcome.matched) {
        return static_cast<std::int32_t>(-outcome.position);
    }
    if (record < 1 || record > kLastChartRecord) {
        return kRaceNotFound;
    }
    // The key's entry record is what its readers read next: its line comes with the race's.
    pair_.indexFile().Prefetch(std::int64_t{record} + KeyEntry(key));
    pair_.indexFile().Read(record, buffer);
    return static_cast<std::int32_t>(record);
}

void Charts::FirstChartDate() {
    // Every run starts here. CHART.MAP written or replaced since its values were taken: the
    // counts and the records the cache took from it may no longer be the file's.
    if (files_ != nullptr) {
        files_->StartRun();
    }
    Recheck();
    pair_.mapFile().Read(1, chartKey_);
    firstChartDay_ = KeyDay(chartKey_);
    firstChartDate_ = DayNumberToDate(firstChartDay_);
}

}  // namespace stalvo

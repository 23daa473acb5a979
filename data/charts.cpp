#include "data/charts.h"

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

void Charts::OpenChartFiles(const std::string& folder) {
    pair_.Open(folder, [&](RecordFile& index, RecordFile& map) {
        // The cache holds copies of CHART.MAP records: records of another file must never be
        // served from it.
        sampleCache_ = {};
        map.Open(pair_.folder() + "CHART.MAP", kChartMapRecordSize);
        cacheStamp_ = map.RunStamp();
        map.Read(0, chartKey_);
        n1_ = LittleEndian32(chartKey_, kHeaderN1Offset);
        n2_ = LittleEndian32(chartKey_, kHeaderN2Offset);
        index.Open(pair_.folder() + "CHART.IDX", kChartRecordSize);
        index.Read(0, chartRecord_);
    });
}

void Charts::CloseChartFiles() {
    pair_.Close();
}

void Charts::ReadChartRecord(std::int64_t n, MutableBytes buffer) {
    pair_.index_file().Read(n, buffer);
}

void Charts::ReadChartKey(std::int64_t n, MutableBytes buffer) {
    pair_.map_file().Read(n, buffer);
}

Bytes Charts::ProbeRecord(std::int64_t m, Record<kChartMapRecordSize>& probe) {
    if (m % kSampleSpacing != 0) {
        pair_.map_file().Read(m, probe);
        return probe;
    }
    auto& entry = sampleCache_.at(static_cast<std::size_t>(m / kSampleSpacing));
    // A first byte of zero counts as not loaded, so such a record is read on every search.
    if (entry[0] == 0) {
        // Read aside first: a failed read must not leave part of a record in the cache.
        pair_.map_file().Read(m, probe);
        entry = probe;
    }
    return entry;
}

std::int32_t Charts::FindRace(Bytes key, MutableBytes buffer) {
    if (KeyDay(key) == kNoRaceDay) {
        return kRaceNotFound;
    }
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
    pair_.index_file().Read(record, buffer);
    return static_cast<std::int32_t>(record);
}

void Charts::FirstChartDate() {
    // Every run starts here. CHART.MAP written or replaced since the cache was emptied: records
    // the cache took from it may no longer be the file's.
    if (files_ != nullptr) {
        files_->StartRun();
    }
    if (const RecordFile::Stamp now = pair_.map_file().RunStamp(); now != cacheStamp_) {
        sampleCache_ = {};
        cacheStamp_ = now;
    }
    pair_.map_file().Read(1, chartKey_);
    firstChartDay_ = KeyDay(chartKey_);
    firstChartDate_ = DayNumberToDate(firstChartDay_);
}

}  // namespace stalvo

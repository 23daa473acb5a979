/*
 * Fills a report run with one horse's summary and its past races, newest first. LookupHorse puts
 * the horse's latest race key into HorseSummary; WalkBefore, when a day is set, moves that key
 * back to an earlier start; GatherRaces then follows the keys from there, each entry record giving
 * the key of the race before, and sorts what it copied. The steps therefore depend on that order.
 * CountStarts follows the same chain but only tallies placings and leaves the run alone. The chart
 * walks share one record buffer, so each read replaces what the last one left there.
 */
#include "data/lookup.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "data/names.h"

namespace stalvo {

namespace {

// The same offset serves the closing record the bytes come from and the race record they are put
// into.
constexpr std::size_t kClosingBytesOffset = 8;
constexpr std::size_t kClosingBytesWidth = 8;
// Lies in the slot's second half, where CopyRace puts the horse's own entry record.
constexpr std::size_t kWinnerMarginSlotOffset = kEntryHalf + kMarginOffset;  // 59
// Slot 0 holds the horse itself, so races take slots 1 to 15.
constexpr std::int64_t kLastSlot = kRaceTableSlots - 1;
// Drops bit 15 of an entry's trainer word: 0x8123 gives 0x0123.
constexpr std::uint16_t kTrainerCodeMask = 0x7FFFu;

// GatherRaces keeps looping after this, and the filled key makes its remaining turns pass without
// a lookup.
void EndChain(ChartKey& chain) {
    chain.fill(0xFF);
}

// Copies race r (race record, closing bytes, the horse's entry k) into `slot` and returns
// the link to the horse's previous race.
ChartKey CopyRace(Charts& charts, std::int64_t r, unsigned k, RaceEntry& slot) {
    // The buffer must already hold race record r, which GatherRaces has just looked up into it; n
    // has to be taken before the reads below overwrite it. With n = 8 and k = 3 the records read
    // are r + 9, r and r + 3.
    ChartRecord& buffer = charts.chartRecordBuffer();
    const unsigned n = Byte(buffer, kEntryCountOffset);
    // The three records are known now: their lines come from memory together.
    charts.PrefetchChartRecord(r + n + 1);
    charts.PrefetchChartRecord(r + k);
    // With a single entry r + 2 would be r + n + 1, the closing record, and not a second horse.
    if (k == 1 && n > 1) {
        charts.PrefetchChartRecord(r + 2);
    }

    // The closing bytes wait in a local copy because reading the race record reuses the buffer.
    Record<kClosingBytesWidth> closing{};
    charts.ReadChartRecord(r + n + 1, buffer);
    CopyBytes(buffer, kClosingBytesOffset, closing, 0, kClosingBytesWidth);

    charts.ReadChartRecord(r, buffer);
    CopyBytes(closing, 0, buffer, kClosingBytesOffset, kClosingBytesWidth);
    CopyBytes(buffer, 0, slot, 0, kChartRecordSize);

    charts.ReadChartRecord(r + k, buffer);
    CopyBytes(buffer, 0, slot, kEntryHalf, kChartRecordSize);
    // Taken before the second horse's record can replace the winner's in the buffer, or the chain
    // would go on along the wrong horse.
    ChartKey previous{};
    CopyBytes(buffer, kPreviousKeyOffset, previous, 0, kChartKeySize);

    // The winner's line shows the margin of the second horse.
    if (k == 1 && n > 1) {
        charts.ReadChartRecord(r + 2, buffer);
        PutByte(slot, kWinnerMarginSlotOffset, Byte(buffer, kMarginOffset));
    }
    return previous;
}

}  // namespace

void LookupHorse(Horses& horses, ReportRun& run) {
    run.CurrentName = FitName(kHorseNameLength, run.CurrentName);
    for (std::size_t i = 0; i < kSummaryNameLength; ++i) {
        run.HorseSummary[i] = static_cast<std::uint8_t>(run.CurrentName[i]);
    }
    run.LookupResult = horses.FindHorse(run.CurrentName);
    // A result that is not positive leaves the summary's bytes after the name as they were. After
    // a match the horse buffer still holds the matching record, since the search stops on it.
    if (run.LookupResult > 0) {
        const auto& record = horses.horseRecordBuffer();
        CopyBytes(record, kLatestKeyOffset, run.HorseSummary, kLatestKeyOffset, kChartKeySize);
        CopyBytes(record, kTrainerFieldsOffset, run.HorseSummary, kTrainerFieldsOffset,
                  kTrainerFieldsWidth);
        CopyBytes(record, kHorseByteOffset, run.HorseSummary, kHorseByteOffset, 1);
    }
}

void WalkBefore(Charts& charts, ReportRun& run) {
    if (!run.BeforeDay) {
        return;
    }
    const DayNumber day = *run.BeforeDay;
    ChartKey chain{};
    CopyBytes(run.HorseSummary, kLatestKeyOffset, chain, 0, kChartKeySize);
    ChartRecord& buffer = charts.chartRecordBuffer();
    std::optional<std::uint16_t> trainer;
    for (;;) {
        // Leaving here, or on a race that is not found, keeps `trainer` empty, which is what marks
        // a horse with no earlier start.
        if (KeyIsNone(chain) || KeyDay(chain) < run.StartDay) {
            break;
        }
        const std::int32_t r = charts.FindRace(chain, buffer);
        if (r < 0) {
            break;
        }
        charts.ReadChartRecord(r + KeyEntry(chain), buffer);
        // A start on the day itself is passed over: with BeforeDay 290 and starts on days 300, 290
        // and 280, the walk stops at 280, and `chain` is then that start's key.
        if (KeyDay(chain) < day) {
            trainer = static_cast<std::uint16_t>(LittleEndian16(buffer, kTrainerWordOffset) &
                                                 kTrainerCodeMask);
            break;
        }
        ChartKey previous{};
        CopyBytes(buffer, kPreviousKeyOffset, previous, 0, kChartKeySize);
        // Keys compare byte by byte in date order: an earlier start has a smaller key.
        if (!KeyIsNone(previous) && !(previous < chain)) {
            break;
        }
        chain = previous;
    }
    if (trainer) {
        CopyBytes(chain, 0, run.HorseSummary, kLatestKeyOffset, kChartKeySize);
        // Bit 15 of the summary's word stays as it was: 0x8005 with trainer 0x0012 becomes 0x8012.
        const unsigned kept = LittleEndian16(run.HorseSummary, kTrainerFieldsOffset) & 0x8000u;
        PutLittleEndian16(run.HorseSummary, kTrainerFieldsOffset,
                          static_cast<std::uint16_t>(kept | *trainer));
    } else {
        for (std::size_t i = 0; i < kChartKeySize; ++i) {
            PutByte(run.HorseSummary, kLatestKeyOffset + i, 0);
        }
    }
}

PlaceCounts CountStarts(Charts& charts, const HorseSummaryRecord& summary, DayNumber startDay) {
    PlaceCounts counts;
    ChartKey chain{};
    CopyBytes(summary, kLatestKeyOffset, chain, 0, kChartKeySize);
    ChartRecord& buffer = charts.chartRecordBuffer();
    // A latest start of zero bytes is no start: day 0 lies before any data.
    while (!KeyIsNone(chain) && KeyDay(chain) >= startDay && chain != ChartKey{}) {
        const std::int32_t r = charts.FindRace(chain, buffer);
        if (r < 0) {
            break;
        }
        const unsigned k = KeyEntry(chain);
        ++counts.starts;
        counts.wins += k == 1 ? 1 : 0;
        counts.seconds += k == 2 ? 1 : 0;
        counts.thirds += k == 3 ? 1 : 0;
        charts.ReadChartRecord(r + k, buffer);
        ChartKey previous{};
        CopyBytes(buffer, kPreviousKeyOffset, previous, 0, kChartKeySize);
        // Requiring a strictly smaller key each time also makes the loop finite, as it has no
        // other limit on its turns.
        if (!KeyIsNone(previous) && !(previous < chain)) {
            break;
        }
        chain = previous;
    }
    return counts;
}

void GatherRaces(Charts& charts, ReportRun& run, std::uint16_t limit) {
    run.Table.Clear();
    RaceEntry& horse = run.Table.Slot(0);
    CopyBytes(run.HorseSummary, 0, horse, 0, kHorseSummarySize);
    CopyBytes(run.HorseSummary, 0, horse, kHorseSummarySize, kHorseSummarySize);

    ChartKey chain{};
    CopyBytes(run.HorseSummary, kLatestKeyOffset, chain, 0, kChartKeySize);
    std::int32_t count = 0;
    // The table has room for 15 races whatever the limit asks for.
    const std::int64_t last = std::min<std::int64_t>(limit, kLastSlot);
    // Once the chain has ended no later turn can fill a slot, so the races lie in slots 1 to
    // `count` without a gap. A limit of 0 gives none.
    for (std::int64_t i = 1; i <= last; ++i) {
        // An ended chain, or one that reached the first date of the data, stays so.
        if (KeyIsNone(chain) || KeyDay(chain) < run.StartDay) {
            continue;
        }
        // A chain that leads forward in time again (a damaged set) ends at the day.
        if (run.BeforeDay && KeyDay(chain) >= *run.BeforeDay) {
            EndChain(chain);
            continue;
        }
        const std::int32_t r = charts.FindRace(chain, charts.chartRecordBuffer());
        if (r < 0) {
            EndChain(chain);
            continue;
        }
        const unsigned k = KeyEntry(chain);
        chain = CopyRace(charts, r, k, run.Table.Slot(static_cast<std::size_t>(i)));
        count = static_cast<std::int32_t>(i);
    }
    run.RaceCount = count;
    SortRaces(run);
}

void SortRaces(ReportRun& run) {
    // Clamped so that a RaceCount out of range cannot index past the table; slot 0, the horse, is
    // never moved.
    const std::int64_t count = std::clamp<std::int64_t>(run.RaceCount, 0, kLastSlot);
    const auto keyOf = [&](std::int64_t i) {
        const RaceEntry& slot = run.Table.Slot(static_cast<std::size_t>(i));
        return std::array<std::uint8_t, 4>{slot[0], slot[1], slot[2], slot[3]};
    };
    for (std::int64_t i = 1; i < count; ++i) {
        for (std::int64_t j = i + 1; j <= count; ++j) {
            // Whole slots are swapped, so a race stays with its entry, and equal keys are left in
            // place. Keys 3, 5, 4 become 5, 3, 4 in the first round and 5, 4, 3 in the second.
            if (keyOf(i) < keyOf(j)) {
                std::swap(run.Table.Slot(static_cast<std::size_t>(i)),
                          run.Table.Slot(static_cast<std::size_t>(j)));
            }
        }
    }
}

}  // namespace stalvo

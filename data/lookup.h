// The report-run steps that read the horse and chart pairs.
#pragma once

#include "data/charts.h"
#include "data/horses.h"
#include "data/race_map.h"
#include "data/report_run.h"

namespace stalvo {

// CurrentName fitted to 24; HorseSummary 0–19 always, 20–27 and 31 when found; LookupResult.
void LookupHorse(Horses& horses, ReportRun& run);

// The horse as it stood on the morning of BeforeDay: HorseSummary's latest start (20–23) is moved
// back along the race chain, as GatherRaces follows it, past every start on or after the day, and
// its present trainer (24–25, bits 0–14) becomes the trainer of that start, since the files' own
// is the trainer of today. A horse without a start before the day is left with no start (20–23
// zero). A chain that does not lead back in time (a damaged set) ends where it stops doing so.
// A failed read throws IoError.
void WalkBefore(Charts& charts, ReportRun& run);

// Follows the race chain from HorseSummary 20–23 into RaceTable (at most `limit` races, none
// before StartDay; with a BeforeDay, none on or after it), sets RaceCount, then SortRaces.
void GatherRaces(Charts& charts, ReportRun& run, std::uint16_t limit);

// The starts of the horse whose summary record is `summary`, from its latest (20–23) back
// along the race chain to the first day of the data, and its wins, seconds and thirds (entry
// numbers 1, 2 and 3). A chain that does not lead back in time (a damaged set) ends there.
// A failed read throws IoError.
PlaceCounts CountStarts(Charts& charts, const HorseSummaryRecord& summary, DayNumber startDay);

// Exchange sort of slots 1 … RaceCount, newest race key first.
void SortRaces(ReportRun& run);

}  // namespace stalvo

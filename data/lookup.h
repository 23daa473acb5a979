// The report-run steps that read the horse and chart pairs.
#pragma once

#include "data/charts.h"
#include "data/horses.h"
#include "data/report_run.h"

namespace stalvo {

// CurrentName fitted to 24; HorseSummary 0–19 always, 20–27 and 31 when found; LookupResult.
void LookupHorse(Horses& horses, ReportRun& run);

// Follows the race chain from HorseSummary 20–23 into RaceTable (at most `limit` races, none
// before StartDay), sets RaceCount, then SortRaces.
void GatherRaces(Charts& charts, ReportRun& run, std::uint16_t limit);

// Exchange sort of slots 1 … RaceCount, newest race key first.
void SortRaces(ReportRun& run);

}  // namespace stalvo

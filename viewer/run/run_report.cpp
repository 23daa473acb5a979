#include "viewer/run/run_report.h"

#include "data/lookup.h"
#include "data/names.h"
#include "data/report_run.h"
#include "report/block.h"

namespace stalvo {

namespace {

std::string Cut(const std::string& text, std::size_t capacity) {
    return text.substr(0, capacity);
}

// A picker line for a position outside the horse index holds only blanks; picking it ends the
// run, since no name could ever be found there.
bool IsBlankLine(const std::string& line) {
    return line.find_first_not_of(' ') == std::string::npos;
}

void LookUpAndWrite(DataSet& data, ReportRun& run, Picker& picker, NeighbourData& neighbours,
                    ShownRaces* shown) {
    for (;;) {
        LookupHorse(data.horses, run);
        if (run.LookupResult >= 0) {
            if (SummaryLatestDay(run.HorseSummary) < run.StartDay) {
                run.LookupResult = 0;
            }
            if (run.LookupResult > 0) {
                GatherRaces(data.charts, run, RaceLimit);
                FilePersonNames names(data.jockeys, data.trainers);
                const std::uint16_t count = WritePastPerformanceBlock(
                    run.Table, RaceLimit, {run.TodayDay, run.ThisYear, names, *run.ReportFile});
                if (shown != nullptr) {
                    shown->horseName =
                        run.CurrentName.substr(0, run.CurrentName.find_last_not_of(' ') + 1);
                    shown->table = run.Table;
                    shown->count = count;
                    shown->madeFor = run.TodayDay;
                }
            }
            return;
        }
        ListNeighbours(data.horses, run.LookupResult, neighbours);
        const std::string picked = picker.Pick(neighbours);
        if (IsBlankLine(picked)) {
            return;
        }
        run.CurrentName = Cut(picked, kCurrentNameCapacity);
    }
}

}  // namespace

TextOut& ReportFileTarget::Create() {
    file_.reset();
    file_.emplace(path_);
    return *file_;
}

void ReportFileTarget::Close() {
    if (file_.has_value()) {
        file_->Close();
    }
}

TextOut& MemoryReportTarget::Create() {
    out_ = StringOut();
    return out_;
}

void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               ReportTarget& target, Picker& picker, NeighbourData& neighbours, ShownRaces* shown) {
    if (shown != nullptr) {
        *shown = ShownRaces{};
    }
    ReportRun run;
    run.TypedName = Cut(name, kTypedNameCapacity);
    data.charts.FirstChartDate();
    run.TodayDay = TodayDayNumber(today);
    run.ThisYear = DayNumberToDate(run.TodayDay).year;
    run.StartDay = DateToDayNumber(data.charts.FirstChartCalendar());

    run.ReportFile = &target.Create();
    try {
        run.CurrentName = Cut(run.TypedName, kCurrentNameCapacity);
        if (!run.CurrentName.empty()) {
            run.CurrentName = Cut(UpperName(run.CurrentName), kCurrentNameCapacity);
            LookUpAndWrite(data, run, picker, neighbours, shown);
        }
    } catch (...) {
        // The run's own error is the one to report; the file is closed either way.
        try {
            target.Close();
        } catch (...) {
        }
        throw;
    }
    target.Close();
}

void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               const std::string& reportPath, Picker& picker, NeighbourData& neighbours,
               ShownRaces* shown) {
    ReportFileTarget target(reportPath);
    RunReport(data, name, today, target, picker, neighbours, shown);
}

}  // namespace stalvo

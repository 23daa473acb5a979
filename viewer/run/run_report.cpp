#include "viewer/run/run_report.h"

#include <exception>
#include <optional>
#include <utility>

#include "common/io_error.h"
#include "common/then_close.h"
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

// A block of seven races is about 1.2 kB; one allocation holds any block whole.
constexpr std::size_t kReportRoom = 4096;

// The files changed under a run before it could show the picker: the run is made again.
struct FilesChanged {};

// A run is made again while the files change under it, until a pass sees no change or two
// passes in a row give the same report; after this many passes it gives up rather than show a
// report that may mix two versions of the files.
constexpr int kMostPasses = 5;

// `picked` is set to each name the user picks.
void LookUpAndWrite(DataSet& data, ReportRun& run, Picker& picker, NeighbourData& neighbours,
                    ShownRaces* shown, std::optional<std::string>& picked) {
    for (;;) {
        LookupHorse(data.horses, run);
        if (run.BeforeDay && run.LookupResult > 0) {
            WalkBefore(data.charts, run);
        }
        if (run.LookupResult >= 0) {
            // The horse found, whether or not the block shows races of it.
            if (shown != nullptr) {
                shown->horseName =
                    run.CurrentName.substr(0, run.CurrentName.find_last_not_of(' ') + 1);
                // The horse's own record and the run's today, whether or not it has races to
                // show: its records are those of its present trainer over the days to today.
                CopyBytes(run.HorseSummary, 0, shown->table.Slot(0), 0, kHorseSummarySize);
                shown->madeFor = run.TodayDay;
            }
            if (SummaryLatestDay(run.HorseSummary) < run.StartDay) {
                run.LookupResult = 0;
            }
            if (run.LookupResult > 0) {
                GatherRaces(data.charts, run, RaceLimit);
                FilePersonNames names(data.jockeys, data.trainers);
                const std::uint16_t count = WritePastPerformanceBlock(
                    run.Table, RaceLimit, {run.TodayDay, run.ThisYear, names, *run.ReportFile});
                if (shown != nullptr) {
                    shown->table = run.Table;
                    shown->count = count;
                    shown->blockWritten = true;
                    shown->madeFor = run.TodayDay;
                }
            }
            return;
        }
        // The user is shown names to choose from: they must be those of the files as they are.
        if (data.files.PollChanges()) {
            throw FilesChanged{};
        }
        ListNeighbours(data.horses, run.LookupResult, neighbours);
        picked = picker.Pick(neighbours);
        if (IsBlankLine(*picked)) {
            return;
        }
        run.CurrentName = Cut(*picked, kCurrentNameCapacity);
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
        try {
            file_->Close();
        } catch (...) {
            file_.reset();
            throw;
        }
        file_.reset();
    }
}

TextOut& MemoryReportTarget::Create() {
    out_ = StringOut();
    return out_;
}

namespace {

// One pass of the run, its report gathered in `out`; `created` is set where the run creates the
// report file. A change to a file the pass read makes it throw FilesChanged (at the picker) or
// return false, so that the run is made again. A later pass goes on from the name the user
// picked in an earlier one, if any: the user is not asked twice.
bool RunPass(DataSet& data, const std::string& name, const CalendarDate& today, StringOut& out,
             bool& created, Picker& picker, NeighbourData& neighbours, ShownRaces* shown,
             std::optional<std::string>& picked, bool asOfToday) {
    if (shown != nullptr) {
        *shown = ShownRaces{};
    }
    out = StringOut();
    out.Reserve(kReportRoom);
    created = false;
    ReportRun run;
    run.TypedName = Cut(name, kTypedNameCapacity);
    data.charts.FirstChartDate();
    data.CheckFiles();
    run.TodayDay = TodayDayNumber(today);
    run.ThisYear = DayNumberToDate(run.TodayDay).year;
    run.StartDay = DateToDayNumber(data.charts.firstChartCalendar());
    if (asOfToday) {
        run.BeforeDay = run.TodayDay;
    }

    created = true;
    run.ReportFile = &out;
    if (picked) {
        if (IsBlankLine(*picked)) {
            return true;  // the user picked a blank line: the report stays empty
        }
        run.CurrentName = Cut(*picked, kCurrentNameCapacity);
        LookUpAndWrite(data, run, picker, neighbours, shown, picked);
    } else {
        run.CurrentName = Cut(run.TypedName, kCurrentNameCapacity);
        if (!run.CurrentName.empty()) {
            // Upper case keeps the length: the name stays within its capacity.
            run.CurrentName = UpperName(std::move(run.CurrentName));
            LookUpAndWrite(data, run, picker, neighbours, shown, picked);
        }
    }
    // The one look at the watch of a run that met no picker.
    return !data.files.PollChanges();
}

// The report of the pass that counts goes to the target whole: a pass made again never leaves
// a report of the files as they were, nor empties the report file before its time.
void Deliver(ReportTarget& target, const StringOut& out) {
    TextOut& file = target.Create();
    WriteThenClose([&] { file.Write(out.text()); }, [&] { target.Close(); });
}

// A run that failed after it created its report file leaves what it wrote before the error,
// closed; the run's own error is the one to report, unless the file could not even be created,
// which came first.
[[noreturn]] void DeliverPartly(ReportTarget& target, const StringOut& out, bool created) {
    const std::exception_ptr error = std::current_exception();
    if (created) {
        TextOut& file = target.Create();
        try {
            file.Write(out.text());
        } catch (...) {
        }
        try {
            target.Close();
        } catch (...) {
        }
    }
    std::rethrow_exception(error);
}

}  // namespace

void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               ReportTarget& target, Picker& picker, NeighbourData& neighbours, ShownRaces* shown,
               bool asOfToday) {
    StringOut out;
    bool created = false;
    std::optional<std::string> picked;
    // The report of the last pass, when that pass ran to its end.
    std::string previous;
    bool previousWhole = false;
    for (int pass = 1;; ++pass) {
        bool settled = false;
        bool whole = false;
        try {
            settled = RunPass(data, name, today, out, created, picker, neighbours, shown, picked,
                              asOfToday);
            whole = true;
        } catch (const FilesChanged&) {
        } catch (const IoError&) {
            // A file changing under the run can make it fail (a record read as the file was
            // cut): the files as they are now decide.
            if (!data.files.PollChanges()) {
                DeliverPartly(target, out, created);
            }
        } catch (...) {
            DeliverPartly(target, out, created);
        }
        if (settled || (whole && previousWhole && previous == out.text())) {
            break;
        }
        if (pass == kMostPasses) {
            throw IoError(io_code::kSetChanging, data.charts.folder(), IoOperation::kRead,
                          "the files changed during each of " + std::to_string(kMostPasses) +
                              " readings of them");
        }
        previousWhole = whole;
        if (whole) {
            previous = out.text();
        }
    }
    Deliver(target, out);
}

void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               const std::string& reportPath, Picker& picker, NeighbourData& neighbours,
               ShownRaces* shown, bool asOfToday) {
    ReportFileTarget target(reportPath);
    RunReport(data, name, today, target, picker, neighbours, shown, asOfToday);
}

}  // namespace stalvo

// One report run: one typed name in, the report file out.
#pragma once

#include <optional>
#include <string>

#include "common/day_number.h"
#include "common/text_out.h"
#include "data/data_set.h"
#include "data/report_run.h"
#include "viewer/run/picker.h"

namespace stalvo {

// Fills `data` with the 31 HORSE.IDX names around |result|; positions outside records
// 1 … last read as 24 blanks. Sets PickerOffset to 0.
void ListNeighbours(Horses& horses, std::int32_t result, NeighbourData& data);

// Where a run writes its report. Create() is the run's "create the file, or empty it" step;
// Close() ends the run's use of it and is called on every way out of the run, an error
// included. Closing what is not open does nothing.
class ReportTarget {
  public:
    virtual ~ReportTarget() = default;
    virtual TextOut& Create() = 0;  // throws IoError
    virtual void Close() = 0;       // throws IoError
};

// The report file at a path, written beside the file and renamed over it at Close()
// (FileBeside), so that a failure (a full disk) leaves the report of before rather than an
// empty or part file.
class ReportFileTarget final : public ReportTarget {
  public:
    explicit ReportFileTarget(std::string path) : path_(std::move(path)) {}
    TextOut& Create() override;
    void Close() override;

  private:
    std::string path_;
    std::optional<FileBeside> file_;
};

// The report held in memory, for tools that print it.
class MemoryReportTarget final : public ReportTarget {
  public:
    TextOut& Create() override;
    void Close() override {}
    const std::string& text() const { return out_.text(); }

  private:
    StringOut out_;
};

// What a run leaves beside its report for the windows that show more of it: the found horse's
// name, its race table and how many of its races the block shows (an empty name and table and
// 0 when the run wrote no block).
struct ShownRaces {
    std::string horseName;  // the name found on file, without trailing blanks (races or not)
    RaceTable table;        // slot 0 the found horse's record, races or not
    std::uint16_t count = 0;
    // The day the block counted its days to: the run's today once a horse is found.
    DayNumber madeFor = 0;
    bool blockWritten = false;  // false for a horse found whose latest race lies before the data
};

// Rewrites the report file at `reportPath` for `name`: the first chart date read afresh,
// today from `today`, the file created empty, the lookup loop (through `picker` while the name
// is not found), the block. The file is closed on every way out; IoError reaches the caller.
// `shown`, when given, is emptied first and filled once the block is written.
//
// The block is gathered first and written to the file whole at the end, so that it comes from
// one version of the data files: a run during which the data set's watch names a file the run
// read is made once more (once: if the files change again it reports what it has). A run that
// fails leaves in the file what it wrote up to the error, as a run writing as it goes would.
void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               const std::string& reportPath, Picker& picker, NeighbourData& neighbours,
               ShownRaces* shown = nullptr, bool asOfToday = false);

// The same run writing into `target`.
//
// With `asOfToday`, the horse is shown as it stood on the morning of `today`: its block is made
// from its starts before that day only (WalkBefore), its present trainer is that of its last
// start before the day, and a horse without a start before the day is found without a block.
// Without it the run is the one above, byte for byte.
void RunReport(DataSet& data, const std::string& name, const CalendarDate& today,
               ReportTarget& target, Picker& picker, NeighbourData& neighbours,
               ShownRaces* shown = nullptr, bool asOfToday = false);

}  // namespace stalvo

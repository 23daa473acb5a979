/*
 * Decodes horse names from index bytes and runs a report for each over one opened data set, with a
 * scripted picker answering in the user's place. An input/output error ends the batch and is
 * recorded in the outcome rather than thrown.
 */
#include "fuzz/report_runs.h"

#include "common/bytes.h"
#include "common/io_error.h"
#include "data/names.h"

namespace stalvo::fuzz {

namespace {

struct GaveUp {};

class MiddleLinePicker final : public Picker {
  public:
    std::string Pick(NeighbourData& data) override {
        // The fourth pick of a run throws GaveUp, so a run that keeps asking still ends; Reset
        // starts the count afresh for each name.
        if (++picks_ > 3) {
            throw GaveUp{};
        }
        return data.LineText(kPickerMiddleLine);
    }
    void Reset() { picks_ = 0; }

  private:
    int picks_ = 0;
};

}  // namespace

std::vector<std::string> IndexNames(const std::string& horseIndexBytes, std::size_t max) {
    std::vector<std::string> names;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(horseIndexBytes.data());
    const Bytes file(bytes, horseIndexBytes.size());
    // Starts at 32 to pass over record 0, and a cut-off last record is dropped: 100 bytes give
    // records 1 and 2.
    for (std::size_t at = 32; at + 32 <= file.size() && names.size() < max; at += 32) {
        names.push_back(UnpackName(file.subspan(at, 15), 24));
    }
    return names;
}

RunsOutcome OpenAndRun(DataSet& set, const std::string& dataFolder,
                       const std::vector<std::string>& names, const CalendarDate& today,
                       ReportTarget& target) {
    RunsOutcome outcome;
    try {
        set.OpenAll(dataFolder);
    } catch (const IoError& e) {
        outcome.ioError = e.what();
        outcome.where = "opening the data files";
        return outcome;
    }
    MiddleLinePicker picker;
    for (const std::string& name : names) {
        picker.Reset();
        NeighbourData neighbours;
        try {
            RunReport(set, name, today, target, picker, neighbours);
            // Counted only when RunReport returns; a run given up goes uncounted and the loop
            // moves on to the next name.
            ++outcome.reports;
        } catch (const GaveUp&) {
        } catch (const IoError& e) {
            outcome.ioError = e.what();
            outcome.where = "the report run for \"" + name + "\"";
            break;
        }
    }
    set.CloseAll();
    return outcome;
}

}  // namespace stalvo::fuzz

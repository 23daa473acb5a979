// Any eight data files, opened as the main window opens them, and a few report runs through
// them. The only allowed outcomes are a report or the input/output error.
//
// The free text after the files (fuzz_input.h): line 1 today's date (YYYY-MM-DD; anything else
// is hashed into a day), lines 2–4 the names typed, the rest the picks, taken in turn by every
// run that opens the picker: "#L" picks picker line L (0–14), "#L,O" first scrolls the list to
// offset O (−8 … 8), any other text is taken as the picked line itself.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "common/day_number.h"
#include "common/io_error.h"
#include "data/data_set.h"
#include "fuzz/block_invariants.h"
#include "fuzz/fuzz_input.h"
#include "viewer/run/run_report.h"

namespace {

using namespace stalvo;

constexpr std::size_t kMaxNames = 3;
constexpr int kMaxPicksPerRun = 8;

// The user closes the run's picker no further: not an outcome of the data.
struct PickerGaveUp {};

class ScriptedPicker final : public Picker {
  public:
    explicit ScriptedPicker(std::vector<std::string> picks) : picks_(std::move(picks)) {}
    void StartRun() { picksThisRun_ = 0; }

    std::string Pick(NeighbourData& data) override {
        if (next_ >= picks_.size() || picksThisRun_ >= kMaxPicksPerRun) {
            throw PickerGaveUp{};
        }
        ++picksThisRun_;
        const std::string& pick = picks_[next_++];
        if (pick.empty() || pick[0] != '#') {
            return pick;
        }
        int line = 0;
        int offset = 0;
        if (std::sscanf(pick.c_str(), "#%d,%d", &line, &offset) < 1) {
            return pick;
        }
        line = std::clamp(line, 0, kPickerLines - 1);
        data.PickerOffset = std::clamp(offset, -kPickerOffsetLimit, kPickerOffsetLimit);
        return data.LineText(line);
    }

  private:
    std::vector<std::string> picks_;
    std::size_t next_ = 0;
    int picksThisRun_ = 0;
};

CalendarDate TodayFrom(const std::string& line) {
    unsigned y = 0, m = 0, d = 0;
    if (std::sscanf(line.c_str(), "%4u-%2u-%2u", &y, &m, &d) == 3 && y >= 1974 && y <= 2150 &&
        m >= 1 && m <= 12 && d >= 1 && d <= 28) {
        return CalendarDate{static_cast<std::uint16_t>(y), static_cast<std::uint16_t>(m),
                            static_cast<std::uint16_t>(d)};
    }
    std::uint16_t hash = 0;
    for (unsigned char c : line) {
        hash = static_cast<std::uint16_t>(hash * 31 + c);
    }
    return DayNumberToDate(hash);
}

[[noreturn]] void Finding(const std::string& what) {
    stalvo::fuzz::ReportFinding("data-set", what);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static stalvo::fuzz::ScratchFolder scratch;
    const auto input = stalvo::fuzz::SplitDataSet(data, size);
    scratch.WriteDataSet(input);

    const auto lines = stalvo::fuzz::SplitLines(input.tail);
    const CalendarDate today = TodayFrom(lines.empty() ? std::string() : lines[0]);
    std::vector<std::string> names;
    std::vector<std::string> picks;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        (i <= kMaxNames ? names : picks).push_back(lines[i]);
    }
    ScriptedPicker picker(std::move(picks));

    auto set = std::make_unique<DataSet>();
    try {
        try {
            set->OpenAll(scratch.DataFolder());
        } catch (const IoError&) {
            // The main window shows the error and runs on; the runs below then fail on their own.
        }
        for (const std::string& name : names) {
            picker.StartRun();
            NeighbourData neighbours;
            try {
                RunReport(*set, name, today, scratch.ReportPath(), picker, neighbours);
            } catch (const IoError&) {
                continue;
            } catch (const PickerGaveUp&) {
                continue;
            }
            const auto report = stalvo::fuzz::ReadWholeFile(scratch.ReportPath());
            if (!report) {
                Finding("a run ended without an error but left no report file");
            }
            if (!report->empty()) {
                if (std::string error = stalvo::fuzz::CheckBlock(*report, std::nullopt);
                    !error.empty()) {
                    Finding("report: " + error);
                }
            }
        }
        try {
            set->CloseAll();
        } catch (const IoError&) {
        }
    } catch (const std::exception& e) {
        Finding(std::string("exception other than the input/output error: ") + e.what());
    }
    return 0;
}

/*
 * Plays a text script of report runs against a data set and records how each ended. ScriptFrom
 * turns free text into a day, names and picks; RunAll opens the set and runs the names in order,
 * giving one outcome for the opening and one for each name. CheckOutcomes then puts the finished
 * reports through CheckBlock. The runs share one queue of picks, so a pick used by an earlier run
 * is gone for the later ones.
 */
#include "fuzz/data_set_runs.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "common/io_error.h"
#include "fuzz/block_invariants.h"

namespace stalvo::fuzz {

namespace {

constexpr std::size_t kMaxNames = 3;
constexpr int kMaxPicksPerRun = 8;

// The user closes the run's picker no further.
struct PickerGaveUp {};

// Answers with the scripted picks in order. StartRun resets only the count for the run, not the
// place in the queue. The list is held by reference and must outlive the picker.
class ScriptedPicker final : public Picker {
  public:
    explicit ScriptedPicker(const std::vector<std::string>& picks) : picks_(picks) {}
    void StartRun() { picksThisRun_ = 0; }

    std::string Pick(NeighbourData& data) override {
        // Ends a run that keeps asking once the script is used up or eight picks are spent; RunAll
        // records it as given up.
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
    const std::vector<std::string>& picks_;
    std::size_t next_ = 0;
    int picksThisRun_ = 0;
};

CalendarDate TodayFrom(const std::string& line) {
    unsigned y = 0, m = 0, d = 0;
    // Stopping at day 28 makes the date valid in every month without a test of month lengths.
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

}  // namespace

void PutDataSet(platform::MemoryFiles& files, const std::string& folder,
                const DataSetInput& input) {
    files.MakeFolder(folder);
    const auto& names = DataFileNames();
    for (std::size_t i = 0; i < kDataFileCount; ++i) {
        // A file left out of the input is not created, so the set can also be incomplete.
        if (input.files[i]) {
            files.Put(folder + names[i], *input.files[i]);
        }
    }
}

RunScript ScriptFrom(std::string_view freeText) {
    const auto lines = SplitLines(freeText);
    RunScript script;
    script.today = TodayFrom(lines.empty() ? std::string() : lines[0]);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        (i <= kMaxNames ? script.names : script.picks).push_back(lines[i]);
    }
    return script;
}

std::vector<Outcome> RunAll(DataSet& set, const std::string& folder, const RunScript& script,
                            ReportTarget& target,
                            const std::function<std::optional<std::string>()>& report) {
    std::vector<Outcome> outcomes;
    try {
        set.OpenAll(folder);
        // The empty text keeps CheckOutcomes from checking the opening as a report.
        outcomes.push_back({Outcome::Kind::kDone, {}});
    } catch (const IoError& e) {
        // The main window shows the error and runs on; the runs below then fail on their own.
        outcomes.push_back({Outcome::Kind::kIoError, e.what()});
    }
    ScriptedPicker picker(script.picks);
    for (const std::string& name : script.names) {
        picker.StartRun();
        NeighbourData neighbours;
        try {
            RunReport(set, name, script.today, target, picker, neighbours);
        } catch (const IoError& e) {
            outcomes.push_back({Outcome::Kind::kIoError, e.what()});
            continue;
        } catch (const PickerGaveUp&) {
            outcomes.push_back({Outcome::Kind::kGaveUp, {}});
            continue;
        }
        auto text = report();
        outcomes.push_back(text ? Outcome{Outcome::Kind::kDone, std::move(*text)}
                                : Outcome{Outcome::Kind::kNoReport, {}});
    }
    // A failed close adds no outcome, since the runs are already recorded.
    try {
        set.CloseAll();
    } catch (const IoError&) {
    }
    return outcomes;
}

// Errors and runs given up are acceptable ends; a missing or malformed report is not.
std::string CheckOutcomes(const std::vector<Outcome>& outcomes) {
    for (const Outcome& outcome : outcomes) {
        if (outcome.kind == Outcome::Kind::kNoReport) {
            return "a run ended without an error but left no report file";
        }
        if (outcome.kind == Outcome::Kind::kDone && !outcome.text.empty()) {
            if (std::string error = CheckBlock(outcome.text, std::nullopt); !error.empty()) {
                return "report: " + error;
            }
        }
    }
    return {};
}

std::string Describe(const std::vector<Outcome>& outcomes) {
    // Indexed by the numeric value of the kind, so the order must follow Outcome::Kind.
    static const char* const kinds[] = {"done", "error", "gave up", "no report"};
    std::string text;
    for (const Outcome& outcome : outcomes) {
        text += std::string(kinds[static_cast<int>(outcome.kind)]) + ": " +
                outcome.text.substr(0, 200) + "\n";
    }
    return text;
}

}  // namespace stalvo::fuzz

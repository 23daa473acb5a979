/*
 * Charts the field of one start of the shown block and lets the user step through its starts and
 * runners. Render() rebuilds chart_ from start_ and the runner map, then derives selected_, lines_
 * and marked_ from it; the key and press handlers change start_ or selected_ and call Show().
 * selected_ counts runners from 0 while marked_ counts lines, so the two have to change together,
 * firstRunnerLine apart.
 */
#include "viewer/chart_window_logic.h"

#include <algorithm>

#include "data/chart_record.h"

namespace stalvo::viewer {

void ChartWindowLogic::Render(bool chooseOwnRunner) {
    chart_ = {};
    if (Waiting(shown().count == 0, "No start to chart: look up a horse with races first.")) {
        selected_ = -1;
        return;
    }
    // start_ counts from 0 and the table's slots from 1, so the newest start, 0, is slot 1.
    const RaceEntry& start = shown().table.Slot(static_cast<std::size_t>(start_) + 1);
    chart_ = ChartOfStart(data(), *map(), shown(), static_cast<std::size_t>(start_) + 1);
    const int runners = static_cast<int>(chart_.runners.size());
    if (chooseOwnRunner) {
        // The block's horse is named in the row of its start; an entry record's own key may
        // say another place than the one the chain reached it by.
        const auto own = std::find_if(
            chart_.runners.begin(), chart_.runners.end(),
            [&](const ChartRunner& runner) { return runner.horseName == shown().horseName; });
        // The number taken from the key counts from 1: 3 becomes runner 2. It may lie outside the
        // field, which the clamp below puts right.
        selected_ = own != chart_.runners.end() ? static_cast<int>(own - chart_.runners.begin())
                                                : static_cast<int>(KeyEntry(start, kEntryHalf)) - 1;
    }
    // Without chooseOwnRunner the earlier choice keeps its position, cut to the field's size; a -1
    // left from waiting becomes 0 once there are runners.
    selected_ = runners == 0 ? -1 : std::clamp(selected_, 0, runners - 1);
    lines_ = chart_.lines;
    marked_ = selected_ < 0 ? -1 : static_cast<int>(chart_.firstRunnerLine) + selected_;
}

std::optional<RaceEntry> ChartWindowLogic::ShownStart() const {
    if (shown().count == 0) {
        return std::nullopt;
    }
    return shown().table.Slot(static_cast<std::size_t>(start_) + 1);
}

void ChartWindowLogic::OwnLinePress(int line) {
    const int runner = line - static_cast<int>(chart_.firstRunnerLine);
    if (line < 0 || lines_.empty() || runner < 0 ||
        runner >= static_cast<int>(chart_.runners.size())) {
        return;
    }
    selected_ = runner;
    marked_ = line;
    Show();
}

WindowAction ChartWindowLogic::OwnKey(Command command) {
    const int runners = static_cast<int>(chart_.runners.size());
    switch (command) {
        case Command::kNewer:
        case Command::kOlder: {
            const bool older = command == Command::kOlder;
            const int next = start_ + (older ? 1 : -1);
            if (next >= 0 && next < static_cast<int>(shown().count)) {
                start_ = next;
                SetNote({});
                // The old position means nothing in another race's field, so the block's own horse
                // is chosen afresh.
                Render(true);
            } else if (!lines_.empty() && map() != nullptr) {
                SetNote(older ? "No older start: this is the oldest the block shows."
                              : "No newer start: this is the newest the block shows.");
            }
            Show();
            return {};
        }
        case Command::kUp:
        case Command::kDown:
            if (runners > 0) {
                selected_ =
                    std::clamp(selected_ + (command == Command::kDown ? 1 : -1), 0, runners - 1);
                marked_ = static_cast<int>(chart_.firstRunnerLine) + selected_;
                Show();
            }
            return {};
        case Command::kRun:
            if (selected_ >= 0 && selected_ < runners &&
                !chart_.runners[static_cast<std::size_t>(selected_)].horseName.empty()) {
                return {WindowAction::Kind::kShowHorse,
                        chart_.runners[static_cast<std::size_t>(selected_)].horseName};
            }
            return {};
        default:
            return {};
    }
}

}  // namespace stalvo::viewer

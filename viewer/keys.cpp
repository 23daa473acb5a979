#include "viewer/keys.h"

#include <array>

namespace stalvo::viewer {

namespace {

constexpr unsigned kMainWindow = kInMain | kInNameBox;
// The legend, the graph, the chart and the records also come up from each other's windows;
// copy, save and print belong to the main window (Ctrl+C in the legend copies its own text; the
// chart and records windows take their other keys themselves, chart_window_logic.h).
constexpr unsigned kViewWindows = kMainWindow | kInLegend | kInGraph | kInChart | kInRecords;

constexpr std::array<KeyBinding, 11> kTable = {{
    {{Key::kEnter}, Command::kRun, kInNameBox, "Enter"},
    {{Key::kEscape}, Command::kClose, kInNameBox, "Escape"},
    {{Key::kUp}, Command::kUp, kInNameBox, "Up"},
    {{Key::kDown}, Command::kDown, kInNameBox, "Down"},
    {{FunctionKey(1)}, Command::kLegend, kViewWindows, "F1"},
    {{FunctionKey(2)}, Command::kGraph, kViewWindows, "F2"},
    {{FunctionKey(3)}, Command::kChart, kViewWindows, "F3"},
    {{FunctionKey(4)}, Command::kRecords, kViewWindows, "F4"},
    {{LetterKey('C'), true}, Command::kCopy, kMainWindow, "Ctrl+C"},
    {{LetterKey('S'), true}, Command::kSave, kMainWindow, "Ctrl+S"},
    {{LetterKey('P'), true}, Command::kPrint, kMainWindow, "Ctrl+P"},
}};

}  // namespace

std::span<const KeyBinding> KeyTable() {
    return kTable;
}

std::optional<Command> CommandOf(ViewerWindow where, KeyStroke stroke) {
    const unsigned window = 1U << static_cast<unsigned>(where);
    for (const KeyBinding& binding : kTable) {
        if (binding.stroke == stroke && (binding.windows & window) != 0) {
            return binding.command;
        }
    }
    return std::nullopt;
}

}  // namespace stalvo::viewer

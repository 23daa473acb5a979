#include "viewer/keys.h"

#include <array>

namespace stalvo::viewer {

namespace {

constexpr unsigned kMainWindow = kInMain | kInNameBox;
constexpr unsigned kLinesWindows = kInChart | kInRecords;
// The legend, the graph, the chart and the records also come up from each other's windows;
// copy, save and print work on the main window's report and on the chart's and the records'
// lines (Ctrl+C in the legend copies its own text).
constexpr unsigned kViewWindows = kMainWindow | kInLegend | kInGraph | kLinesWindows;

constexpr std::array<KeyBinding, 14> kTable = {{
    {{Key::kEnter}, Command::kRun, kInNameBox | kInChart | kInPicker, "Enter"},
    {{Key::kEscape}, Command::kClose, kInNameBox | kLinesWindows, "Escape"},
    {{Key::kEscape}, Command::kNothing, kInPicker, "Escape"},
    {{Key::kUp}, Command::kUp, kInNameBox | kInChart | kInPicker, "Up"},
    {{Key::kDown}, Command::kDown, kInNameBox | kInChart | kInPicker, "Down"},
    {{Key::kPageUp}, Command::kNewer, kInChart, "Page Up"},
    {{Key::kPageDown}, Command::kOlder, kInChart, "Page Down"},
    {{FunctionKey(1)}, Command::kLegend, kViewWindows, "F1"},
    {{FunctionKey(2)}, Command::kGraph, kViewWindows, "F2"},
    {{FunctionKey(3)}, Command::kChart, kViewWindows, "F3"},
    {{FunctionKey(4)}, Command::kRecords, kViewWindows, "F4"},
    {{LetterKey('C'), true}, Command::kCopy, kMainWindow | kLinesWindows, "Ctrl+C"},
    {{LetterKey('S'), true}, Command::kSave, kMainWindow | kLinesWindows, "Ctrl+S"},
    {{LetterKey('P'), true}, Command::kPrint, kMainWindow | kLinesWindows, "Ctrl+P"},
}};

}  // namespace

std::span<const KeyBinding> KeyTable() {
    return kTable;
}

std::string_view KeyName(Command command) {
    for (const KeyBinding& binding : kTable) {
        if (binding.command == command) {
            return binding.name;
        }
    }
    return {};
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

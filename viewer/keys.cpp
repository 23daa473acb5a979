/*
 * Holds the keyboard commands of the windows in one table and answers questions from it. A row
 * ties a keystroke to a command, a mask of the windows it works in and the key's printed name.
 * CommandOf searches by keystroke and window, KeyName by command, and both take the first row that
 * fits. A new shortcut therefore needs only a row here, with the array's size raised to match.
 */
#include "viewer/keys.h"

#include <array>

namespace stalvo::viewer {

namespace {

constexpr unsigned kMainWindow = kInMain | kInNameBox;
constexpr unsigned kLinesWindows = kInChart | kInRecords;
// The field window: its name box and its table.
constexpr unsigned kFieldWindow = kInField | kInFieldBox;
// The legend, the graph, the chart, the records and the field also come up from each other's
// windows; copy, save and print work on the main window's report, on the chart's and the
// records' lines and on the field (Ctrl+C in the legend copies its own text).
constexpr unsigned kViewWindows = kMainWindow | kInLegend | kInGraph | kLinesWindows | kFieldWindow;
constexpr unsigned kTextWindows = kMainWindow | kLinesWindows | kFieldWindow;

// A stroke may have several rows as long as their window masks don't overlap; otherwise the
// earlier row hides the later. Escape has two: it closes some windows, while in the picker it
// gives kNothing, a command all the same, so the picker counts the key as handled and doesn't pass
// it to the list.
constexpr std::array<KeyBinding, 21> kTable = {{
    {{Key::kEnter}, Command::kRun, kInNameBox | kInChart | kInPicker | kFieldWindow, "Enter"},
    {{Key::kEscape}, Command::kClose, kInNameBox | kLinesWindows | kFieldWindow, "Escape"},
    {{Key::kEscape}, Command::kNothing, kInPicker, "Escape"},
    {{Key::kUp}, Command::kUp, kInNameBox | kInChart | kInPicker | kFieldWindow, "Up"},
    {{Key::kDown}, Command::kDown, kInNameBox | kInChart | kInPicker | kFieldWindow, "Down"},
    {{Key::kTab}, Command::kSwitch, kFieldWindow, "Tab"},
    {{Key::kDelete}, Command::kRemove, kInField, "Delete"},
    {{Key::kLeft}, Command::kSortPrevious, kInField, "Left"},
    {{Key::kRight}, Command::kSortNext, kInField, "Right"},
    {{Key::kPageUp}, Command::kNewer, kInChart, "Page Up"},
    {{Key::kPageDown}, Command::kOlder, kInChart, "Page Down"},
    {{FunctionKey(1)}, Command::kLegend, kViewWindows, "F1"},
    {{FunctionKey(2)}, Command::kGraph, kViewWindows, "F2"},
    {{FunctionKey(3)}, Command::kChart, kViewWindows, "F3"},
    {{FunctionKey(4)}, Command::kRecords, kViewWindows, "F4"},
    {{FunctionKey(5)}, Command::kField, kViewWindows, "F5"},
    {{LetterKey('C'), true}, Command::kCopy, kTextWindows, "Ctrl+C"},
    {{LetterKey('S'), true}, Command::kSave, kTextWindows, "Ctrl+S"},
    {{LetterKey('P'), true}, Command::kPrint, kTextWindows, "Ctrl+P"},
    {{LetterKey('V'), true}, Command::kPaste, kFieldWindow, "Ctrl+V"},
    {{LetterKey('O'), true}, Command::kOpen, kFieldWindow, "Ctrl+O"},
}};

}  // namespace

std::vector<Key> KeyboardKeys() {
    std::vector<Key> keys;
    // Walks the enumerators by value, so the named keys must stay consecutive from kEnter to
    // kSpace.
    for (int named = static_cast<int>(Key::kEnter); named <= static_cast<int>(Key::kSpace);
         ++named) {
        keys.push_back(static_cast<Key>(named));
    }
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        keys.push_back(LetterKey(letter));
    }
    for (char digit = '0'; digit <= '9'; ++digit) {
        keys.push_back(DigitKey(digit));
    }
    for (int n = 1; n <= kFunctionKeys; ++n) {
        keys.push_back(FunctionKey(n));
    }
    return keys;
}

// The table has static storage, so the span stays valid for the whole run.
std::span<const KeyBinding> KeyTable() {
    return kTable;
}

std::string_view KeyName(Command command) {
    for (const KeyBinding& binding : kTable) {
        if (binding.command == command) {
            return binding.name;
        }
    }
    // A command without a row has an empty name.
    return {};
}

std::optional<Command> CommandOf(ViewerWindow where, KeyStroke stroke) {
    // The enumerator's value is the bit's position, so a window of value 3 tests mask 8; the kIn
    // constants must follow the same numbering.
    const unsigned window = 1U << static_cast<unsigned>(where);
    for (const KeyBinding& binding : kTable) {
        // Page Up in the field window matches a row's stroke but not its mask, so the search runs
        // on and ends with no command.
        if (binding.stroke == stroke && (binding.windows & window) != 0) {
            return binding.command;
        }
    }
    return std::nullopt;
}

}  // namespace stalvo::viewer

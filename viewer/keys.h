// Which key does what in which window of the viewer: the one table both shells follow. A shell
// turns its toolkit's key into a KeyStroke and asks the window logic (main_form_logic.h); the
// logic looks the stroke up here.
#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "viewer/design.h"

namespace stalvo::viewer {

// A key without a toolkit: letters and digits are their character (letters in upper case),
// the function keys their number, the rest named. The named keys are every other key of the
// keyboard's main block and its arrows, so that a key added to the table below is one a shell
// already hands on as itself.
enum class Key : int {
    kOther = 0,
    kEnter = 0x100,
    kEscape,
    kTab,
    kUp,
    kDown,
    kPageUp,
    kPageDown,
    kBackspace,
    kDelete,
    kLeft,
    kRight,
    kHome,
    kEnd,
    kInsert,
    kSpace,       // the last named key (KeyboardKeys)
    kF1 = 0x200,  // kF1 + n - 1 is Fn
};
inline constexpr int kFunctionKeys = 24;
inline constexpr Key LetterKey(char upper) {
    return static_cast<Key>(upper);
}
inline constexpr Key DigitKey(char digit) {
    return static_cast<Key>(digit);
}
inline constexpr Key FunctionKey(int n) {
    return static_cast<Key>(static_cast<int>(Key::kF1) + n - 1);
}
// Every key a KeyStroke can name but kOther: the named keys, the letters A to Z, the digits and
// the function keys.
std::vector<Key> KeyboardKeys();

// A key as it went down. Shift does not change what a key does.
struct KeyStroke {
    Key key = Key::kOther;
    bool control = false;
    bool alt = false;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// What a key or a typed character comes to: kPass, the control's own handling goes on; kDrop,
// the shell swallows it and nothing happens; kHandled, the logic did what it means and the
// shell swallows it (and the character the key would type).
enum class KeyAnswer { kPass, kDrop, kHandled };

// What a command does depends on the window: in the name box the suggestions and the recent
// lookups, in the chart window its runners and starts (chart_window_logic.h), in the field
// window its list and rows (field_window_logic.h); copy, save and print take the text of the
// window they are pressed in.
enum class Command {
    kRun,           // Enter: look up the chosen suggestion or the typed text; the chart's runner
    kClose,         // Escape: close the suggestions; close the chart or records window
    kUp,            // the suggestion above, or the name looked up before; the runner above
    kDown,          // the suggestion below, or the name looked up after; the runner below
    kLegend,        // F1
    kGraph,         // F2
    kCopy,          // Ctrl+C
    kSave,          // Ctrl+S
    kPrint,         // Ctrl+P
    kChart,         // F3
    kRecords,       // F4
    kNewer,         // Page Up in the chart: a newer start of the block
    kOlder,         // Page Down in the chart: an older start
    kField,         // F5: the field window
    kPaste,         // Ctrl+V in the field: names, one a line
    kOpen,          // Ctrl+O in the field: names read from a text file
    kRemove,        // Delete in the field's table: the chosen row goes
    kSortPrevious,  // Left in the field's table: sorted by the column before
    kSortNext,      // Right in the field's table: sorted by the column after
    kSwitch,        // Tab in the field: between its name box and its table
    kNothing,       // a key the window swallows: Escape in the picker, which only a pick or its
                    // close button ends
};

// The windows a key works in, as a set.
enum WindowSet : unsigned {
    kInNameBox = 1U << static_cast<unsigned>(ViewerWindow::kNameBox),
    kInMain = 1U << static_cast<unsigned>(ViewerWindow::kMain),
    kInLegend = 1U << static_cast<unsigned>(ViewerWindow::kLegend),
    kInGraph = 1U << static_cast<unsigned>(ViewerWindow::kGraph),
    kInChart = 1U << static_cast<unsigned>(ViewerWindow::kChart),
    kInRecords = 1U << static_cast<unsigned>(ViewerWindow::kRecords),
    kInPicker = 1U << static_cast<unsigned>(ViewerWindow::kPicker),
    kInField = 1U << static_cast<unsigned>(ViewerWindow::kField),
    kInFieldBox = 1U << static_cast<unsigned>(ViewerWindow::kFieldBox),
};

struct KeyBinding {
    KeyStroke stroke;
    Command command;
    unsigned windows;       // WindowSet bits; the name box is a control of the main window
    std::string_view name;  // as the legend and README write it
};

std::span<const KeyBinding> KeyTable();

// The name of the key that gives `command`, as the legend writes it.
std::string_view KeyName(Command command);

// The command of `stroke` in `where` (kNameBox: the name box has the keyboard), if any.
std::optional<Command> CommandOf(ViewerWindow where, KeyStroke stroke);

}  // namespace stalvo::viewer

// Which key does what in which window.
#include "viewer/keys.h"

#include <gtest/gtest.h>

namespace stalvo::viewer {
namespace {

// One row of the table below: a stroke pressed in one window, and the command the lookup must give
// for it there.
struct KeyCase {
    ViewerWindow where;
    KeyStroke stroke;
    // Empty means that the key is not bound in that window. This differs from Command::kNothing,
    // which is itself an answer: Escape in the picker must give kNothing, while Page Down there
    // must give no command.
    std::optional<Command> command;
};

// Checks the key table from two sides. The rows ask CommandOf about chosen strokes, including ones
// that must find nothing, and the loops after them go through the whole table, so a binding
// without a row here is still checked for a name and for clashes.
TEST(KeyTableTest, EachKeyWorksInItsWindowsOnly) {
    const KeyStroke enter{Key::kEnter};
    const KeyStroke f1{FunctionKey(1)};
    const KeyStroke f2{FunctionKey(2)};
    // The second value is Ctrl and the third is Alt; left out, both are off. A stroke must match
    // in its modifiers too: Ctrl+C copies in the main window, but C alone or Ctrl+Alt+C gives no
    // command.
    const KeyStroke copy{LetterKey('C'), true};
    const KeyCase cases[] = {
        {ViewerWindow::kNameBox, enter, Command::kRun},
        {ViewerWindow::kMain, enter, std::nullopt},  // Enter on the pane does nothing
        {ViewerWindow::kNameBox, {Key::kEscape}, Command::kClose},
        {ViewerWindow::kNameBox, {Key::kUp}, Command::kUp},
        {ViewerWindow::kNameBox, {Key::kDown}, Command::kDown},
        {ViewerWindow::kLegend, {Key::kDown}, std::nullopt},
        {ViewerWindow::kNameBox, f1, Command::kLegend},
        {ViewerWindow::kMain, f1, Command::kLegend},
        {ViewerWindow::kLegend, f1, Command::kLegend},
        {ViewerWindow::kGraph, f1, Command::kLegend},
        {ViewerWindow::kGraph, f2, Command::kGraph},
        {ViewerWindow::kOther, f1, std::nullopt},  // the picker and the index windows
        {ViewerWindow::kNameBox, copy, Command::kCopy},
        {ViewerWindow::kMain, copy, Command::kCopy},
        {ViewerWindow::kLegend, copy, std::nullopt},  // the legend copies its own text
        {ViewerWindow::kMain, {LetterKey('S'), true}, Command::kSave},
        {ViewerWindow::kMain, {LetterKey('P'), true}, Command::kPrint},
        {ViewerWindow::kGraph, {LetterKey('P'), true}, std::nullopt},
        {ViewerWindow::kNameBox, {LetterKey('C')}, std::nullopt},            // a letter typed
        {ViewerWindow::kMain, {FunctionKey(1), false, true}, std::nullopt},  // Alt+F1
        {ViewerWindow::kMain, {LetterKey('C'), true, true}, std::nullopt},   // Ctrl+Alt+C
        {ViewerWindow::kMain, {FunctionKey(3)}, Command::kChart},
        {ViewerWindow::kGraph, {FunctionKey(4)}, Command::kRecords},
        {ViewerWindow::kMain, {FunctionKey(5)}, Command::kField},
        {ViewerWindow::kChart, {FunctionKey(5)}, Command::kField},
        {ViewerWindow::kMain, {FunctionKey(6)}, std::nullopt},
        {ViewerWindow::kFieldBox, {LetterKey('V'), true}, Command::kPaste},
        {ViewerWindow::kNameBox, {LetterKey('V'), true}, std::nullopt},  // the box pastes
        {ViewerWindow::kField, {Key::kDelete}, Command::kRemove},
        {ViewerWindow::kFieldBox, {Key::kDelete}, std::nullopt},  // the box deletes
        {ViewerWindow::kFieldBox, {Key::kLeft}, std::nullopt},
        {ViewerWindow::kField, {Key::kRight}, Command::kSortNext},
        // The chart's runners and starts; the records have none of those keys.
        {ViewerWindow::kChart, enter, Command::kRun},
        {ViewerWindow::kRecords, enter, std::nullopt},
        {ViewerWindow::kChart, {Key::kDown}, Command::kDown},
        {ViewerWindow::kChart, {Key::kPageUp}, Command::kNewer},
        {ViewerWindow::kChart, {Key::kPageDown}, Command::kOlder},
        {ViewerWindow::kRecords, {Key::kPageDown}, std::nullopt},
        {ViewerWindow::kNameBox, {Key::kPageUp}, std::nullopt},
        {ViewerWindow::kChart, {Key::kEscape}, Command::kClose},
        {ViewerWindow::kRecords, {Key::kEscape}, Command::kClose},
        {ViewerWindow::kLegend, {Key::kEscape}, std::nullopt},
        {ViewerWindow::kChart, copy, Command::kCopy},
        {ViewerWindow::kRecords, {LetterKey('P'), true}, Command::kPrint},
        {ViewerWindow::kChart, f1, Command::kLegend},
        // The picker: Enter picks, the arrows move, Escape is swallowed; no other window key.
        {ViewerWindow::kPicker, enter, Command::kRun},
        {ViewerWindow::kPicker, {Key::kUp}, Command::kUp},
        {ViewerWindow::kPicker, {Key::kDown}, Command::kDown},
        {ViewerWindow::kPicker, {Key::kEscape}, Command::kNothing},
        {ViewerWindow::kPicker, {Key::kPageDown}, std::nullopt},
        {ViewerWindow::kPicker, f1, std::nullopt},
        {ViewerWindow::kPicker, copy, std::nullopt},
    };
    for (const KeyCase& c : cases) {
        // A mismatch does not stop the loop, so one run reports every wrong row. The window and
        // key are printed as their enum numbers, which identify the failing row.
        EXPECT_EQ(CommandOf(c.where, c.stroke), c.command)
            << static_cast<int>(c.where) << " " << static_cast<int>(c.stroke.key);
    }
    // One binding per stroke and window, each named for the legend.
    for (const KeyBinding& a : KeyTable()) {
        EXPECT_FALSE(a.name.empty());
        for (const KeyBinding& b : KeyTable()) {
            // The addresses keep a binding from being compared with itself, which works only while
            // KeyTable() gives the same stored elements at each call. Each pair is met twice, once
            // in either order, so a clash is reported under both names.
            if (&a != &b && a.stroke == b.stroke) {
                // The windows are bits in a mask, so the same stroke may have several bindings as
                // long as no bit is shared. Masks 011 and 100 give 0 and pass; 011 and 110 give
                // 010, a window where one stroke would have two bindings.
                EXPECT_EQ(a.windows & b.windows, 0u) << a.name;
            }
        }
    }
}

}  // namespace
}  // namespace stalvo::viewer

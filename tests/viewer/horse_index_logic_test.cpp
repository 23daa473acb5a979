// The picker's list logic on a recording list: its first lines, the slide at the edge lines,
// what closes it, and where it shows.
#include "viewer/horse_index_logic.h"

#include <gtest/gtest.h>

#include "recording_views.h"

namespace stalvo::viewer::testing {
namespace {

NeighbourData Neighbours() {
    NeighbourData data;
    for (int p = -15; p <= 15; ++p) {
        data.NeighbourNames.at(static_cast<std::size_t>(p + 15)) = "NAME " + std::to_string(p);
    }
    data.PickerOffset = 0;
    return data;
}

// FormCreate alone fills the list, with no names given: line j stands for distance j - 7, so the
// middle line, 7, is both the zero line and the one selected.
TEST(HorseIndexLogic, LinesBeforeTheFirstFilling) {
    RecordingHorseIndexView view;
    HorseIndexLogic logic(view);
    logic.FormCreate();
    EXPECT_EQ(view.lines.front(), "-7");
    EXPECT_EQ(view.lines[6], "-1");
    EXPECT_EQ(view.lines[7], "=0      +-------+-------<><><><>");
    EXPECT_EQ(view.lines[8], "+1");
    EXPECT_EQ(view.lines.back(), "+7");
    EXPECT_EQ(view.selected, 7);
}

TEST(HorseIndexLogic, ArrowsSlideTheViewAtTheEdgeLines) {
    struct Case {
        const char* name;
        KeyStroke key;
        int presses;
        int line;    // selected afterwards
        int offset;  // PickerOffset afterwards
    };
    const Case cases[] = {
        {"down 7 reaches the bottom line", KeyStroke{Key::kDown}, 7, 14, 0},
        {"down 8 slides one name", KeyStroke{Key::kDown}, 8, 14, 1},
        {"down 15 reaches +15", KeyStroke{Key::kDown}, 15, 14, 8},
        {"down 20 stops at +15", KeyStroke{Key::kDown}, 20, 14, 8},
        {"up 8 slides one name", KeyStroke{Key::kUp}, 8, 0, -1},
        {"up 20 stops at -15", KeyStroke{Key::kUp}, 20, 0, -8},
        {"other keys never slide", KeyStroke{Key::kPageDown}, 20, 7, 0},
    };
    for (const Case& c : cases) {
        RecordingHorseIndexView view;
        HorseIndexLogic logic(view);
        logic.FormCreate();
        NeighbourData data = Neighbours();
        std::string picked;
        // The callback plays the user while Pick is showing the list, so all the presses must
        // happen in it. Its Enter is what closes the list and settles the name Pick returns.
        view.whenShown = [&] {
            EXPECT_EQ(view.selected, 7) << c.name;
            EXPECT_EQ(view.lines[7], "NAME 0") << c.name;
            for (int i = 0; i < c.presses; ++i) {
                view.Press(logic, c.key);
            }
            view.Press(logic, {Key::kEnter}, '\r');
            EXPECT_FALSE(view.open) << c.name;
        };
        picked = logic.Pick(data);
        EXPECT_EQ(view.selected, c.line) << c.name;
        EXPECT_EQ(data.PickerOffset, c.offset) << c.name;
        // The whole visible window is checked, not just the chosen line: at offset 8 it must run
        // from "NAME 1" to "NAME 15".
        for (int j = 0; j < kPickerLines; ++j) {
            EXPECT_EQ(view.lines[static_cast<std::size_t>(j)],
                      "NAME " + std::to_string(c.offset + j - 7))
                << c.name;
        }
        EXPECT_EQ(picked, "NAME " + std::to_string(c.offset + c.line - 7)) << c.name;
        // The 31 names stay as they were filled.
        EXPECT_EQ(data.NeighbourNames, Neighbours().NeighbourNames) << c.name;
    }
}

TEST(HorseIndexLogic, EnterAndAnyMousePressCloseOtherKeysDoNot) {
    RecordingHorseIndexView view;
    HorseIndexLogic logic(view);
    NeighbourData data = Neighbours();
    const MouseButton buttons[] = {MouseButton::kLeft, MouseButton::kRight, MouseButton::kMiddle};
    for (const MouseButton button : buttons) {
        // Set again on every pass, so that each button is tried on a list that was just opened and
        // is still open after a letter and Escape.
        view.whenShown = [&] {
            view.Press(logic, {LetterKey('A')}, 'a');
            view.Press(logic, {Key::kEscape}, '\x1B');
            EXPECT_TRUE(view.open);
            view.selected = 3;  // as a left press on line 3 selects it
            logic.HorseListMouseDown(button);
            EXPECT_FALSE(view.open);
        };
        EXPECT_EQ(logic.Pick(data), "NAME -4");
    }
}

// Letters typed select the first line that begins with them; one that no line goes on with
// starts again from itself; an arrow starts them again; nothing else moves or closes.
TEST(HorseIndexLogic, LettersTypedSelectTheFirstLineBeginningWithThem) {
    NeighbourData data;
    const char* names[kPickerLines] = {"ABLE", "ACE",  "ACORN", "BAY",       "BAYOU",
                                       "BEAU", "CALM", "CAT",   "CAT'S EYE", "DART",
                                       "DAWN", "EBB",  "FAY",   "FEZ",       "FIG"};
    // Slot j + 8 is what line j shows at offset 0, so names[j] lands exactly on line j and the
    // expected lines below can be read straight off the array.
    for (int j = 0; j < kPickerLines; ++j) {
        data.NeighbourNames.at(static_cast<std::size_t>(j + 8)) = names[j];
    }
    struct Case {
        const char* name;
        std::string typed;  // '<' is an Up arrow between the characters
        int line;
    };
    const Case cases[] = {
        {"one letter", "b", 3},
        {"letters go on", "bayo", 4},
        {"upper or lower case", "BeA", 5},
        {"a letter no line goes on with starts again", "bayf", 12},
        {"letters after that go on from it", "bayfe", 13},
        {"other characters of a name", "cat'", 8},
        {"a letter no line begins with keeps the line", "z", 7},
        {"the next letter starts again", "zd", 9},
        {"an arrow starts the letters again", "ac<c", 6},
    };
    for (const Case& c : cases) {
        RecordingHorseIndexView view;
        HorseIndexLogic logic(view);
        view.whenShown = [&] {
            for (const char typed : c.typed) {
                if (typed == '<') {
                    view.Press(logic, {Key::kUp});
                } else {
                    // The key code of a letter is made from its capital, while the character is
                    // passed on as typed, so "BeA" tests that case is ignored. An apostrophe has
                    // no letter key and goes as kOther.
                    const char upper = typed >= 'a' && typed <= 'z' ? typed - 'a' + 'A' : typed;
                    view.Press(logic,
                               {upper >= 'A' && upper <= 'Z' ? LetterKey(upper) : Key::kOther},
                               typed);
                }
            }
            EXPECT_TRUE(view.open) << c.name;
            EXPECT_EQ(view.selected, c.line) << c.name;
        };
        logic.Pick(data);
        // Typing moves only the selection; the names on view do not slide.
        EXPECT_EQ(data.PickerOffset, 0) << c.name;
    }
}

TEST(HorseIndexLogic, CentredTheFirstTimeThenWhereItWas) {
    RecordingHorseIndexView view;
    HorseIndexLogic logic(view);
    NeighbourData data = Neighbours();
    view.whenShown = [&] {
        EXPECT_EQ(view.position, CentredIn(view.size, kTestScreen.workArea));
        EXPECT_TRUE(view.listFocused);
        view.position = {40, 50};  // the user moves it
    };
    logic.Pick(data);
    // Wiping the view's position means the second showing can pass only if the logic itself
    // remembered where the window was left.
    view.position = {0, 0};
    view.whenShown = [&] { EXPECT_EQ(view.position, (Point{40, 50})); };
    logic.ShowUnfilled(data);
    // Guards the checks inside the callbacks, which would be skipped without a failure if a
    // showing never took place.
    EXPECT_EQ(view.showings, 2);
}

}  // namespace
}  // namespace stalvo::viewer::testing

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
        ListKey key;
        int presses;
        int line;    // selected afterwards
        int offset;  // PickerOffset afterwards
    };
    const Case cases[] = {
        {"down 7 reaches the bottom line", ListKey::kDown, 7, 14, 0},
        {"down 8 slides one name", ListKey::kDown, 8, 14, 1},
        {"down 15 reaches +15", ListKey::kDown, 15, 14, 8},
        {"down 20 stops at +15", ListKey::kDown, 20, 14, 8},
        {"up 8 slides one name", ListKey::kUp, 8, 0, -1},
        {"up 20 stops at -15", ListKey::kUp, 20, 0, -8},
        {"other keys never slide", ListKey::kOther, 20, 7, 0},
    };
    for (const Case& c : cases) {
        RecordingHorseIndexView view;
        HorseIndexLogic logic(view);
        logic.FormCreate();
        NeighbourData data = Neighbours();
        std::string picked;
        view.whenShown = [&] {
            EXPECT_EQ(view.selected, 7) << c.name;
            EXPECT_EQ(view.lines[7], "NAME 0") << c.name;
            for (int i = 0; i < c.presses; ++i) {
                view.Press(logic, c.key);
            }
            logic.HorseListKeyPress('\r');
            EXPECT_FALSE(view.open) << c.name;
        };
        picked = logic.Pick(data);
        EXPECT_EQ(view.selected, c.line) << c.name;
        EXPECT_EQ(data.PickerOffset, c.offset) << c.name;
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
        view.whenShown = [&] {
            logic.HorseListKeyPress('a');
            logic.HorseListKeyPress('\x1B');  // Escape
            EXPECT_TRUE(view.open);
            view.selected = 3;  // as a left press on line 3 selects it
            logic.HorseListMouseDown(button);
            EXPECT_FALSE(view.open);
        };
        EXPECT_EQ(logic.Pick(data), "NAME -4");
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
    view.position = {0, 0};
    view.whenShown = [&] { EXPECT_EQ(view.position, (Point{40, 50})); };
    logic.ShowUnfilled(data);
    EXPECT_EQ(view.showings, 2);
}

}  // namespace
}  // namespace stalvo::viewer::testing

// The calls the viewer's window logic makes on its windows, with no toolkit in sight. Each
// shell (viewer/qt, viewer/win32) implements these interfaces over its own windows and turns
// its own events into calls of the logic (main_form_logic.h, horse_index_logic.h,
// secondary_windows_logic.h); the tests implement them with recording views.
//
// Conventions of every interface here:
// - Texts are 8-bit byte strings: names in Windows-1252 / Latin-1, report text in code page
//   437 (the pane is given cells, see text_grid.h). A shell decodes them for display only.
// - Positions and sizes are pixels of the screen (96 dots per inch as designed); a window's
//   position is the top-left corner of its outer frame.
// - ShowModal() returns when the window has closed; every modal window and every message box
//   is owned by the main window, so it stays above it.
// - Nothing here throws, except where a call is said to run logic that may.
#pragma once

#include <cstdint>
#include <string>

#include "common/error_message.h"

namespace stalvo::viewer {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The Windows desktop colour the windows were drawn for (no toolkit has a role for it).
inline constexpr Rgb kDesktopColour{0, 78, 152};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kAqua{0, 255, 255};
inline constexpr Rgb kMoneyGreen{192, 220, 192};
inline constexpr Rgb kPickerGrey{128, 128, 128};
inline constexpr Rgb kYellow{255, 255, 0};
inline constexpr Rgb kGreyText{109, 109, 109};
inline constexpr Rgb kButtonFace{240, 240, 240};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Where a window of `size` sits centred in `area`.
inline Point CentredIn(Size size, Rect area) {
    return {area.left + (area.width - size.width) / 2, area.top + (area.height - size.height) / 2};
}

// What the primary screen is now: its bounds, its work area (for centring), its size in
// device pixels and the dots per inch read when the program started.
struct ScreenInfo {
    Rect bounds;  // the whole screen
    Rect workArea;
    Size pixels;
    int dpi = 96;
};

// What every window of the viewer can be asked.
class WindowView {
  public:
    virtual ~WindowView() = default;
    virtual Point Position() const = 0;
    virtual Size OuterSize() const = 0;
    virtual void MoveTo(Point where) = 0;
    virtual ScreenInfo Screen() const = 0;
    // Shows the window modally (the main window waits) and returns once it has closed.
    virtual void ShowModal() = 0;
    // Closes a window that is shown modally; ShowModal() then returns.
    virtual void Close() = 0;
};

}  // namespace stalvo::viewer

/*
 * Builds the index, pixels and splash windows at their designed place. Design sizes are mostly
 * client sizes, so the frame is added before a window is created. Where a window has a logic
 * object, its constructor makes the window, then the controls, and calls FormCreate last, so that
 * the logic meets a finished window.
 */
#include "viewer/win32/secondary_windows.h"

namespace stalvo::viewer {

namespace {

// Used both to create a window and to work out its frame; two different styles would give a wrong
// client size. Without WS_VISIBLE the window waits for ShowModal.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

win32::WindowPlace DesignedPlace(Size client, DWORD style) {
    const SIZE outer = win32::OuterSizeFor(client.width, client.height, style);
    return {kDesignedPlace.x, kDesignedPlace.y, outer.cx, outer.cy};
}

// The Win32 calls need a terminating null, which a string_view does not promise.
std::string Text(std::string_view text) {
    return std::string(text);
}

}  // namespace

IndexWindow::IndexWindow(HWND owner, const IndexWindowDesign& design,
                         IndexWindowLogic::Placement placement)
    : logic_(*this, placement), font_(FontOf(design.font)) {
    // A window designed by its outer size keeps it: the client is what the frame leaves.
    Size client = design.client;
    // An empty outer size means the design gives the client size. Otherwise the bare frame is
    // taken off here and DesignedPlace adds it again: 500 by 400 with a frame of 6 by 28 gives a
    // client of 494 by 372, and 500 by 400 outside.
    if (design.outer != Size{}) {
        const SIZE frame = win32::OuterSizeFor(0, 0, kModalStyle);
        client = {design.outer.width - frame.cx, design.outer.height - frame.cy};
    }
    Create(Text("T" + Text(design.id)).c_str(), kModalStyle, 0, DesignedPlace(client, kModalStyle),
           owner);
    ::SetWindowTextA(handle(), Text(design.title).c_str());
    for (const LabelDesign& list : design.lists) {
        const Rect& place = list.place;
        // As designed, not trimmed to whole lines: the line height comes before the size.
        const HWND control = ::CreateWindowExA(
            WS_EX_CLIENTEDGE, "LISTBOX", "",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
            handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
        // The font goes first, since setting it makes a list box work out its row height again and
        // would undo LB_SETITEMHEIGHT. The list does not own the font, so font_ has to outlast its
        // use.
        SetFont(control, font_.get());
        ::SendMessageA(control, LB_SETITEMHEIGHT, 0, design.itemHeight);
        ::SetWindowPos(control, nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    logic_.FormCreate();
}

std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(HWND owner) {
    return std::make_unique<IndexWindow>(owner, TrainerDesign(StartDpi()),
                                         IndexWindowLogic::Placement::kCentred);
}

std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(HWND owner) {
    return std::make_unique<IndexWindow>(owner, JockeyDesign(StartDpi()),
                                         IndexWindowLogic::Placement::kAsDesigned);
}

TPixelDump::TPixelDump(HWND owner) : logic_(*this) {
    const PixelsDesign design = PixelsDesignAt(StartDpi());
    Create("TPixelDump", kModalStyle, 0, DesignedPlace(design.client, kModalStyle), owner);
    ::SetWindowTextA(handle(), Text(design.title).c_str());
    // The design's label order matters: the first is the pixels line, the second the dpi line.
    pixels_ = std::make_unique<ClickLabel>(handle(), design.labels[0].place, design.font,
                                           design.colours, Text(design.labels[0].caption));
    dpi_ = std::make_unique<ClickLabel>(handle(), design.labels[1].place, design.font,
                                        design.colours, Text(design.labels[1].caption));
    // Comes after both labels are made, because SetTexts, which the logic can reach through its
    // view, dereferences them.
    logic_.FormCreate();
}

void TPixelDump::SetTexts(const std::string& pixels, const std::string& dpi) {
    pixels_->SetCaption(pixels);
    dpi_->SetCaption(dpi);
}

TSplash::TSplash() {
    // No system menu, so the splash has no close button.
    constexpr DWORD kSplashStyle = WS_OVERLAPPED | WS_CAPTION;
    Create("TSplash", kSplashStyle, 0,
           DesignedPlace(SplashDesignAt(StartDpi()).client, kSplashStyle));
}

// UpdateWindow paints at once; during the start no message loop is running yet that would deliver
// the WM_PAINT.
void TSplash::ShowNow(const std::string& title) {
    ::SetWindowTextA(handle(), title.c_str());
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::UpdateWindow(handle());
}

void TSplash::Hide() {
    ::ShowWindow(handle(), SW_HIDE);
}

}  // namespace stalvo::viewer

/*
 * Builds the modal index and pixels windows and the splash from design records chosen by dpi, and
 * lays the modal ones out again when the dpi changes. Each modal window makes its frame and its
 * child controls first and only then calls its logic's FormCreate, so the logic finds the controls
 * in place. The splash has no such logic here: it is created hidden, then shown and hidden by its
 * caller.
 */
#include "viewer/win32/secondary_windows.h"

namespace stalvo::viewer {

namespace {

// Also passed to OuterSizeFor, which must get the style the window is created with or the client
// area would miss its designed size.
constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The design gives the client area, while creation wants the outer frame, so the caption and
// borders for this style are added here.
win32::WindowPlace DesignedPlace(Size client, DWORD style) {
    const SIZE outer = win32::OuterSizeFor(client.width, client.height, style);
    return {kDesignedPlace.x, kDesignedPlace.y, outer.cx, outer.cy};
}

// A string_view need not end in a null; the copy gives the A functions a terminated string.
std::string Text(std::string_view text) {
    return std::string(text);
}

}  // namespace

// The frame and the lists are created with no size, and Rescale then gives them their places, so
// first layout and dpi change share one path.
IndexWindow::IndexWindow(HWND owner, DesignAt designAt, IndexWindowLogic::Placement placement)
    : designAt_(designAt), logic_(*this, placement) {
    const IndexWindowDesign design = designAt_(dpi());
    Create(Text("T" + Text(design.id)).c_str(), kModalStyle, 0,
           {kDesignedPlace.x, kDesignedPlace.y, 0, 0}, owner);
    ::SetWindowTextA(handle(), Text(design.title).c_str());
    for (std::size_t i = 0; i < design.lists.size(); ++i) {
        lists_.push_back(::CreateWindowExA(
            WS_EX_CLIENTEDGE, "LISTBOX", "",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
            handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr));
    }
    Rescale(dpi());
    logic_.FormCreate();
}

// Keeps the window's position and changes its size only. The lists hold just a font handle, so
// each must be sent the new one whenever font_ is replaced.
void IndexWindow::Rescale(int dpi) {
    SetDpi(dpi);
    const IndexWindowDesign design = designAt_(dpi);
    font_ = FontOf(design.font);
    const SIZE outer = win32::OuterSizeFor(design.client.width, design.client.height, kModalStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The lists were made once, from the design at the first dpi. Bounding by both counts means
    // that two lists and three designed places would fill the first two places and leave the third
    // unused.
    for (std::size_t i = 0; i < lists_.size() && i < design.lists.size(); ++i) {
        const Rect& place = design.lists[i].place;
        // As designed, not trimmed to whole lines: the line height comes before the size.
        SetFont(lists_[i], font_.get());
        ::SendMessageA(lists_[i], LB_SETITEMHEIGHT, 0, design.itemHeight);
        ::SetWindowPos(lists_[i], nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(HWND owner) {
    return std::make_unique<IndexWindow>(owner, &TrainerDesign,
                                         IndexWindowLogic::Placement::kCentred);
}

std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(HWND owner) {
    return std::make_unique<IndexWindow>(owner, &JockeyDesign,
                                         IndexWindowLogic::Placement::kAsDesigned);
}

// The labels are null until made here, and SetTexts uses them unchecked, so both must exist before
// FormCreate runs. Label 0 is the pixels text and label 1 the dpi text, as in Rescale.
TPixelDump::TPixelDump(HWND owner) : logic_(*this) {
    const PixelsDesign design = PixelsDesignAt(StartDpi());
    Create("TPixelDump", kModalStyle, 0, DesignedPlace(design.client, kModalStyle), owner);
    ::SetWindowTextA(handle(), Text(design.title).c_str());
    pixels_ = std::make_unique<ClickLabel>(handle(), design.labels[0].place, design.font,
                                           design.colours, Text(design.labels[0].caption));
    dpi_ = std::make_unique<ClickLabel>(handle(), design.labels[1].place, design.font,
                                        design.colours, Text(design.labels[1].caption));
    logic_.FormCreate();
}

// Only place and font are passed on, not the design's captions.
void TPixelDump::Rescale(int dpi) {
    SetDpi(dpi);
    const PixelsDesign design = PixelsDesignAt(dpi);
    const SIZE outer = win32::OuterSizeFor(design.client.width, design.client.height, kModalStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    pixels_->Layout(design.labels[0].place, design.font);
    dpi_->Layout(design.labels[1].place, design.font);
}

void TPixelDump::SetTexts(const std::string& pixels, const std::string& dpi) {
    pixels_->SetCaption(pixels);
    dpi_->SetCaption(dpi);
}

TSplash::TSplash() {
    // Without WS_SYSMENU the caption has no close button.
    constexpr DWORD kSplashStyle = WS_OVERLAPPED | WS_CAPTION;
    Create("TSplash", kSplashStyle, 0,
           DesignedPlace(SplashDesignAt(StartDpi()).client, kSplashStyle));
}

// UpdateWindow paints at once, so the splash is drawn even if the caller does not reach a message
// loop for a while.
void TSplash::ShowNow(const std::string& title) {
    ::SetWindowTextA(handle(), title.c_str());
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::UpdateWindow(handle());
}

void TSplash::Hide() {
    ::ShowWindow(handle(), SW_HIDE);
}

}  // namespace stalvo::viewer

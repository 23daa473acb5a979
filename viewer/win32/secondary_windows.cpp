#include "viewer/win32/secondary_windows.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kModalStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr LabelStyle kPixelsLabelStyle{kGreyText, kYellow, Face::kLucidaConsole, kPixelsFontHeight,
                                       false};

win32::WindowPlace DesignedPlace(Size client, DWORD style) {
    const SIZE outer = win32::OuterSizeFor(client.width, client.height, style);
    return {kDesignedPlace.x, kDesignedPlace.y, outer.cx, outer.cy};
}

}  // namespace

IndexWindow::IndexWindow(HWND owner, const Design& design) : logic_(*this, design.placement) {
    Create(design.className, kModalStyle, 0, DesignedPlace(design.clientSize, kModalStyle), owner);
    ::SetWindowTextA(handle(), design.title);
    const auto font = reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT));
    for (const Rect& place : design.lists) {
        // As designed, not trimmed to whole lines: the line height comes before the size.
        const HWND list = ::CreateWindowExA(
            WS_EX_CLIENTEDGE, "LISTBOX", "",
            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 0, 0, 0, 0,
            handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(list, WM_SETFONT, font, FALSE);
        ::SendMessageA(list, LB_SETITEMHEIGHT, 0, kIndexItemHeight);
        ::SetWindowPos(list, nullptr, place.left, place.top, place.width, place.height,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    logic_.FormCreate();
}

std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(HWND owner) {
    return std::make_unique<IndexWindow>(
        owner, IndexWindow::Design{"TNoSuchTRAINER",
                                   kTrainerTitle,
                                   kTrainerClientSize,
                                   {{0, 0, 400, 600}, {400, 0, 400, 600}},
                                   IndexWindowLogic::Placement::kCentred});
}

std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(HWND owner) {
    // Designed by its outer size: the client is what the frame leaves of it.
    const SIZE frame = win32::OuterSizeFor(0, 0, kModalStyle);
    return std::make_unique<IndexWindow>(
        owner,
        IndexWindow::Design{"TNoSuchJOCKEY",
                            kJockeyTitle,
                            {kJockeyOuterSize.width - frame.cx, kJockeyOuterSize.height - frame.cy},
                            {{248, 224, 121, 97}, {672, 248, 121, 97}},
                            IndexWindowLogic::Placement::kAsDesigned});
}

TPixelDump::TPixelDump(HWND owner) : logic_(*this) {
    Create("TPixelDump", kModalStyle, 0, DesignedPlace(kPixelsClientSize, kModalStyle), owner);
    ::SetWindowTextA(handle(), kPixelsTitle);
    pixels_ = std::make_unique<ClickLabel>(handle(), Rect{0, 0, 600, 100}, kPixelsLabelStyle,
                                           kPixelsDesignText);
    dpi_ = std::make_unique<ClickLabel>(handle(), Rect{0, 100, 600, 100}, kPixelsLabelStyle,
                                        kDpiDesignText);
    logic_.FormCreate();
}

TSplash::TSplash() {
    constexpr DWORD kSplashStyle = WS_OVERLAPPED | WS_CAPTION;
    Create("TSplash", kSplashStyle, 0, DesignedPlace(kSplashClientSize, kSplashStyle));
}

void TSplash::SetTitle(const std::string& title) {
    ::SetWindowTextA(handle(), title.c_str());
}

void TSplash::ShowNow() {
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    ::UpdateWindow(handle());
}

void TSplash::Hide() {
    ::ShowWindow(handle(), SW_HIDE);
}

}  // namespace stalvo::viewer

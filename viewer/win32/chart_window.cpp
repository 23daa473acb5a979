/*
 * Shows text lines in a tool window filled by one list box. The constructor measures the font,
 * sizes the frame for the wanted number of lines, creates the list and fits it to the client area;
 * Handle keeps it fitted on later resizing. ShowLines replaces the whole content on each call.
 * Closing only hides the window, so its handles stay good for the next ShowLines.
 */
#include "viewer/win32/chart_window.h"

#include "report/cp437.h"
#include "viewer/design.h"
#include "viewer/win32/display_text.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr int kTextHeight = 16;
constexpr int kColumns = 84;  // the lines' 80 and room for the frame

}  // namespace

LinesWindow::LinesWindow(HWND owner, const char* className, const char* title, int lines)
    : font_(FontOf({Face::kConsolas, kTextHeight, false})),
      background_(::CreateSolidBrush(Colour(kDesktopColour))) {
    // No window exists yet, so the font is measured on the screen's device context.
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(screen, font_.get());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen, &metrics);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    // A font 16 high gives rows of 18, so 24 lines ask for a client height of 18 * 24 + 8 = 440.
    const int lineHeight = metrics.tmHeight + 2;
    const SIZE outer =
        win32::OuterSizeFor(metrics.tmAveCharWidth * kColumns, lineHeight * lines + 8, kToolStyle);
    Create(className, kToolStyle, 0, {60, 60, outer.cx, outer.cy}, owner);
    ::SetWindowTextA(handle(), title);
    list_ = ::CreateWindowExW(
        0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
        0, 0, 0, 0, handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, lineHeight);
    RECT client{};
    ::GetClientRect(handle(), &client);
    ::MoveWindow(list_, 0, 0, client.right, client.bottom, FALSE);
}

// Drawing is off while the list is refilled, so the rows do not flicker as they change. A window
// already visible leaves the keyboard where it is unless `activate` is set.
void LinesWindow::ShowLines(const std::vector<std::string>& lines, int selected, bool activate) {
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) {
        const std::wstring text = WideText(Cp437ToUtf8(line), false);
        ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
    if (!shown() || activate) {
        ::ShowWindow(handle(), SW_SHOWNORMAL);
        ::SetForegroundWindow(handle());
        ::SetFocus(list_);
    }
}

void LinesWindow::Hide() {
    ::ShowWindow(handle(), SW_HIDE);
}

bool LinesWindow::shown() const {
    return ::IsWindowVisible(handle()) != FALSE;
}

LRESULT LinesWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // A size message can arrive during Create, before there is a list.
            if (list_ != nullptr) {
                ::MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            ::SetFocus(list_);
            return 0;
        case WM_CTLCOLORLISTBOX:
            ::SetTextColor(reinterpret_cast<HDC>(wParam), Colour(kAqua));
            ::SetBkColor(reinterpret_cast<HDC>(wParam), Colour(kDesktopColour));
            // The list paints with this brush after the call returns, so the window keeps owning
            // it.
            return reinterpret_cast<LRESULT>(background_.get());
        case WM_CLOSE:
            // Hidden before the handler runs, which therefore finds shown() false; a direct Hide()
            // does not call the handler.
            Hide();
            if (onClosed_) {
                onClosed_();
            }
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

ChartWindow::ChartWindow(HWND owner)
    : LinesWindow(owner, "TRaceChart", "Stalvo32: race chart", 24) {}

}  // namespace stalvo::viewer

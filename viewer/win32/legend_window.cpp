#include "viewer/win32/legend_window.h"

#include "viewer/win32/display_text.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

}  // namespace

LegendWindow::LegendWindow(HWND owner)
    : design_(LegendDesignAt(StartDpi())),
      font_(FontOf(design_.font)),
      background_(::CreateSolidBrush(Colour(design_.colours.background))) {
    Create("TLegend", kToolStyle, 0, {0, 0, 0, 0}, owner);
    ::SetWindowTextA(handle(), std::string(design_.title).c_str());
    text_ = ::CreateWindowExW(0, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                                  ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                              0, 0, 0, 0, handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    Rescale(dpi());
}

void LegendWindow::Rescale(int dpi) {
    SetDpi(dpi);
    design_ = LegendDesignAt(dpi);
    font_ = FontOf(design_.font);
    ::SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    // As large as the design makes it for the font it got, the edit control filling it.
    const Size client = LegendClient(design_, CharacterSize(font_.get()));
    const SIZE outer = win32::OuterSizeFor(client.width, client.height, kToolStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The edit control starts a new line at "\r\n", not at "\n" alone, so the line ends are converted.
void LegendWindow::SetText(const std::string& utf8) {
    ::SetWindowTextW(text_, WideText(utf8, true).c_str());
}

LRESULT LegendWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (text_ != nullptr) {
                ::MoveWindow(text_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            }
            return 0;
        case WM_CTLCOLORSTATIC:  // a read-only edit control asks here
            return ControlColours(reinterpret_cast<HDC>(wParam), design_.colours,
                                  background_.get());
        case WM_DPICHANGED: {
            // Where the system suggests, as large as its lines are in the font it got now: the
            // font's width does not scale as the suggested frame does.
            const RECT& suggested = *reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(handle(), nullptr, suggested.left, suggested.top, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            Rescale(DpiOf(wParam));
            return 0;
        }
        case WM_CLOSE:
            ::ShowWindow(handle(), SW_HIDE);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

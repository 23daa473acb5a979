/*
 * Shows lines of text in a list box that fills a resizable tool window. A mouse press on the list
 * becomes a line number for onLinePress instead of a selection, and SetLines replaces the whole
 * content and marks one line. The design function given to the constructor is kept, because
 * Rescale asks it again at each new dpi. Closing only hides the window, so the same object can be
 * opened again.
 */
#include "viewer/win32/lines_window.h"

#include <commctrl.h>

#include "report/cp437.h"
#include "viewer/win32/display_text.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

// The design's font at the largest size at which its columns fit, measured as got.
HFONT FittingFont(const LinesWindowDesign& design) {
    // Works on a copy in which only the height changes: the design's font is measured first, and
    // the fitting height is worked out from that measure.
    FontDesign font = design.font;
    font.height = LinesFontHeight(design, MeasureOf(font));
    return FontOf(font);
}

}  // namespace

// font_ and background_ are built from design_, so design_ has to stay declared before them in the
// class.
LinesWindow::LinesWindow(HWND owner, DesignAt designAt)
    : designAt_(designAt),
      design_(designAt(dpi())),
      font_(FittingFont(design_)),
      background_(::CreateSolidBrush(Colour(design_.colours.background))) {
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kToolStyle);
    Create(("T" + std::string(design_.id)).c_str(), kToolStyle, 0, {0, 0, outer.cx, outer.cy},
           owner);
    ::SetWindowTextA(handle(), std::string(design_.title).c_str());
    list_ = ::CreateWindowExW(
        0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY,
        0, 0, 0, 0, handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    // The font goes first and the row height second, because a list box resets its line height
    // when it is given a font.
    SetFont(list_, font_.get());
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, design_.rowHeight);
    // Handle ignores WM_SIZE while list_ is null, so the list has missed the size the window was
    // created with and gets it here.
    RECT client{};
    ::GetClientRect(handle(), &client);
    ::MoveWindow(list_, 0, 0, client.right, client.bottom, FALSE);
    ::SetWindowSubclass(list_, ListProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

LRESULT CALLBACK LinesWindow::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            const LRESULT hit = ::SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
            ::SetFocus(window);
            auto* lines = reinterpret_cast<LinesWindow*>(self);
            if (lines->onLinePress) {
                // The low word holds the nearest line even on a miss, which a high word other than
                // 0 reports: 0x00000004 passes 4, while 0x0001000E passes -1.
                lines->onLinePress(HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1);
            }
            // Returning without DefSubclassProc keeps the list box from selecting a line or
            // capturing the mouse.
            return 0;
        }
        case WM_SETCURSOR:
            if (SetPointer(lParam, kPointers.linesLists)) {
                return TRUE;
            }
            break;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(window, ListProcedure, 0);
            break;
        default:
            break;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

void LinesWindow::Rescale(int dpi) {
    SetDpi(dpi);
    design_ = designAt_(dpi);
    font_ = FittingFont(design_);
    ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, design_.rowHeight);
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kToolStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void LinesWindow::Open(Rect frame) {
    OpenAt(frame);
    ::SetFocus(list_);
}

void LinesWindow::SetLines(const std::vector<std::string>& lines, int selected) {
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) {
        // Going through Unicode makes the text independent of the system's code page: byte 0x82
        // shows as é everywhere.
        const std::wstring text = WideText(Cp437ToUtf8(line), false);
        ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void LinesWindow::Close() {
    ::ShowWindow(handle(), SW_HIDE);
}

LRESULT LinesWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // The window can get a size before the constructor has made the list.
            if (list_ != nullptr) {
                ::MoveWindow(list_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            }
            return 0;
        case WM_SETFOCUS:
            ::SetFocus(list_);
            return 0;
        case WM_CTLCOLORLISTBOX:
            return ControlColours(reinterpret_cast<HDC>(wParam), design_.colours,
                                  background_.get());
        case WM_DPICHANGED:
            // Rescale sets a size from the design, and the frame that came with the message is
            // applied after it.
            Rescale(DpiOf(wParam));
            TakeSuggestedFrame(handle(), lParam);
            return 0;
        // The default handling would destroy the window, and the list with it.
        case WM_CLOSE:
            Close();
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

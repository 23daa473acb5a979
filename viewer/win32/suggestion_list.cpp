/*
 * Puts a list box directly under the box it is given and turns clicks on its rows into calls of
 * onPick. The constructor makes it hidden and one row high; ShowNames fills, sizes and reveals it,
 * and Layout fits it again to a changed design. Procedure runs ahead of the list box's own window
 * procedure and holds a raw pointer to this object, which must stay at one address until its
 * destructor unhooks it.
 */
#include "viewer/win32/suggestion_list.h"

#include "common/win32/window.h"

#include <commctrl.h>

#include <algorithm>

namespace stalvo::viewer {

SuggestionList::SuggestionList(HWND form, HWND box, const SuggestionListDesign& design)
    : design_(design),
      font_(FontOf(design.font)),
      background_(::CreateSolidBrush(Colour(design.colours.background))) {
    // GetWindowRect answers in screen coordinates, but a child is placed in its parent's, so both
    // corners are mapped into `form`.
    RECT place{};
    ::GetWindowRect(box, &place);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    list_ = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | LBS_NOINTEGRALHEIGHT,
                              place.left, place.bottom, place.right - place.left, design.rowHeight,
                              form, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    SetFont(list_, font_.get());
    ::SendMessageA(list_, LB_SETITEMHEIGHT, 0, design.rowHeight);
    ::SetWindowSubclass(list_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

void SuggestionList::Layout(HWND box, const SuggestionListDesign& design) {
    design_ = design;
    font_ = FontOf(design.font);
    SetFont(list_, font_.get());
    ::SendMessageA(list_, LB_SETITEMHEIGHT, 0, design.rowHeight);
    const HWND form = ::GetParent(list_);
    RECT place{};
    ::GetWindowRect(box, &place);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    RECT frame{};
    RECT client{};
    ::GetWindowRect(list_, &frame);
    ::GetClientRect(list_, &client);
    // What the frame adds to the client height: 44 outside and 40 inside give 4, so three rows of
    // 20 make the list 64 high.
    const int border = (frame.bottom - frame.top) - client.bottom;
    // An empty list counts 0 and a failed message gives LB_ERR (-1); either still gets the height
    // of one row.
    const int rows = std::max(1, static_cast<int>(::SendMessageA(list_, LB_GETCOUNT, 0, 0)));
    ::SetWindowPos(list_, nullptr, place.left, place.bottom, place.right - place.left,
                   design.rowHeight * rows + border, SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(list_, nullptr, TRUE);
}

SuggestionList::~SuggestionList() {
    // A form destroyed earlier has taken its child list with it, and then there is no subclass
    // left to remove.
    if (::IsWindow(list_)) {
        ::RemoveWindowSubclass(list_, Procedure, 0);
    }
}

void SuggestionList::ShowNames(const std::vector<std::string>& names, int selected) {
    if (names.empty()) {
        ::ShowWindow(list_, SW_HIDE);
        return;
    }
    // Names beyond the design's rows are left out, not scrolled to: 12 names with 8 rows show the
    // first 8.
    const int rows = std::min(static_cast<int>(names.size()), design_.rows);
    ::SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < rows; ++i) {
        ::SendMessageA(list_, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(names[static_cast<std::size_t>(i)].c_str()));
    }
    ::SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    // The client area holds the rows exactly; the frame is the system's.
    RECT frame{};
    RECT client{};
    ::GetWindowRect(list_, &frame);
    ::GetClientRect(list_, &client);
    const int border = (frame.bottom - frame.top) - client.bottom;
    ::SetWindowPos(list_, HWND_TOP, 0, 0, frame.right - frame.left,
                   design_.rowHeight * rows + border, SWP_NOMOVE | SWP_SHOWWINDOW);
    ::InvalidateRect(list_, nullptr, TRUE);
}

LRESULT SuggestionList::Colours(HDC target) const {
    return ControlColours(target, design_.colours, background_.get());
}

// A click on a suggestion picks it (pointer.h); the list's own selection by the mouse never
// runs, and the list never takes the focus from the name box.
LRESULT CALLBACK SuggestionList::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR, DWORD_PTR self) {
    auto* list = reinterpret_cast<SuggestionList*>(self);
    // LB_ITEMFROMPOINT names the nearest row even for a point outside, with a nonzero high word;
    // such a point becomes kOff, not the row at the edge.
    const auto rowAt = [&] {
        const LRESULT hit = ::SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
        return HIWORD(hit) == 0 && win32::InClient(window, lParam) ? static_cast<int>(LOWORD(hit))
                                                                   : ClickRule::kOff;
    };
    switch (message) {
        case WM_LBUTTONDOWN:
            list->click_.Press(rowAt());
            ::SetCapture(window);
            return 0;
        case WM_LBUTTONUP: {
            const int row = rowAt();
            // Asked before the capture is let go: ReleaseCapture sends WM_CAPTURECHANGED to this
            // procedure at once, and that case releases with kOff.
            const bool clicked = list->click_.Release(row);
            if (::GetCapture() == window) {
                ::ReleaseCapture();
            }
            if (clicked && list->onPick) {
                list->onPick(row);
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            list->click_.Release(ClickRule::kOff);
            return 0;
        // The second press of a double click arrives as this message, not as WM_LBUTTONDOWN, so it
        // starts no new press.
        case WM_LBUTTONDBLCLK:
        case WM_MOUSEMOVE:
            return 0;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        case WM_SETCURSOR:
            if (SetPointer(lParam, kPointers.suggestions)) {
                return TRUE;
            }
            return ::DefSubclassProc(window, message, wParam, lParam);
        default:
            return ::DefSubclassProc(window, message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

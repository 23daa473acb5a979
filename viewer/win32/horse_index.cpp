/*
 * Runs a modal picker around one list box that serves mainly as a display. A subclass procedure
 * catches the list's keys, characters and mouse presses and gives them to the logic, which works
 * on the list through the HorseIndexView methods. The constructor has to finish the list, with its
 * full number of lines, before it calls FormCreate. The design, the font and the list's measures
 * belong together, so Rescale renews them in one go.
 */
#include "viewer/win32/horse_index.h"

#include <commctrl.h>

#include "viewer/win32/name_edit.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kHorseIndexStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;

}  // namespace

TNoSuchHORSE::TNoSuchHORSE(HWND owner)
    : design_(HorseIndexDesignAt(StartDpi())),
      logic_(*this),
      font_(FontOf(design_.font)),
      background_(::CreateSolidBrush(Colour(design_.colours.background))) {
    const SIZE outer =
        win32::OuterSizeFor(design_.client.width, design_.client.height, kHorseIndexStyle);
    Create("TNoSuchHORSE", kHorseIndexStyle, 0, {0, 0, outer.cx, outer.cy}, owner);
    ::SetWindowTextA(handle(), std::string(design_.title).c_str());
    // The list keeps the height it is given (15 whole lines and a little more): its line
    // height is set before it takes its size, and the system does not trim it to whole lines
    // of another height.
    list_ = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, 0, 0,
                              0, 0, handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    LayOutList();
    // SetLine replaces a line by deleting and inserting at its index, so every line has to exist
    // beforehand, even if empty.
    for (int line = 0; line < kPickerLines; ++line) {
        ::SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
    }
    ::SetWindowSubclass(list_, ListProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    // Comes last because the logic may call back into the view, which needs the list and its lines
    // by then.
    logic_.FormCreate();
}

void TNoSuchHORSE::LayOutList() {
    SetFont(list_, font_.get());
    ::SendMessageA(list_, LB_SETITEMHEIGHT, 0, design_.lineHeight);
    ::SetWindowPos(list_, nullptr, 0, 0, design_.list.width, design_.list.height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void TNoSuchHORSE::Rescale(int dpi) {
    SetDpi(dpi);
    design_ = HorseIndexDesignAt(dpi);
    // This replaces the font the list still draws with, so LayOutList has to follow before the
    // list paints again.
    font_ = FontOf(design_.font);
    LayOutList();
    const SIZE outer =
        win32::OuterSizeFor(design_.client.width, design_.client.height, kHorseIndexStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(list_, nullptr, TRUE);
}

TNoSuchHORSE::~TNoSuchHORSE() {
    // The list may already have been destroyed along with its parent. While it still exists, its
    // subclass holds a pointer to this object and has to come off first.
    if (::IsWindow(list_)) {
        ::RemoveWindowSubclass(list_, ListProcedure, 0);
    }
}

// Replacing a line's text keeps the selected line.
void TNoSuchHORSE::SetLine(int line, const std::string& text) {
    // Read before the delete, which can clear or shift the selection. Redrawing is off in between,
    // so the list is not seen with a line short.
    const int selected = SelectedLine();
    ::SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list_, LB_DELETESTRING, static_cast<WPARAM>(line), 0);
    ::SendMessageA(list_, LB_INSERTSTRING, static_cast<WPARAM>(line),
                   reinterpret_cast<LPARAM>(text.c_str()));
    if (selected >= 0) {
        ::SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    }
    ::SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

int TNoSuchHORSE::SelectedLine() const {
    const LRESULT selected = ::SendMessageA(list_, LB_GETCURSEL, 0, 0);
    return selected == LB_ERR ? -1 : static_cast<int>(selected);
}

void TNoSuchHORSE::SelectLine(int line) {
    ::SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

void TNoSuchHORSE::FocusList() {
    if (::IsWindowVisible(handle())) {
        ::SetFocus(list_);
    } else {
        // A list in a hidden window cannot usefully take the focus, so the request is kept and
        // Shown carries it out once.
        focusWhenShown_ = true;
    }
}

void TNoSuchHORSE::Shown() {
    if (focusWhenShown_) {
        focusWhenShown_ = false;
        ::SetFocus(list_);
    }
}

LRESULT TNoSuchHORSE::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORLISTBOX) {
        return ControlColours(reinterpret_cast<HDC>(wParam), design_.colours, background_.get());
    }
    // Each activation puts the focus in the list, and the base class does not see the message.
    if (message == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) {
        ::SetFocus(list_);
        return 0;
    }
    return Win32ModalView<HorseIndexView>::Handle(message, wParam, lParam);
}

LRESULT TNoSuchHORSE::ListHandle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            // Only a key answered with kPass goes on to the list box, which then acts on it in its
            // own way, such as an arrow key moving the selection.
            if (logic_.HorseListKeyDown(StrokeOf(wParam)) != KeyAnswer::kPass) {
                return 0;
            }
            break;
        case WM_CHAR:
            // Every character goes to the logic (the list is an ANSI window: a byte of its code
            // page); the list's own search by letter never runs.
            logic_.HorseListKeyPress(static_cast<char>(wParam & 0xFF));
            return 0;
        case WM_LBUTTONDOWN: {
            // The list selects the line under the pointer first, as a standard list does.
            const LRESULT result = ::DefSubclassProc(list_, message, wParam, lParam);
            ::SendMessageA(list_, WM_LBUTTONUP, wParam, lParam);
            // The button-up sent above has ended the list's mouse capture, so the logic finds the
            // new line selected and no drag under way.
            logic_.HorseListMouseDown(MouseButton::kLeft);
            return result;
        }
        case WM_SETCURSOR:
            if (SetPointer(lParam, kPointers.pickerList)) {
                return TRUE;
            }
            break;
        // The right and middle buttons reach the logic alone; the list box itself does not act on
        // them.
        case WM_RBUTTONDOWN:
            logic_.HorseListMouseDown(MouseButton::kRight);
            return 0;
        case WM_MBUTTONDOWN:
            logic_.HorseListMouseDown(MouseButton::kMiddle);
            return 0;
        default:
            break;
    }
    return ::DefSubclassProc(list_, message, wParam, lParam);
}

LRESULT CALLBACK TNoSuchHORSE::ListProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    // The last message the list gets is passed on without using `self`, as the object may be going
    // away too.
    if (message == WM_NCDESTROY) {
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    return reinterpret_cast<TNoSuchHORSE*>(self)->ListHandle(message, wParam, lParam);
}

}  // namespace stalvo::viewer

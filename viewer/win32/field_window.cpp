/*
 * Builds the field window from native edit, static and list box controls and passes what the user
 * does there to MainFormFeatures, whose answers come back through the view methods. Typing runs
 * from WM_COMMAND through OnBoxEdited; table clicks run through the subclassed list procedure.
 * Fonts, colours and places come from design_, so a dpi change reloads that first, then the fonts,
 * then the layout. While the features pointer is null, these events are dropped.
 */
#include "viewer/win32/field_window.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "common/win32/window.h"
#include "report/cp437.h"
#include "viewer/main_form_features.h"
#include "viewer/name_rules.h"
#include "viewer/win32/display_text.h"

namespace stalvo::viewer {

namespace {

// WS_CLIPCHILDREN keeps the fill in WM_ERASEBKGND from painting over the controls.
constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;

std::string Utf8Of(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          length, nullptr, nullptr);
    return bytes;
}

std::wstring TextOf(HWND control) {
    // The buffer has one place more for the closing zero, which the final resize drops: "abc"
    // gives length 3, a buffer of 4, 3 characters copied and a string of 3.
    const int length = ::GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    const int got = ::GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

HWND Child(HWND parent, const wchar_t* kind, const wchar_t* text, DWORD style) {
    return ::CreateWindowExW(0, kind, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

}  // namespace

// The design is read first because the window's outer size comes from it. The suggestion list
// follows the box it is attached to, and Layout runs last, since a WM_SIZE sent during Create is
// ignored while list_ is null.
FieldWindow::FieldWindow(HWND owner) : design_(FieldDesignAt(dpi())) {
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kToolStyle);
    Create(("T" + std::string(design_.id)).c_str(), kToolStyle, 0, {0, 0, outer.cx, outer.cy},
           owner);
    ::SetWindowTextA(handle(), std::string(design_.title).c_str());
    box_ = Child(handle(), L"EDIT", L"", ES_AUTOHSCROLL | WS_TABSTOP);
    hint_ = Child(handle(), L"STATIC", WideText(std::string(design_.hint.caption), false).c_str(),
                  SS_LEFT);
    list_ = Child(handle(), L"LISTBOX", L"",
                  WS_VSCROLL | WS_HSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY | WS_TABSTOP);
    ::SetWindowSubclass(list_, ListProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    suggestions_ = std::make_unique<SuggestionList>(handle(), box_, design_.suggestions);
    suggestions_->onPick = [this](int line) {
        if (features_ != nullptr) {
            features_->OnFieldSuggestionClicked(line);
        }
    };
    TakeDesign();
    RECT client{};
    ::GetClientRect(handle(), &client);
    Layout(client.right, client.bottom);
}

void FieldWindow::TakeDesign() {
    FontDesign boxFont = design_.boxFont;
    boxFont.height = FieldBoxFontHeight(design_, MeasureOf(boxFont));
    boxFont_ = FontOf(boxFont);
    hintFont_ = FontOf(design_.hintFont);
    tableFont_ = FontOf(design_.tableFont);
    // The brushes are members because Windows paints with the one returned from a WM_CTLCOLOR
    // message after the handler has ended.
    boxGround_ = ::CreateSolidBrush(Colour(design_.boxColours.background));
    hintGround_ = ::CreateSolidBrush(Colour(design_.hintColours.background));
    tableGround_ = ::CreateSolidBrush(Colour(design_.tableColours.background));
    background_ = ::CreateSolidBrush(Colour(design_.background));
    ::SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(boxFont_.get()), TRUE);
    ::SendMessageW(box_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                   MAKELPARAM(design_.boxMargin, design_.boxMargin));
    ::SendMessageW(hint_, WM_SETFONT, reinterpret_cast<WPARAM>(hintFont_.get()), TRUE);
    ::SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(tableFont_.get()), TRUE);
    ::SendMessageW(list_, LB_SETITEMHEIGHT, 0, design_.rowHeight);
}

// The box and the hint keep their design places; the table takes the rest to the right and bottom
// edges, and max keeps its size from going negative in a very small window.
void FieldWindow::Layout(int width, int height) {
    const Rect box = design_.nameBox;
    const Rect hint = design_.hint.place;
    const Rect table = design_.table;
    ::MoveWindow(box_, box.left, box.top, box.width, box.height, TRUE);
    ::MoveWindow(hint_, hint.left, hint.top, hint.width, hint.height, TRUE);
    ::MoveWindow(list_, table.left, table.top, std::max(0, width - table.left),
                 std::max(0, height - table.top), TRUE);
    suggestions_->Layout(box_, design_.suggestions);
}

void FieldWindow::Rescale(int dpi) {
    SetDpi(dpi);
    design_ = FieldDesignAt(dpi);
    TakeDesign();
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kToolStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Layout is called directly, since SetWindowPos sends no WM_SIZE when the size stays the same
    // and the controls would then keep their old places.
    RECT client{};
    ::GetClientRect(handle(), &client);
    Layout(client.right, client.bottom);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void FieldWindow::Open(Rect frame) {
    OpenAt(frame);
    ::SetFocus(box_);
}

void FieldWindow::Close() {
    ::ShowWindow(handle(), SW_HIDE);
}

void FieldWindow::SetTitle(const std::string& title) {
    ::SetWindowTextA(handle(), title.c_str());
}

// SetWindowTextW raises EN_CHANGE before it returns; settingText_ makes OnBoxEdited ignore it, so
// text set by the logic is not reported back as typing. Windows-1252 has one byte per character,
// so the byte count also serves as the caret position at the end.
void FieldWindow::SetBoxText(const std::string& text) {
    settingText_ = true;
    ::SetWindowTextW(box_, NameCharacters(text).c_str());
    settingText_ = false;
    ::SendMessageW(box_, EM_SETSEL, text.size(), text.size());
}

void FieldWindow::OnBoxEdited() {
    if (settingText_ || features_ == nullptr) {
        return;
    }
    const std::wstring typed = TextOf(box_);
    const std::string bytes = TypedTextBytes(std::u16string(typed.begin(), typed.end()));
    const std::string kept = features_->OnFieldNameChanged(bytes);
    // The box is rewritten only when the logic changed the bytes, so otherwise the user's caret
    // stays put. OnFieldNameEdited comes after that, when the box has been corrected.
    if (kept != NameBytes(typed)) {
        SetBoxText(kept);
    }
    features_->OnFieldNameEdited(kept);
}

void FieldWindow::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    suggestions_->ShowNames(names, selected);
}

// Redrawing is off while the list is emptied and refilled, so the steps are not shown one by one.
// A `selected` of -1 leaves no line selected.
void FieldWindow::SetLines(const std::vector<std::string>& lines, int selected) {
    ::SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    std::size_t widest = 0;
    for (const std::string& line : lines) {
        const std::wstring text = WideText(Cp437ToUtf8(line), false);
        widest = std::max(widest, text.size());
        ::SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    // A list box does not work out its own horizontal scroll range. With a fixed cell width, 80
    // characters at 8 pixels and two cells to spare give 656 pixels.
    const int cell = CharacterSize(tableFont_.get()).width;
    ::SendMessageW(list_, LB_SETHORIZONTALEXTENT,
                   static_cast<WPARAM>(static_cast<int>(widest) * cell + 2 * cell), 0);
    ::SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(list_, nullptr, TRUE);
}

// A click on a line of the table (pointer.h) goes to the logic with the character it was over;
// the list's own selection by the mouse never runs.
LRESULT CALLBACK FieldWindow::ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                            UINT_PTR, DWORD_PTR self) {
    auto* field = reinterpret_cast<FieldWindow*>(self);
    const auto lineAt = [&] {
        // LB_ITEMFROMPOINT answers with the nearest line even for a point outside, and the capture
        // brings such points here, so the high word and the client area are checked before the
        // index is taken.
        const LRESULT hit = ::SendMessageW(window, LB_ITEMFROMPOINT, 0, lParam);
        return HIWORD(hit) == 0 && win32::InClient(window, lParam) ? static_cast<int>(LOWORD(hit))
                                                                   : ClickRule::kOff;
    };
    switch (message) {
        case WM_LBUTTONDOWN: {
            // The press column counts characters from the line's start, scrolled-off ones
            // included: x 20 with a scroll of 40 at 8 pixels a character is 60 / 8 = 7. The cell
            // is kept at 1 or more to avoid dividing by zero.
            const int cell = std::max(1, CharacterSize(field->tableFont_.get()).width);
            const int x = static_cast<short>(LOWORD(lParam)) + ::GetScrollPos(window, SB_HORZ);
            field->pressColumn_ = std::max(0, x) / cell;
            field->click_.Press(lineAt());
            ::SetFocus(window);
            ::SetCapture(window);
            return 0;
        }
        case WM_LBUTTONUP: {
            const int line = lineAt();
            // Judged before the capture is released, because ReleaseCapture sends
            // WM_CAPTURECHANGED at once and that case ends the press.
            const bool clicked = field->click_.Release(line);
            if (::GetCapture() == window) {
                ::ReleaseCapture();
            }
            if (clicked && field->features_ != nullptr) {
                field->features_->OnFieldLineClicked(line, field->pressColumn_);
            }
            return 0;
        }
        // The capture can be taken away in mid-press; the press is then ended as if released off
        // the lines.
        case WM_CAPTURECHANGED:
            field->click_.Release(ClickRule::kOff);
            return 0;
        // The second press of a quick pair arrives as this message and is swallowed, so it records
        // no press.
        case WM_LBUTTONDBLCLK:
            return 0;
        case WM_NCDESTROY:
            ::RemoveWindowSubclass(window, ListProcedure, 0);
            return ::DefSubclassProc(window, message, wParam, lParam);
        default:
            return ::DefSubclassProc(window, message, wParam, lParam);
    }
}

std::string FieldWindow::ClipboardText() const {
    if (!::OpenClipboard(handle())) {
        return {};
    }
    std::wstring text;
    if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data))) {
            // Copied while locked: the memory belongs to the clipboard and must not be used after
            // it is closed.
            text = wide;
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return Utf8Of(text);
}

std::optional<std::string> FieldWindow::AskOpenPath(const SaveRequest& request) {
    // Only the folder of the request's path is used: "C:\a\b.txt" starts the dialog in "C:\a".
    // Without a separator the system chooses.
    const std::size_t cut = request.path.find_last_of("\\/");
    const std::string folder =
        cut == std::string::npos ? std::string() : request.path.substr(0, cut);
    const std::string filter = FilterOf(request.types);
    char path[MAX_PATH] = "";
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
    dialog.lpstrTitle = request.title.c_str();
    dialog.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // Cancelling and a failure both end here with no path.
    if (!::GetOpenFileNameA(&dialog)) {
        return std::nullopt;
    }
    return std::string(path);
}

LRESULT FieldWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (list_ != nullptr) {
                Layout(LOWORD(lParam), HIWORD(lParam));
            }
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == box_ && HIWORD(wParam) == EN_CHANGE) {
                OnBoxEdited();
            }
            return 0;
        case WM_SETFOCUS:
            // Given back to the window (its activation): the table has the keyboard.
            ::SetFocus(list_);
            return 0;
        case WM_CTLCOLOREDIT:
            return ControlColours(reinterpret_cast<HDC>(wParam), design_.boxColours,
                                  boxGround_.get());
        case WM_CTLCOLORSTATIC:
            return ControlColours(reinterpret_cast<HDC>(wParam), design_.hintColours,
                                  hintGround_.get());
        case WM_CTLCOLORLISTBOX:
            // Two list boxes send this message; lParam tells the suggestions from the table.
            if (reinterpret_cast<HWND>(lParam) == suggestions_->handle()) {
                return suggestions_->Colours(reinterpret_cast<HDC>(wParam));
            }
            return ControlColours(reinterpret_cast<HDC>(wParam), design_.tableColours,
                                  tableGround_.get());
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(handle(), &client);
            ::FillRect(reinterpret_cast<HDC>(wParam), &client, background_.get());
            return 1;
        }
        case WM_DPICHANGED:
            // Rescale sets the design's size, so the frame Windows suggests is taken after it.
            Rescale(DpiOf(wParam));
            TakeSuggestedFrame(handle(), lParam);
            return 0;
        case kFollowDpiMessage:
            Rescale(static_cast<int>(wParam));
            return 0;
        // The default handling would destroy the window; hiding it keeps its controls and their
        // content for the next Open.
        case WM_CLOSE:
            Close();
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

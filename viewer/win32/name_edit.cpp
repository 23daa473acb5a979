#include "viewer/win32/name_edit.h"

#include <commctrl.h>

#include "viewer/name_rules.h"

namespace stalvo::viewer {

namespace {

// Names are Windows-1252 bytes, whatever the system's own code page.
constexpr UINT kNameCodePage = 1252;

std::string NameBytes(const std::wstring& text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(
        kNameCodePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, "?", nullptr);
    std::string bytes(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        ::WideCharToMultiByte(kNameCodePage, 0, text.data(), static_cast<int>(text.size()),
                              bytes.data(), length, "?", nullptr);
    }
    return bytes;
}

std::wstring NameCharacters(const std::string& bytes) {
    if (bytes.empty()) {
        return {};
    }
    const int length = ::MultiByteToWideChar(kNameCodePage, 0, bytes.data(),
                                             static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(kNameCodePage, 0, bytes.data(), static_cast<int>(bytes.size()),
                              text.data(), length);
    }
    return text;
}

// The keys of the name box that the features may take (with no Ctrl or Alt held).
std::optional<ViewerKey> BoxKeyOf(WPARAM key) {
    if (::GetKeyState(VK_CONTROL) < 0 || ::GetKeyState(VK_MENU) < 0) {
        return std::nullopt;
    }
    switch (key) {
        case VK_RETURN:
            return ViewerKey::kEnter;
        case VK_ESCAPE:
            return ViewerKey::kEscape;
        case VK_UP:
            return ViewerKey::kUp;
        case VK_DOWN:
            return ViewerKey::kDown;
        default:
            return std::nullopt;
    }
}

}  // namespace

NameEdit::NameEdit(HWND parent, Rect place)
    : parent_(parent),
      font_(FixedFont(Face::kConsolas, kNameFontHeight, false)),
      backgroundColour_(kDesktopColour) {
    // Flat: no border of any kind. The only tab stop of the window.
    edit_ = ::CreateWindowExW(0, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_UPPERCASE | ES_AUTOHSCROLL,
                              place.left, place.top, place.width, place.height, parent, nullptr,
                              ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    ::SendMessageW(edit_, EM_SETLIMITTEXT, kNameEditMaxLength, 0);
    SetBackground(kDesktopColour);
    ::SetWindowSubclass(edit_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

NameEdit::~NameEdit() {
    if (::IsWindow(edit_)) {
        ::RemoveWindowSubclass(edit_, Procedure, 0);
    }
}

std::string NameEdit::Text() const {
    const int length = ::GetWindowTextLengthW(edit_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(edit_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return NameBytes(text);
}

void NameEdit::SetText(const std::string& text) {
    settingText_ = true;
    ::SetWindowTextW(edit_, NameCharacters(text).c_str());
    settingText_ = false;
}

void NameEdit::SelectAll() {
    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void NameEdit::ShowBlockCaret(Size size) {
    if (::GetFocus() == edit_) {
        ::CreateCaret(edit_, nullptr, size.width, size.height);
        ::ShowCaret(edit_);
    }
}

void NameEdit::Focus() {
    movingFocus_ = true;
    ::SetFocus(edit_);
    movingFocus_ = false;
}

void NameEdit::Changed() {
    if (logic_ == nullptr || changing_) {
        return;
    }
    const bool typed = !settingText_;
    const std::string text = Text();
    const std::string kept = logic_->NameEditChange(text);
    if (kept != text) {
        changing_ = true;
        SetText(kept);
        ::SendMessageW(edit_, EM_SETSEL, kept.size(), kept.size());
        changing_ = false;
    }
    if (typed && features_ != nullptr) {
        features_->NameTextChanged(kept);
    }
}

void NameEdit::SetBackground(Rgb colour) {
    backgroundColour_ = colour;
    background_ = ::CreateSolidBrush(Colour(colour));
    ::InvalidateRect(edit_, nullptr, TRUE);
}

LRESULT NameEdit::Colours(HDC target) const {
    ::SetTextColor(target, Colour(kAqua));
    ::SetBkColor(target, Colour(backgroundColour_));
    return reinterpret_cast<LRESULT>(background_.get());
}

// A move between the main window's own controls (or one the logic makes) enters or leaves the
// box; focus that comes or goes with a whole window does not.
FocusCause NameEdit::CauseOf(HWND other) const {
    if (movingFocus_ || (other != nullptr && ::IsChild(parent_, other))) {
        return FocusCause::kWithinWindow;
    }
    if (other != nullptr && ::GetWindow(::GetAncestor(other, GA_ROOT), GW_OWNER) == parent_) {
        return FocusCause::kModalWindow;
    }
    return FocusCause::kWindowSwitch;
}

LRESULT NameEdit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN: {
            logic_->NameEditKeyDown();
            const std::optional<ViewerKey> key = BoxKeyOf(wParam);
            if (key && features_ != nullptr && features_->KeyDown(*key)) {
                dropChar_ = *key == ViewerKey::kEnter || *key == ViewerKey::kEscape;
                return 0;
            }
            break;
        }
        case WM_CHAR: {
            const auto typed = static_cast<wchar_t>(wParam);
            if (dropChar_ && (typed == L'\r' || typed == 0x1B)) {
                dropChar_ = false;
                return 0;
            }
            dropChar_ = false;
            if (typed == 0x1B) {
                return 0;  // Escape types nothing
            }
            if (typed == L'\t') {
                return 0;  // the only tab stop: the focus stays
            }
            if (typed == L'\r') {
                logic_->NameEditKeyPress('\r');
                return 0;
            }
            if (typed >= L' ' && !logic_->NameEditKeyPress(NameBytes(std::wstring(1, typed))[0])) {
                return 0;
            }
            break;
        }
        case WM_LBUTTONDOWN: {
            const LRESULT result = ::DefSubclassProc(edit_, message, wParam, lParam);
            logic_->NameEditClick();
            return result;
        }
        case WM_SETFOCUS: {
            const LRESULT result = ::DefSubclassProc(edit_, message, wParam, lParam);
            logic_->NameEditFocusIn(CauseOf(reinterpret_cast<HWND>(wParam)));
            return result;
        }
        case WM_KILLFOCUS: {
            const LRESULT result = ::DefSubclassProc(edit_, message, wParam, lParam);
            const FocusCause cause = CauseOf(reinterpret_cast<HWND>(wParam));
            if (cause == FocusCause::kWithinWindow) {
                ::PostMessageW(parent_, kExitMessage, 0, 0);
            } else {
                logic_->NameEditFocusOut(cause);
            }
            return result;
        }
        case WM_SETCURSOR:
            ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // IDC_HAND
            return TRUE;
        default:
            break;
    }
    return ::DefSubclassProc(edit_, message, wParam, lParam);
}

LRESULT CALLBACK NameEdit::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR, DWORD_PTR self) {
    auto* edit = reinterpret_cast<NameEdit*>(self);
    if (edit->logic_ == nullptr || message == WM_NCDESTROY) {
        return ::DefSubclassProc(window, message, wParam, lParam);
    }
    return edit->Handle(message, wParam, lParam);
}

}  // namespace stalvo::viewer

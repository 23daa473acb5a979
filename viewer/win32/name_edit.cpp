#include "viewer/win32/name_edit.h"

#include <commctrl.h>

#include <algorithm>

#include "viewer/name_rules.h"
#include "viewer/win32/display_text.h"

namespace stalvo::viewer {

namespace {

constexpr NamedKey kNamedKeys[] = {
    {VK_RETURN, Key::kEnter},  {VK_ESCAPE, Key::kEscape},  {VK_TAB, Key::kTab},
    {VK_UP, Key::kUp},         {VK_DOWN, Key::kDown},      {VK_PRIOR, Key::kPageUp},
    {VK_NEXT, Key::kPageDown}, {VK_BACK, Key::kBackspace}, {VK_LEFT, Key::kLeft},
    {VK_RIGHT, Key::kRight},   {VK_HOME, Key::kHome},      {VK_END, Key::kEnd},
    {VK_INSERT, Key::kInsert}, {VK_DELETE, Key::kDelete},  {VK_SPACE, Key::kSpace},
};

}  // namespace

std::span<const NamedKey> NamedKeys() {
    return kNamedKeys;
}

KeyStroke StrokeOf(WPARAM key) {
    Key named = Key::kOther;
    if (key >= 'A' && key <= 'Z') {
        named = LetterKey(static_cast<char>(key));
    } else if (key >= '0' && key <= '9') {
        named = DigitKey(static_cast<char>(key));
    } else if (key >= VK_F1 && key < VK_F1 + kFunctionKeys) {
        named = FunctionKey(static_cast<int>(key - VK_F1) + 1);
    } else {
        for (const NamedKey& entry : kNamedKeys) {
            if (entry.virtualKey == key) {
                named = entry.key;
            }
        }
    }
    return {named, ::GetKeyState(VK_CONTROL) < 0, ::GetKeyState(VK_MENU) < 0};
}

NameEdit::NameEdit(HWND parent, const MainWindowDesign& design)
    : parent_(parent), text_(design.nameText), backgroundColour_(design.nameIdle) {
    // Flat: no border of any kind. The only tab stop of the window. What it holds is the name
    // rule's alone (OnNameChanged): no case map or limit of the control's own on top of it.
    edit_ = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                              0, 0, 0, 0, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    Layout(design);
    SetBackground(design.nameIdle);
    ::SetWindowSubclass(edit_, Procedure, 0, reinterpret_cast<DWORD_PTR>(this));
}

void NameEdit::Layout(const MainWindowDesign& design) {
    caretTop_ = design.caretTop;
    const Rect& place = design.nameBox;
    ::MoveWindow(edit_, place.left, place.top, place.width, place.height, TRUE);
    // The largest font at which the 30 characters and the caret fit, measured as got.
    FontDesign font = design.nameFont;
    font.height = NameFontHeight(design, MeasureOf(font));
    font_ = FontOf(font);
    ::SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), TRUE);
    ::SendMessageW(edit_, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN,
                   MAKELPARAM(design.nameTextMargin, design.nameTextMargin));
}

NameEdit::~NameEdit() {
    if (::IsWindow(edit_)) {
        ::RemoveWindowSubclass(edit_, Procedure, 0);
    }
}

std::wstring NameEdit::Characters() const {
    const int length = ::GetWindowTextLengthW(edit_);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(edit_, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return text;
}

std::string NameEdit::Text() const {
    return NameBytes(Characters());
}

void NameEdit::SetText(const std::string& text) {
    // SetWindowTextW raises EN_CHANGE before it returns, and the parent passes that to Changed;
    // the flag says that nobody typed this text.
    settingText_ = true;
    ::SetWindowTextW(edit_, NameCharacters(text).c_str());
    settingText_ = false;
    ::SendMessageW(edit_, EM_SETSEL, text.size(), text.size());
}

void NameEdit::SelectAll() {
    ::SendMessageW(edit_, EM_SETSEL, 0, -1);
}

void NameEdit::ShowBlockCaret(Size size) {
    if (::GetFocus() == edit_) {
        ::CreateCaret(edit_, nullptr, size.width, size.height);
        blockCaret_ = true;
        KeepCaretTop();
        ::ShowCaret(edit_);
    }
}

void NameEdit::KeepCaretTop() const {
    POINT at{};
    if (blockCaret_ && ::GetFocus() == edit_ && ::GetCaretPos(&at) && at.y != caretTop_) {
        ::SetCaretPos(at.x, caretTop_);
    }
}

void NameEdit::Focus() {
    // SetFocus sends the focus messages before it returns, so the flag covers just this move, and
    // CauseOf reports kWithinWindow whichever window had the focus before.
    movingFocus_ = true;
    ::SetFocus(edit_);
    movingFocus_ = false;
}

void NameEdit::Changed() {
    if (logic_ == nullptr || changing_) {
        return;
    }
    const bool typed = !settingText_;
    // Held against what the box shows, not its bytes: a character that has no byte (an emoji)
    // is in the box until it is set again.
    const std::wstring shown = Characters();
    const std::string kept = logic_->OnNameChanged(NameBytes(shown));
    if (NameCharacters(kept) != shown) {
        // The caret stays where the change left it, as far as the kept text reaches (as Qt's
        // validator keeps it).
        DWORD caret = 0;
        ::SendMessageW(edit_, EM_GETSEL, 0, reinterpret_cast<LPARAM>(&caret));
        changing_ = true;
        SetText(kept);
        changing_ = false;
        const WPARAM at = std::min<WPARAM>(caret, kept.size());
        ::SendMessageW(edit_, EM_SETSEL, at, at);
    }
    if (typed) {
        logic_->OnNameEdited(kept);
    }
}

void NameEdit::SetBackground(Rgb colour) {
    backgroundColour_ = colour;
    // The repaint makes the control ask its parent for colours, and Colours then hands out this
    // brush.
    background_ = ::CreateSolidBrush(Colour(colour));
    ::InvalidateRect(edit_, nullptr, TRUE);
}

LRESULT NameEdit::Colours(HDC target) const {
    ::SetTextColor(target, Colour(text_));
    ::SetBkColor(target, Colour(backgroundColour_));
    // The control paints with the brush after this call has returned, so it has to be kept in a
    // member.
    return reinterpret_cast<LRESULT>(background_.get());
}

// A move between the main window's own controls (or one the logic makes) enters or leaves the
// box; focus that comes or goes with a whole window does not.
FocusCause NameEdit::CauseOf(HWND other) const {
    if (movingFocus_ || (other != nullptr && ::IsChild(parent_, other))) {
        return FocusCause::kWithinWindow;
    }
    // A null window means the focus is exchanged with another program or with nothing, which ends
    // as kWindowSwitch.
    if (other != nullptr && ::GetWindow(::GetAncestor(other, GA_ROOT), GW_OWNER) == parent_) {
        return FocusCause::kModalWindow;
    }
    return FocusCause::kWindowSwitch;
}

LRESULT NameEdit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            // A key the logic takes types nothing either.
            dropChar_ =
                logic_->OnKeyDown(ViewerWindow::kNameBox, StrokeOf(wParam)) != KeyAnswer::kPass;
            if (dropChar_) {
                return 0;
            }
            break;
        case WM_CHAR: {
            // The character a taken key makes (Enter, Escape, Ctrl and a letter) is a control
            // character; a key that makes none (F1, an arrow) leaves the next one alone.
            const bool drop = dropChar_ && wParam < L' ';
            dropChar_ = false;
            const std::string typed = NameBytes(std::wstring(1, static_cast<wchar_t>(wParam)));
            if (drop || typed.empty() || logic_->OnNameChar(typed[0]) != KeyAnswer::kPass) {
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
            logic_->OnNameBoxFocused(CauseOf(reinterpret_cast<HWND>(wParam)));
            return result;
        }
        case WM_KILLFOCUS: {
            blockCaret_ = false;  // the box destroys its caret
            const LRESULT result = ::DefSubclassProc(edit_, message, wParam, lParam);
            const FocusCause cause = CauseOf(reinterpret_cast<HWND>(wParam));
            if (cause == FocusCause::kWithinWindow) {
                ::PostMessageW(parent_, kExitMessage, 0, 0);
            } else {
                logic_->OnNameBoxFocusLost(cause);
            }
            return result;
        }
        case WM_SETCURSOR:
            if (SetPointer(lParam, kPointers.nameBox)) {
                return TRUE;
            }
            break;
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
    const LRESULT result = edit->Handle(message, wParam, lParam);
    edit->KeepCaretTop();
    return result;
}

}  // namespace stalvo::viewer

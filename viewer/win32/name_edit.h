// The name box `NameEdit`: the system's EDIT control (upper case, 30 characters, flat), its
// keys, characters, clicks and focus changes handed to the main window's logic.
#pragma once

#include <windows.h>

#include <span>
#include <string>

#include "viewer/main_form_logic.h"
#include "viewer/win32/style.h"

namespace stalvo::viewer {

// The virtual keys the key table names, besides the letters ('A' to 'Z') and the function keys
// (VK_F1 on), which go by their character and their number.
struct NamedKey {
    WPARAM virtualKey;
    Key key;
};
std::span<const NamedKey> NamedKeys();

// A virtual key, with the state of Ctrl and Alt now, as the key table knows it.
KeyStroke StrokeOf(WPARAM key);

class NameEdit {
  public:
    // Posted to the main window when the box has lost the focus to another of its controls:
    // the exit runs once the focus has moved, not inside the move.
    static constexpr UINT kExitMessage = WM_APP + 1;

    NameEdit(HWND parent, const MainWindowDesign& design);
    // Its place and font as `design` has them (the window's dpi changed).
    void Layout(const MainWindowDesign& design);
    ~NameEdit();
    NameEdit(const NameEdit&) = delete;
    NameEdit& operator=(const NameEdit&) = delete;

    void SetLogic(MainFormLogic* logic) { logic_ = logic; }
    HWND handle() const { return edit_; }

    // The text as the box's 8-bit bytes (name_rules.h: a character without one is left out),
    // and back; the caret goes to the end of a text set.
    std::string Text() const;
    // What the box shows, as the system holds it.
    std::wstring Characters() const;
    void SetText(const std::string& text);
    void SelectAll();
    void ShowBlockCaret(Size size);
    // Gives the box the focus as a move within the window (the logic's own moves).
    void Focus();
    // The box's text changed, any way: the logic's rules apply to it.
    void Changed();

    void SetBackground(Rgb colour);
    // WM_CTLCOLOREDIT: the box's colours.
    LRESULT Colours(HDC target) const;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    FocusCause CauseOf(HWND other) const;
    // The box places its caret at its own line's top: the design's top is put back after each
    // message it handles.
    void KeepCaretTop() const;

    HWND edit_ = nullptr;
    HWND parent_;
    MainFormLogic* logic_ = nullptr;
    Font font_;
    Brush background_;
    Rgb text_;
    Rgb backgroundColour_;
    int caretTop_ = 0;
    bool blockCaret_ = false;  // the design's caret, not the box's own
    bool movingFocus_ = false;
    bool changing_ = false;
    bool settingText_ = false;
    bool dropChar_ = false;  // the character of a key the logic took
};

}  // namespace stalvo::viewer

// The name box `NameEdit`: the system's EDIT control (upper case, 30 characters, flat), its
// keys, clicks and focus changes handed to the main window's logic.
#pragma once

#include <windows.h>

#include <string>

#include "viewer/main_form_features.h"
#include "viewer/main_form_logic.h"
#include "viewer/win32/gdi.h"

namespace stalvo::viewer {

class NameEdit {
  public:
    // Posted to the main window when the box has lost the focus to another of its controls:
    // the exit runs once the focus has moved, not inside the move.
    static constexpr UINT kExitMessage = WM_APP + 1;

    NameEdit(HWND parent, Rect place);
    ~NameEdit();
    NameEdit(const NameEdit&) = delete;
    NameEdit& operator=(const NameEdit&) = delete;

    void SetLogic(MainFormLogic* logic) { logic_ = logic; }
    // The features hear of the keys and the edits the user makes (not of texts set here).
    void SetFeatures(MainFormFeatures* features) { features_ = features; }
    HWND handle() const { return edit_; }

    // The text as 8-bit Windows-1252 (a character outside it becomes "?"), and back.
    std::string Text() const;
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

    HWND edit_ = nullptr;
    HWND parent_;
    MainFormLogic* logic_ = nullptr;
    MainFormFeatures* features_ = nullptr;
    Font font_;
    Brush background_;
    Rgb backgroundColour_;
    bool movingFocus_ = false;
    bool changing_ = false;
    bool settingText_ = false;
    bool dropChar_ = false;  // the character of a key the features took
};

}  // namespace stalvo::viewer

// The suggestions under the name box: a list box that never takes the keyboard (the name box
// keeps it, so typing goes on), showing the names the window logic gives it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "viewer/design.h"
#include "viewer/pointer.h"
#include "viewer/win32/style.h"

namespace stalvo::viewer {

class SuggestionList {
  public:
    // Shown under `box`, as wide as it, in `form`.
    SuggestionList(HWND form, HWND box, const SuggestionListDesign& design);
    ~SuggestionList();
    SuggestionList(const SuggestionList&) = delete;
    SuggestionList& operator=(const SuggestionList&) = delete;

    HWND handle() const { return list_; }
    // Under `box` again, in `design`'s font and rows (the window's dpi changed).
    void Layout(HWND box, const SuggestionListDesign& design);
    // No names: hidden.
    void ShowNames(const std::vector<std::string>& names, int selected);
    // WM_CTLCOLORLISTBOX: the list's colours.
    LRESULT Colours(HDC target) const;

    // A click on line i (pointer.h).
    std::function<void(int)> onPick;

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self);

    SuggestionListDesign design_;
    HWND list_ = nullptr;
    Font font_;
    Brush background_;
    ClickRule click_;
};

}  // namespace stalvo::viewer

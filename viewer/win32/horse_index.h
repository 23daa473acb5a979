// The Win32 shell of the horse picker `NoSuchHORSE`: one LISTBOX of 15 lines, its keys and
// mouse presses handed to HorseIndexLogic before the list's own handling.
#pragma once

#include "viewer/design.h"
#include "viewer/horse_index_logic.h"
#include "viewer/win32/style.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

class TNoSuchHORSE final : public Win32ModalView<HorseIndexView> {
  public:
    explicit TNoSuchHORSE(HWND owner);
    ~TNoSuchHORSE() override;

    HorseIndexLogic& logic() { return logic_; }

    // HorseIndexView
    void SetLine(int line, const std::string& text) override;
    int SelectedLine() const override;
    void SelectLine(int line) override;
    void FocusList() override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void Rescale(int dpi) override;
    void Shown() override;

  private:
    void LayOutList();
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);
    LRESULT ListHandle(UINT message, WPARAM wParam, LPARAM lParam);

    HorseIndexDesign design_;
    HorseIndexLogic logic_;
    HWND list_ = nullptr;
    Font font_;
    Brush background_;
    bool focusWhenShown_ = false;
};

}  // namespace stalvo::viewer

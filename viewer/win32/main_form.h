// The Win32 shell of the viewer's main window `MainForm`: the name box, the text pane and the
// three labels, laid out as designed on a fixed frame with a minimise button only. Its events
// go to MainFormLogic, which owns the four data file pairs from the window's creation to its
// closing.
#pragma once

#include <memory>

#include "viewer/main_form_logic.h"
#include "viewer/win32/click_label.h"
#include "viewer/win32/glass.h"
#include "viewer/win32/main_form_extras.h"
#include "viewer/win32/name_edit.h"
#include "viewer/win32/window_view.h"

namespace stalvo::viewer {

class TMainForm final : public Win32View<MainView> {
  public:
    // Runs `FormCreate`: an error there is shown in the error box and skips the remaining steps.
    explicit TMainForm(ViewerSetup setup);
    ~TMainForm() override;

    MainFormLogic& logic() { return *logic_; }
    MainFormExtras& extras() { return *extras_; }
    // The first showing: centred, the name box focused.
    void Show();

    // MainView
    void SetTitle(const std::string& title) override;
    std::string NameText() const override;
    void SetNameText(const std::string& text) override;
    void SelectNameText() override;
    void SetNameBackground(Rgb colour) override;
    void ShowNameCaret(Size size) override;
    void FocusNameBox() override;
    void FocusPane() override;
    void ShowPane(const TextGrid& grid) override;
    void ShowError(const ErrorMessage& message) override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    std::unique_ptr<NameEdit> nameEdit_;
    std::unique_ptr<Glass> glass_;
    std::unique_ptr<ClickLabel> chartLabel_;
    std::unique_ptr<ClickLabel> trainerLabel_;
    std::unique_ptr<ClickLabel> jockeyLabel_;
    std::unique_ptr<MainFormLogic> logic_;
    std::unique_ptr<MainFormExtras> extras_;
    HWND lastFocus_ = nullptr;
};

}  // namespace stalvo::viewer

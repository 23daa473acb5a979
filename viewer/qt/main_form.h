// The Qt shell of the viewer's main window `MainForm`: the name box, the text pane and the
// three labels, laid out as designed. Its events go to MainFormLogic, which owns the four
// data file pairs from the window's creation to its closing.
#pragma once

#include <QWidget>
#include <memory>

#include "viewer/main_form_logic.h"
#include "viewer/qt/click_label.h"
#include "viewer/qt/error_box.h"
#include "viewer/qt/glass.h"
#include "viewer/qt/main_form_extras.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/qt_window.h"

namespace stalvo::viewer {

inline constexpr int kMainClientWidth = kMainClientSize.width;
inline constexpr int kMainClientHeight = kMainClientSize.height;

class TMainForm final : public QtWindow<QWidget, MainView> {
  public:
    // Runs `FormCreate`: an error there is shown in `box` and skips the remaining steps.
    TMainForm(ViewerSetup setup, ErrorBox& box);
    ~TMainForm() override;

    MainFormLogic& logic() { return *logic_; }
    MainFormExtras& extras() { return *extras_; }
    NameEdit* nameEdit() const { return nameEdit_; }
    Glass* glass() const { return glass_; }
    DataSet& data() { return logic_->data(); }
    const std::string& reportPath() const { return logic_->reportPath(); }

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
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    ErrorBox& box_;
    NameEdit* nameEdit_;
    Glass* glass_;
    ClickLabel* chartLabel_;
    ClickLabel* trainerLabel_;
    ClickLabel* jockeyLabel_;
    std::unique_ptr<MainFormLogic> logic_;
    std::unique_ptr<MainFormExtras> extras_;  // goes before the logic it listens to
};

}  // namespace stalvo::viewer

// The Qt shell of the viewer's main window `MainForm`: the name box, the text pane, the three
// labels and the suggestion list, laid out from the design table, with the legend, graph, chart,
// records and field windows it owns and the save and print dialogs. Its events go to MainFormLogic,
// which owns the four data file pairs from the window's creation to its closing.
#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "viewer/background_work.h"
#include "viewer/main_form_logic.h"
#include "viewer/qt/click_label.h"
#include "viewer/qt/error_box.h"
#include "viewer/qt/field_window.h"
#include "viewer/qt/glass.h"
#include "viewer/qt/graph_window.h"
#include "viewer/qt/legend_window.h"
#include "viewer/qt/lines_window.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/suggestion_list.h"
#include "viewer/qt/window.h"

namespace stalvo::viewer {

class TMainForm final : public QtWindow<QWidget, MainView>, public Wake {
  public:
    // Runs `FormCreate`: an error there is shown in `box` and skips the remaining steps.
    TMainForm(ViewerSetup setup, ErrorBox& box);
    ~TMainForm() override;

    MainFormLogic& logic() { return *logic_; }
    NameEdit* nameEdit() const { return nameEdit_; }
    Glass* glass() const { return glass_; }
    SuggestionList* suggestionList() const { return suggestions_; }
    LegendWindow* legendWindow() const { return legend_; }
    GraphWindow* graphWindow() const { return graph_; }
    LinesWindow* chartWindow() const { return chart_; }
    LinesWindow* recordsWindow() const { return records_; }
    FieldWindow* fieldWindow() const { return field_; }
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
    void ShowSuggestions(const std::vector<std::string>& names, int selected) override;
    void CopyToClipboard(const std::string& utf8) override;
    std::optional<SaveChoice> AskSavePath(const SaveRequest& request) override;
    PrintAnswer PrintReport(std::string_view report, const PrintRequest& request) override;

    // Wake: from the worker thread, a queued call of the features on this thread.
    void WakeWindowThread() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    MainWindowDesign design_;
    ErrorBox& box_;
    NameEdit* nameEdit_;
    Glass* glass_;
    std::array<ClickLabel*, 3> labels_;
    SuggestionList* suggestions_;
    LegendWindow* legend_;
    GraphWindow* graph_;
    LinesWindow* chart_;
    LinesWindow* records_;
    FieldWindow* field_;
    std::unique_ptr<MainFormLogic> logic_;
    // Last: stopped (its thread joined) before anything it may wake is gone.
    std::unique_ptr<BackgroundWork> background_;
};

}  // namespace stalvo::viewer

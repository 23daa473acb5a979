// The Qt side of the main window's features (viewer/main_form_features.h): the suggestion list
// under the name box, the legend and graph windows, the window keys, the clipboard, and the
// save and print dialogs. It holds no rule of its own.
#pragma once

#include <QObject>
#include <QWidget>

#include <memory>
#include "viewer/main_form_features.h"
#include "viewer/main_form_logic.h"

#include "viewer/background_work.h"
#include "viewer/qt/chart_window.h"
#include "viewer/qt/error_box.h"
#include "viewer/qt/graph_window.h"
#include "viewer/qt/legend_window.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/records_window.h"
#include "viewer/qt/suggestion_list.h"

namespace stalvo::viewer {

class MainFormExtras final : public QObject, public FeatureView, public Wake {
  public:
    // Hands the features to `logic` and to the name box; call before the window's FormCreate.
    MainFormExtras(QWidget* form, NameEdit* box, ErrorBox& errors, MainFormLogic& logic);
    ~MainFormExtras() override;

    MainFormFeatures& features() { return features_; }
    SuggestionList* suggestionList() const { return list_; }
    LegendWindow* legendWindow() const { return legend_; }
    GraphWindow* graphWindow() const { return graph_; }
    ChartWindow* chartWindow() const { return chart_; }
    RecordsWindow* recordsWindow() const { return records_; }

    // FeatureView
    void ShowSuggestions(const std::vector<std::string>& names, int selected) override;
    void HideSuggestions() override;
    void SetNameText(const std::string& text) override;
    void RunNameInBox() override;
    void RunName(const std::string& name) override;
    void ShowLegend(const std::string& text) override;
    void ShowGraph(const FigureGraph& graph) override;
    void CopyToClipboard(const std::string& utf8) override;
    std::optional<SaveChoice> AskSaveReport(const std::string& suggested) override;
    void PrintReport(std::string_view report, const PrintTitle& title,
                     const std::string& pdfPath) override;
    void ShowChart(const std::vector<std::string>& lines, int selected, bool activate) override;
    void ShowRecords(const std::vector<std::string>& lines, bool activate) override;
    void CloseChart() override;
    void CloseRecords() override;
    void ShowError(const ErrorMessage& message) override;

    // Wake: from the worker thread, a queued call of the features on this thread.
    void WakeWindowThread() override;

  private:
    QWidget* form_;
    NameEdit* box_;
    ErrorBox& errors_;
    MainFormLogic& logic_;
    MainFormFeatures features_;
    SuggestionList* list_;
    LegendWindow* legend_;
    GraphWindow* graph_;
    ChartWindow* chart_;
    RecordsWindow* records_;
    // Last: stopped (its thread joined) before anything it may wake is gone.
    std::unique_ptr<BackgroundWork> background_;
};

}  // namespace stalvo::viewer

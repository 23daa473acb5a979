// The Qt side of the main window's features (viewer/main_form_features.h): the suggestion list
// under the name box, the legend and graph windows, the window keys, the clipboard, and the
// save and print dialogs. It holds no rule of its own.
#pragma once

#include <QObject>
#include <QWidget>

#include "viewer/main_form_features.h"
#include "viewer/main_form_logic.h"
#include "viewer/qt/error_box.h"
#include "viewer/qt/graph_window.h"
#include "viewer/qt/legend_window.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/suggestion_list.h"

namespace stalvo::viewer {

class MainFormExtras final : public QObject, public FeatureView {
  public:
    // Hands the features to `logic` and to the name box; call before the window's FormCreate.
    MainFormExtras(QWidget* form, NameEdit* box, ErrorBox& errors, MainFormLogic& logic);
    ~MainFormExtras() override;

    MainFormFeatures& features() { return features_; }
    SuggestionList* suggestionList() const { return list_; }
    LegendWindow* legendWindow() const { return legend_; }
    GraphWindow* graphWindow() const { return graph_; }

    // FeatureView
    void ShowSuggestions(const std::vector<std::string>& names, int selected) override;
    void HideSuggestions() override;
    void SetNameText(const std::string& text) override;
    void RunNameInBox() override;
    void ShowLegend(const std::string& text) override;
    void ShowGraph(const FigureGraph& graph) override;
    void CopyToClipboard(const std::string& utf8) override;
    std::optional<SaveChoice> AskSaveReport() override;
    void PrintReport(std::string_view report) override;
    void ShowError(const ErrorMessage& message) override;

  private:
    QWidget* form_;
    NameEdit* box_;
    ErrorBox& errors_;
    MainFormLogic& logic_;
    MainFormFeatures features_;
    SuggestionList* list_;
    LegendWindow* legend_;
    GraphWindow* graph_;
};

}  // namespace stalvo::viewer

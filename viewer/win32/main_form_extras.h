// The Win32 side of the main window's features (viewer/main_form_features.h): the suggestion
// list under the name box, the legend and graph windows, the window keys (F1, F2, Ctrl+C,
// Ctrl+S, Ctrl+P), the clipboard, and the save and print dialogs. It holds no rule of its own.
#pragma once

#include <memory>

#include "viewer/main_form_features.h"
#include "viewer/main_form_logic.h"
#include "viewer/win32/feature_windows.h"
#include "viewer/win32/name_edit.h"

namespace stalvo::viewer {

class MainFormExtras final : public FeatureView {
  public:
    // Hands the features to `logic` and to the name box; made before the window's FormCreate.
    MainFormExtras(HWND form, NameEdit& box, MainFormLogic& logic);
    ~MainFormExtras() override;
    MainFormExtras(const MainFormExtras&) = delete;
    MainFormExtras& operator=(const MainFormExtras&) = delete;

    MainFormFeatures& features() { return features_; }
    const GraphWindow& graphWindow() const { return graph_; }

    // A key about to be dispatched anywhere in the program: true when it is one of the window's
    // keys and was taken (the message is then not dispatched).
    bool WindowKey(const MSG& message);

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
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);

    HWND form_;
    NameEdit& box_;
    MainFormLogic& logic_;
    MainFormFeatures features_;
    HWND list_ = nullptr;
    Font listFont_;
    LegendWindow legend_;
    GraphWindow graph_;
};

}  // namespace stalvo::viewer

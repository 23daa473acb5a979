// The Win32 side of the main window's features (viewer/main_form_features.h): the suggestion
// list under the name box, the legend, graph, chart and records windows, the window keys (F1,
// F2, F3, F4, Ctrl+C, Ctrl+S, Ctrl+P, and the chart's keys), the clipboard, the save and print
// dialogs, and the worker's wake-up. It holds no rule of its own.
#pragma once

#include <memory>

#include "viewer/background_work.h"
#include "viewer/main_form_features.h"
#include "viewer/main_form_logic.h"
#include "viewer/win32/chart_window.h"
#include "viewer/win32/feature_windows.h"
#include "viewer/win32/name_edit.h"
#include "viewer/win32/records_window.h"

namespace stalvo::viewer {

// Posted to the main window when the worker has news; the main window hands it to WorkerWoke().
inline constexpr UINT kWorkerWokeMessage = WM_APP + 22;

class MainFormExtras final : public FeatureView, public Wake {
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
    // The worker's news reached the window thread.
    void WorkerWoke() { features_.WorkerWoke(); }
    ChartWindow& chartWindow() { return chart_; }
    RecordsWindow& recordsWindow() { return records_; }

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

    // Wake: from the worker thread; posts kWorkerWokeMessage to the main window.
    void WakeWindowThread() override;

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
    ChartWindow chart_;
    RecordsWindow records_;
    // Last: stopped (its thread joined) before anything it may wake is gone.
    std::unique_ptr<BackgroundWork> background_;
};

}  // namespace stalvo::viewer

// The Win32 shell of the viewer's main window `MainForm`: the name box, the text pane, the
// three labels and the suggestion list, laid out from the design table on a fixed frame with a
// minimise button only, with the legend, graph, chart, records and field windows it owns and the
// save and print dialogs. Its events go to MainFormLogic, which owns the four data file pairs from
// the window's creation to its closing.
#pragma once

#include <array>
#include <memory>

#include "viewer/background_work.h"
#include "viewer/main_form_logic.h"
#include "viewer/win32/click_label.h"
#include "viewer/win32/field_window.h"
#include "viewer/win32/glass.h"
#include "viewer/win32/graph_window.h"
#include "viewer/win32/legend_window.h"
#include "viewer/win32/lines_window.h"
#include "viewer/win32/name_edit.h"
#include "viewer/win32/suggestion_list.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

// Posted to the main window when the worker has news; it hands it to the features.
inline constexpr UINT kWorkerWokeMessage = WM_APP + 22;

class TMainForm final : public Win32View<MainView>, public Wake {
  public:
    // Runs `FormCreate`: an error there is shown in the error box and skips the remaining steps.
    explicit TMainForm(ViewerSetup setup);
    ~TMainForm() override;

    MainFormLogic& logic() { return *logic_; }
    LegendWindow& legendWindow() { return *legend_; }
    GraphWindow& graphWindow() { return *graph_; }
    LinesWindow& chartWindow() { return *chart_; }
    LinesWindow& recordsWindow() { return *records_; }
    FieldWindow& fieldWindow() { return *field_; }
    const Glass& glass() const { return *glass_; }
    // The first showing: centred, the name box focused.
    void Show();
    // A key about to be dispatched anywhere in the program but the name box (which asks for its
    // own): true when the key table took it (the message is then not dispatched).
    bool WindowKey(const MSG& message);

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

    // Wake: from the worker thread; posts kWorkerWokeMessage to the main window.
    void WakeWindowThread() override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // Laid out at `dpi`, in the frame `suggested` (a RECT*) that WM_DPICHANGED suggests.
    void RescaleTo(int dpi, LPARAM suggested);

    MainWindowDesign design_;
    std::unique_ptr<NameEdit> nameEdit_;
    std::unique_ptr<Glass> glass_;
    std::array<std::unique_ptr<ClickLabel>, 3> labels_;
    std::unique_ptr<SuggestionList> suggestions_;
    std::unique_ptr<LegendWindow> legend_;
    std::unique_ptr<GraphWindow> graph_;
    std::unique_ptr<LinesWindow> chart_;
    std::unique_ptr<LinesWindow> records_;
    std::unique_ptr<FieldWindow> field_;
    std::unique_ptr<MainFormLogic> logic_;
    // Last: stopped (its thread joined) before anything it may wake is gone.
    std::unique_ptr<BackgroundWork> background_;
    HWND lastFocus_ = nullptr;
};

}  // namespace stalvo::viewer

// The field window (F5): a name box with its suggestions over the field's table, a list box of
// lines in a fixed-pitch font that scrolls both ways, each part built from its design
// (design.h). Its keys are taken before dispatch (TMainForm::WindowKey) and go to the key table;
// its box's changes, its suggestions and the clicks on its lines go to the field's logic
// (MainFormFeatures), which decides everything; the window keeps no rule of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "viewer/design.h"
#include "viewer/pointer.h"
#include "viewer/win32/style.h"
#include "viewer/win32/suggestion_list.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

class MainFormFeatures;

class FieldWindow final : public Win32View<FieldView> {
  public:
    explicit FieldWindow(HWND owner);

    // The features its box and its clicks go to (null: none).
    void SetFeatures(MainFormFeatures* features) { features_ = features; }
    HWND box() const { return box_; }
    HWND list() const { return list_; }
    const SuggestionList& suggestionList() const { return *suggestions_; }
    // Laid out at `dpi`: its design, fonts and size at it, where it stands.
    void Rescale(int dpi) override;

    // FieldView
    bool IsOpen() const override { return IsWindowOpen(); }
    void Open(Rect frame) override;
    void Close() override;
    void SetTitle(const std::string& title) override;
    void SetBoxText(const std::string& text) override;
    void ShowSuggestions(const std::vector<std::string>& names, int selected) override;
    void SetLines(const std::vector<std::string>& lines, int selected) override;
    void FocusBox() override { ::SetFocus(box_); }
    void FocusTable() override { ::SetFocus(list_); }
    std::string ClipboardText() const override;
    std::optional<std::string> AskOpenPath(const SaveRequest& request) override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void TakeDesign();
    void Layout(int width, int height);
    void OnBoxEdited();
    static LRESULT CALLBACK ListProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                          UINT_PTR, DWORD_PTR self);

    FieldWindowDesign design_;
    MainFormFeatures* features_ = nullptr;
    HWND box_ = nullptr;
    HWND hint_ = nullptr;
    HWND list_ = nullptr;
    std::unique_ptr<SuggestionList> suggestions_;
    Font boxFont_;
    Font hintFont_;
    Font tableFont_;
    Brush boxGround_;
    Brush hintGround_;
    Brush tableGround_;
    Brush background_;
    bool settingText_ = false;
    ClickRule click_;      // on the table's lines
    int pressColumn_ = 0;  // the character the press was over
};

}  // namespace stalvo::viewer

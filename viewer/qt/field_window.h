// The field window (F5): a name box with its suggestions over the field's table, a list of lines
// in a fixed-pitch font that scrolls both ways, each part built from its design (design.h). Its
// keys go to the key table first (the main window's event filter); its box's changes, its
// suggestions and the clicks on its lines go to the field's logic (MainFormFeatures), which
// decides everything; the window keeps no rule of its own.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <string>
#include <vector>

#include "viewer/design.h"
#include "viewer/pointer.h"
#include "viewer/qt/suggestion_list.h"
#include "viewer/qt/window.h"

namespace stalvo::viewer {

class MainFormFeatures;

class FieldWindow final : public QtWindow<QDialog, FieldView> {
  public:
    FieldWindow(QWidget* owner, const FieldWindowDesign& design);

    // The features its box and its clicks go to (null: none).
    void SetFeatures(MainFormFeatures* features) { features_ = features; }
    QLineEdit* box() const { return box_; }
    QListWidget* list() const { return list_; }
    SuggestionList* suggestionList() const { return suggestions_; }
    // The lines as shown, UTF-8, and the marked one (-1: none).
    std::vector<std::string> ShownLines() const;
    int SelectedLine() const;

    // FieldView
    bool IsOpen() const override { return isVisible(); }
    void Open(Rect frame) override;
    void Close() override { hide(); }
    void SetTitle(const std::string& title) override;
    void SetBoxText(const std::string& text) override;
    void ShowSuggestions(const std::vector<std::string>& names, int selected) override;
    void SetLines(const std::vector<std::string>& lines, int selected) override;
    void FocusBox() override { box_->setFocus(Qt::OtherFocusReason); }
    void FocusTable() override { list_->setFocus(Qt::OtherFocusReason); }
    std::string ClipboardText() const override;
    std::optional<std::string> AskOpenPath(const SaveRequest& request) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void OnBoxEdited(const QString& text);

    FieldWindowDesign design_;
    MainFormFeatures* features_ = nullptr;
    QLineEdit* box_;
    QLabel* hint_;
    QListWidget* list_;
    SuggestionList* suggestions_;
    ClickRule click_;      // on the table's lines
    int pressColumn_ = 0;  // the character the press was over
};

}  // namespace stalvo::viewer

// The legend window (F1): the legend's text in a fixed-pitch font, read only. It does not keep
// the main window waiting: the user reads it beside the block.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <string>

namespace stalvo::viewer {

class LegendWindow final : public QDialog {
  public:
    explicit LegendWindow(QWidget* owner);

    // Shows `text` (UTF-8) and brings the window to the front.
    void ShowText(const std::string& text);
    QPlainTextEdit* textBox() const { return text_; }

  private:
    QPlainTextEdit* text_;
};

}  // namespace stalvo::viewer

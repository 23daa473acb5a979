// The legend window (F1): the legend's text in a fixed-pitch font, read only. It does not keep
// the main window waiting: the user reads it beside the block.
#pragma once

#include <QDialog>
#include <QPlainTextEdit>
#include <string>

#include "viewer/qt/window.h"

namespace stalvo::viewer {

class LegendWindow final : public QtWindow<QDialog, LegendView> {
  public:
    explicit LegendWindow(QWidget* owner);

    QPlainTextEdit* textBox() const { return text_; }

    // LegendView
    bool IsOpen() const override { return isVisible(); }
    void Open(Rect frame) override { OpenAt(frame); }
    void SetText(const std::string& utf8) override;

  private:
    QPlainTextEdit* text_;
};

}  // namespace stalvo::viewer

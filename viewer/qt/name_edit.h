// The main window's name box: a line edit whose keys, clicks, focus changes and text changes
// go to the window logic (viewer/main_form_logic.h), and which paints the logic's solid caret
// in place of its own.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <span>

#include "viewer/keys.h"

namespace stalvo::viewer {

class MainFormLogic;

// The Qt keys the key table names, besides the letters (Qt::Key_A on) and the function keys
// (Qt::Key_F1 on), which go by their place in the alphabet and their number.
struct NamedKey {
    Qt::Key qt;
    Key key;
};
std::span<const NamedKey> NamedKeys();

// A Qt key as the key table knows it.
KeyStroke StrokeOf(const QKeyEvent& event);

class NameEdit final : public QLineEdit {
    Q_OBJECT
  public:
    explicit NameEdit(QWidget* parent = nullptr);

    void SetLogic(MainFormLogic* logic);

    // `CreateCaret` + `ShowCaret`: the block caret replaces the box's own.
    void ShowBlockCaret(QSize size);
    bool blockCaretShown() const { return caretCreated_; }
    QRect blockCaretRect() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // The caret shows at once, then blinks on (design.h).
    void RestartBlink();

    MainFormLogic* logic_ = nullptr;
    bool caretCreated_ = false;
    bool caretVisible_ = true;
    QSize caretSize_;
    QTimer blink_;
};

}  // namespace stalvo::viewer

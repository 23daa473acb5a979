// The main window's name box: letters in upper case as typed, digits refused, 30 characters at
// most, a solid 6 × 42 block caret, Enter hands the focus on.
#pragma once

#include <QLineEdit>
#include <QTimer>

namespace stalvo::viewer {

inline constexpr int kNameEditMaxLength = 30;
inline constexpr int kCaretWidth = 6;
inline constexpr int kCaretHeight = 42;

class NameEdit final : public QLineEdit {
    Q_OBJECT
  public:
    explicit NameEdit(QWidget* parent = nullptr);

    // Where Enter moves the focus.
    void setEnterTarget(QWidget* target) { enterTarget_ = target; }

    // `CreateCaret` + `ShowCaret`: the block caret replaces the box's own.
    void ShowBlockCaret();
    bool blockCaretShown() const { return caretCreated_; }
    QRect blockCaretRect() const;

    // The next focus-in keeps the text (after a failed lookup the name stays for a retry).
    void keepTextOnNextEnter() { keepTextOnEnter_ = true; }

  signals:
    void entered();  // `NameEditEnter`
    void exited();   // `NameEditExit`

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    QWidget* enterTarget_ = nullptr;
    bool caretCreated_ = false;
    bool caretVisible_ = true;
    bool keepTextOnEnter_ = false;
    QTimer blink_;
};

}  // namespace stalvo::viewer

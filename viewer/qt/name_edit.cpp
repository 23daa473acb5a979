#include "viewer/qt/name_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QValidator>

namespace stalvo::viewer {
namespace {

// Letters go into the box in upper case, whether typed or pasted.
class UpperCaseValidator final : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// Hides the box's own thin caret; the block caret is painted instead.
class NoCaretStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// Focus that moves because another window came up or went away is no entry into or exit from
// the box: only a move between the window's own controls is.
bool MovesWithinWindow(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

NameEdit::NameEdit(QWidget* parent) : QLineEdit(parent) {
    auto* style = new NoCaretStyle();
    style->setParent(this);
    setStyle(style);
    setMaxLength(kNameEditMaxLength);
    setValidator(new UpperCaseValidator(this));
    setFrame(false);
    setCursor(Qt::PointingHandCursor);
    blink_.setInterval(qMax(100, QApplication::cursorFlashTime() / 2));
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretVisible_ = !caretVisible_;
        update();
    });
}

void NameEdit::ShowBlockCaret() {
    caretCreated_ = true;
    caretVisible_ = true;
    if (QApplication::cursorFlashTime() > 0) {
        blink_.start();
    }
    update();
}

QRect NameEdit::blockCaretRect() const {
    const QRect at = cursorRect();
    const int top = qMax(0, (height() - kCaretHeight) / 2);
    return QRect(at.center().x() - 1, top, kCaretWidth, kCaretHeight);
}

void NameEdit::keyPressEvent(QKeyEvent* event) {
    ShowBlockCaret();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (enterTarget_ != nullptr) {
            enterTarget_->setFocus(Qt::OtherFocusReason);
        }
        return;
    }
    const QString text = event->text();
    if (text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    ShowBlockCaret();
}

void NameEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (MovesWithinWindow(event->reason())) {
        if (keepTextOnEnter_) {
            keepTextOnEnter_ = false;
        } else {
            emit entered();
        }
    }
}

void NameEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    blink_.stop();
    update();
    if (MovesWithinWindow(event->reason())) {
        emit exited();
    }
}

void NameEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (caretCreated_ && caretVisible_ && hasFocus()) {
        QPainter painter(this);
        painter.fillRect(blockCaretRect(), palette().color(QPalette::Text));
    }
}

}  // namespace stalvo::viewer

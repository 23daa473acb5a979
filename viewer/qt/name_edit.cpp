/*
 * Puts the window logic between the user and a line edit. A key goes to OnKeyDown first, then, if
 * it was passed and carries one character, to OnNameChar, and only after that to QLineEdit. The
 * text that results runs through a validator that corrects it by the logic's rules. A block caret
 * is painted over the finished line edit, with a timer turning it on and off. Without a logic,
 * before SetLogic or after it is given null, keys and text are handled as in any line edit.
 */
#include "viewer/qt/name_edit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QValidator>

#include "viewer/main_form_logic.h"
#include "viewer/name_rules.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {
namespace {

// Whatever reaches the box (typed, pasted, dropped) goes through the logic's rules.
class NameRulesValidator final : public QValidator {
  public:
    NameRulesValidator(const MainFormLogic& logic, QObject* parent)
        : QValidator(parent), logic_(logic) {}
    // Text that breaks the rules is replaced, not refused, so the answer is Acceptable in every
    // case. The cursor is held within the corrected text: at position 7 with 5 characters kept, it
    // moves to 5.
    State validate(QString& input, int& position) const override {
        const QString kept = Latin1Text(logic_.OnNameChanged(NameBytes(input)));
        if (kept != input) {
            position = std::min(position, static_cast<int>(kept.size()));
            input = kept;
        }
        return Acceptable;
    }

  private:
    // Only a reference is held, so the logic has to outlive the validator's use; SetLogic(nullptr)
    // detaches it.
    const MainFormLogic& logic_;
};

// Hides the box's own thin caret once the block caret is made.
class NoCaretStyle final : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        // A width of 0 leaves QLineEdit no caret to draw. The constructor sets this style, so that
        // holds before ShowBlockCaret as well.
        if (metric == PM_TextCursorWidth) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

// A popup such as the box's context menu counts as a modal window. Tab, mouse clicks and focus set
// by the program all fall under the default.
FocusCause CauseOf(Qt::FocusReason reason) {
    switch (reason) {
        case Qt::ActiveWindowFocusReason:
            return FocusCause::kWindowSwitch;
        case Qt::PopupFocusReason:
            return FocusCause::kModalWindow;
        default:
            return FocusCause::kWithinWindow;
    }
}

// Text that yields no bytes gives '\0'; of several bytes only the first is taken.
char TypedByte(const QString& text) {
    const std::string bytes = NameBytes(text);
    return bytes.empty() ? '\0' : bytes.front();
}

constexpr NamedKey kNamedKeys[] = {
    {Qt::Key_Return, Key::kEnter},
    {Qt::Key_Enter, Key::kEnter},
    {Qt::Key_Escape, Key::kEscape},
    {Qt::Key_Tab, Key::kTab},
    {Qt::Key_Up, Key::kUp},
    {Qt::Key_Down, Key::kDown},
    {Qt::Key_PageUp, Key::kPageUp},
    {Qt::Key_PageDown, Key::kPageDown},
    {Qt::Key_Backspace, Key::kBackspace},
    {Qt::Key_Left, Key::kLeft},
    {Qt::Key_Right, Key::kRight},
    {Qt::Key_Home, Key::kHome},
    {Qt::Key_End, Key::kEnd},
    {Qt::Key_Insert, Key::kInsert},
    {Qt::Key_Delete, Key::kDelete},
    {Qt::Key_Space, Key::kSpace},
};

// Letters, digits and function keys are runs of consecutive codes in Qt, so the offset gives the
// key: Qt::Key_A + 2 becomes 'C', and Qt::Key_F3 gives 2 + 1 = 3. Function keys past
// kFunctionKeys, and keys not in the table, such as the back-tab of Shift+Tab, become kOther.
Key KeyOf(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return LetterKey(static_cast<char>('A' + (key - Qt::Key_A)));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return DigitKey(static_cast<char>('0' + (key - Qt::Key_0)));
    }
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + kFunctionKeys) {
        return FunctionKey(key - Qt::Key_F1 + 1);
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.qt == key) {
            return named.key;
        }
    }
    return Key::kOther;
}

}  // namespace

std::span<const NamedKey> NamedKeys() {
    return kNamedKeys;
}

// Alt and Meta share one flag, and Shift is not passed on.
KeyStroke StrokeOf(const QKeyEvent& event) {
    return {KeyOf(event.key()), (event.modifiers() & Qt::ControlModifier) != 0,
            (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0};
}

NameEdit::NameEdit(QWidget* parent) : QLineEdit(parent) {
    auto* style = new NoCaretStyle();
    // setStyle does not take ownership, so the box is made the style's parent to have it deleted.
    style->setParent(this);
    setStyle(style);
    setFrame(false);
    setCursor(CursorOf(kPointers.nameBox));
    // The flash time covers a whole on-and-off cycle, so 1000 ms gives a tick every 500. Where
    // blinking is off the time may be 0; the interval then stays at 100, but the timer is never
    // started.
    blink_.setInterval(qMax(100, QApplication::cursorFlashTime() / 2));
    connect(&blink_, &QTimer::timeout, this, [this] {
        caretVisible_ = !caretVisible_;
        update();
    });
    connect(this, &QLineEdit::textChanged, this, [this] { RestartBlink(); });
    // Only what the user changes: texts the logic puts into the box are no typing.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (logic_ != nullptr) {
            logic_->OnNameEdited(NameBytes(text));
        }
    });
}

void NameEdit::SetLogic(MainFormLogic* logic) {
    logic_ = logic;
    // QLineEdit does not own its validator. Each one made here is a child of the box and lives as
    // long as the box, even when it is no longer in use.
    setValidator(logic == nullptr ? nullptr : new NameRulesValidator(*logic, this));
}

void NameEdit::ShowBlockCaret(QSize size) {
    caretCreated_ = true;
    caretVisible_ = true;
    caretSize_ = size;
    if (QApplication::cursorFlashTime() > 0) {
        blink_.start();
    }
    update();
}

QRect NameEdit::blockCaretRect() const {
    const QRect at = cursorRect();
    // Across, the caret follows the text cursor, one pixel left of its centre (40 gives 39); its
    // top is fixed by the design.
    return QRect(QPoint(at.center().x() - 1, MainDesign(kDesignDpi).caretTop), caretSize_);
}

void NameEdit::RestartBlink() {
    if (!caretCreated_) {
        return;
    }
    caretVisible_ = true;
    if (QApplication::cursorFlashTime() > 0) {
        // Starting a running timer begins its interval anew, so the caret stays solid during quick
        // typing.
        blink_.start();
    }
    update();
}

void NameEdit::keyPressEvent(QKeyEvent* event) {
    RestartBlink();
    if (logic_ == nullptr) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (logic_->OnKeyDown(ViewerWindow::kNameBox, StrokeOf(*event)) != KeyAnswer::kPass) {
        // The event stays accepted, so a key the logic took does not travel on to the parent
        // window.
        return;
    }
    const QString text = event->text();
    // Arrow keys have no text and skip this test, but Backspace carries a control character and is
    // asked about here too.
    if (text.size() == 1 && logic_->OnNameChar(TypedByte(text)) != KeyAnswer::kPass) {
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void NameEdit::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the cursor is already at the clicked place when the logic
    // hears of the click.
    QLineEdit::mousePressEvent(event);
    RestartBlink();
    if (logic_ != nullptr) {
        logic_->NameEditClick();
    }
}

void NameEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (logic_ != nullptr) {
        logic_->OnNameBoxFocused(CauseOf(event->reason()));
    }
}

void NameEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    blink_.stop();
    update();
    if (logic_ != nullptr) {
        logic_->OnNameBoxFocusLost(CauseOf(event->reason()));
    }
}

void NameEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    if (caretCreated_ && caretVisible_ && hasFocus()) {
        // It inverts what it covers, as the system's solid caret does (design.h).
        QPainter painter(this);
        // XOR with white turns each colour channel v into 255 - v, so black and white swap. The
        // base class must have painted first, since there has to be something to invert.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(blockCaretRect(), Qt::white);
    }
}

}  // namespace stalvo::viewer

#include "viewer/qt/glass.h"

#include <QMouseEvent>

#include "viewer/qt/display_text.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr int kDocumentMargin = 2;
constexpr int kLargestPanePixelSize = 40;

}  // namespace

QString RulerText() {
    QString text = QStringLiteral("+-------").repeated(10);
    static const char kGroup[] = {'-', '-', '-', '+'};
    for (int line = 0; line < kGlassLines - 1; ++line) {
        text.append(QLatin1Char('\n'));
        text.append(QLatin1Char(kGroup[line % 4]));
    }
    return text;
}

Glass::Glass(QWidget* parent) : QPlainTextEdit(parent) {
    setReadOnly(true);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setFrameShape(QFrame::NoFrame);
    setUndoRedoEnabled(false);
    document()->setDocumentMargin(kDocumentMargin);
    viewport()->setCursor(Qt::ForbiddenCursor);
    QPalette colours = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, kDesktopColour);
        colours.setColor(group, QPalette::Text, kAqua);
    }
    setPalette(colours);
    setPlainText(RulerText());
}

void Glass::ShowReport(std::string_view bytes) {
    setPlainText(DecodeForDisplay(bytes));
}

void Glass::FitFont() {
    const int width = viewport()->width() - 2 * kDocumentMargin - 2;
    const int height = viewport()->height() - 2 * kDocumentMargin;
    const int size =
        FittingPixelSize(kGlassColumns, kGlassLines, width, height, false, kLargestPanePixelSize);
    setFont(FixedFont(size));
}

void Glass::mouseReleaseEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton &&
        viewport()->rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

void Glass::mouseDoubleClickEvent(QMouseEvent* event) {
    QPlainTextEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

void Glass::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    FitFont();
}

}  // namespace stalvo::viewer

/*
 * Shows a read-only text in a dialog that it fills, with the starting size worked out from the
 * measured font.
 */
#include "viewer/qt/legend_window.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "viewer/qt/style.h"

namespace stalvo::viewer {

LegendWindow::LegendWindow(QWidget* owner) : QtWindow(owner), text_(new QPlainTextEdit(this)) {
    const LegendDesign design = LegendDesignAt(kDesignDpi);
    setObjectName(QStringLiteral("Legend"));
    setWindowTitle(QString::fromUtf8(design.title.data(), design.title.size()));
    setModal(false);
    text_->setObjectName(QStringLiteral("LegendText"));
    text_->setReadOnly(true);
    // Long lines scroll sideways and are not broken, which keeps text set in columns aligned.
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(FontOf(design.font));
    SetTextColours(text_, design.colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    // As large as the design makes it for the font it got, the text box filling it.
    const QFontMetrics metrics(text_->font());
    // Measured after the font is set on the box; one 'M' can stand for every character because the
    // font is fixed-pitch.
    resize(ToQSize(LegendClient(
        design, {metrics.horizontalAdvance(QLatin1Char('M')), metrics.lineSpacing()})));
}

void LegendWindow::SetText(const std::string& utf8) {
    // Replaces the whole text, so repeated calls do not add up.
    text_->setPlainText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

}  // namespace stalvo::viewer

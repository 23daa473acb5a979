#include "viewer/qt/legend_window.h"

#include <QFontMetrics>
#include <QVBoxLayout>

#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr int kFontPixels = 15;
constexpr int kColumns = 82;  // the legend's 80 and room for the frame
constexpr int kLines = 44;

}  // namespace

LegendWindow::LegendWindow(QWidget* owner) : QDialog(owner), text_(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("Legend"));
    setWindowTitle(QStringLiteral("Stalvo32: what the block shows"));
    setModal(false);
    text_->setObjectName(QStringLiteral("LegendText"));
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    text_->setFont(FixedFont(kFontPixels));
    SetTextColours(text_, kDesktopColour, kAqua);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text_);
    const QFontMetrics metrics(text_->font());
    resize(kColumns * metrics.horizontalAdvance(QLatin1Char('M')) + 24,
           kLines * metrics.lineSpacing());
}

void LegendWindow::ShowText(const std::string& text) {
    text_->setPlainText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    show();
    raise();
    activateWindow();
}

}  // namespace stalvo::viewer

/*
 * Shows lines of text in a list with at most one marked, and turns key presses into WindowKey
 * values for a handler. The list ignores its keys, so they climb to the dialog, which translates
 * them and calls the handler. The mark moves by a new ShowLines call, which rebuilds the list.
 * Closing runs a second handler once the dialog is hidden. Both handlers may be unset.
 */
#include "viewer/qt/chart_window.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "report/cp437.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {
namespace {

constexpr int kFontPixels = 15;
constexpr int kColumns = 82;  // the lines' 80 and room for the frame

// The list passes every key to its window, so that the logic alone moves the mark.
class KeyPassingList final : public QListWidget {
  public:
    using QListWidget::QListWidget;

  protected:
    // An ignored key event goes on to the parent widget, here the dialog; without this the list
    // would use Up, Down and the page keys to move its own current line.
    void keyPressEvent(QKeyEvent* event) override { event->ignore(); }
};

}  // namespace

std::optional<WindowKey> ChartWindowKeyOf(const QKeyEvent& event) {
    const bool control = (event.modifiers() & Qt::ControlModifier) != 0;
    const bool other = (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
    // Alt and Meta rule a key out even together with Ctrl. Shift and the keypad flag are not
    // looked at, so Shift+F3 counts as F3 and the keypad's Enter as Enter.
    if (other) {
        return std::nullopt;
    }
    // With Ctrl down only the letters count: Ctrl+Up gives nullopt and does not fall through to
    // the plain keys below.
    if (control) {
        switch (event.key()) {
            case Qt::Key_C:
                return WindowKey::kCopy;
            case Qt::Key_S:
                return WindowKey::kSave;
            case Qt::Key_P:
                return WindowKey::kPrint;
            default:
                return std::nullopt;
        }
    }
    switch (event.key()) {
        case Qt::Key_PageUp:
            return WindowKey::kPageUp;
        case Qt::Key_PageDown:
            return WindowKey::kPageDown;
        case Qt::Key_Up:
            return WindowKey::kUp;
        case Qt::Key_Down:
            return WindowKey::kDown;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return WindowKey::kEnter;
        case Qt::Key_Escape:
            return WindowKey::kEscape;
        case Qt::Key_F3:
            return WindowKey::kChart;
        case Qt::Key_F4:
            return WindowKey::kRecords;
        default:
            return std::nullopt;
    }
}

LinesWindow::LinesWindow(QWidget* owner, const QString& name, const QString& title, int lines)
    : QDialog(owner), list_(new KeyPassingList(this)) {
    setObjectName(name);
    setWindowTitle(title);
    setModal(false);
    list_->setObjectName(name + QStringLiteral("Lines"));
    list_->setFont(FixedFont(kFontPixels));
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    SetTextColours(list_, kDesktopColour, kAqua);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    // Measured from the list's font, so it must come after setFont. The added pixels leave room
    // around the text.
    const QFontMetrics metrics(list_->font());
    resize(kColumns * metrics.horizontalAdvance(QLatin1Char('M')) + 24,
           lines * (metrics.lineSpacing() + 2) + 8);
}

void LinesWindow::ShowLines(const std::vector<std::string>& lines, int selected, bool activate) {
    list_->clear();
    for (const std::string& line : lines) {
        const std::string utf8 = Cp437ToUtf8(line);
        auto* item = new QListWidgetItem(
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())), list_);
        // Enabled but not selectable, so the line is drawn in normal colours yet cannot take the
        // mark. Only the chosen line gets the selectable flag below.
        item->setFlags(Qt::ItemIsEnabled);
    }
    list_->setCurrentItem(nullptr);
    // An index outside the list, -1 included, leaves no line marked.
    if (selected >= 0 && selected < list_->count()) {
        QListWidgetItem* item = list_->item(selected);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        list_->setCurrentItem(item);
        item->setSelected(true);
        list_->scrollToItem(item);
    }
    // A window already up is only refilled unless activate is set, so the keyboard stays where the
    // user has it.
    if (!isVisible() || activate) {
        show();
        raise();
        activateWindow();
        list_->setFocus();
    }
}

std::vector<std::string> LinesWindow::ShownLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < list_->count(); ++i) {
        lines.push_back(list_->item(i)->text().toStdString());
    }
    return lines;
}

// Reads the selection, not the list's current item; -1 when nothing is marked.
int LinesWindow::SelectedLine() const {
    const auto selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.front());
}

void LinesWindow::keyPressEvent(QKeyEvent* event) {
    // Escape is among these keys, so with a handler set it does not reach QDialog, which would
    // close the window itself. Without a handler every key takes QDialog's way.
    if (const auto key = ChartWindowKeyOf(*event); key && onKey_) {
        onKey_(*key);
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LinesWindow::done(int result) {
    // Escape reaches the logic as a key; here only the close button and the system's close.
    QDialog::done(result);
    // Runs after QDialog::done has hidden the window, so a handler that asks finds it no longer
    // visible.
    if (onClosed_) {
        onClosed_();
    }
}

ChartWindow::ChartWindow(QWidget* owner)
    : LinesWindow(owner, QStringLiteral("Chart"), QStringLiteral("Stalvo32: race chart"), 24) {}

}  // namespace stalvo::viewer

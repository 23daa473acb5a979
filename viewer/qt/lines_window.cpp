/*
 * Presents a column of code page 437 lines in which the program, not the user, decides what is
 * marked. SetLines refills the list and MarkListLine marks one row. A mouse press is caught by the
 * event filter on the list's viewport and handed to onLinePress as a row number, so a click
 * changes the mark only if the receiver marks a line in turn. ListLines and ListSelectedLine read
 * the state back from the widget itself, which is the one place it is kept.
 */
#include "viewer/qt/lines_window.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "report/cp437.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

LinesWindow::LinesWindow(QWidget* owner, const LinesWindowDesign& design)
    : QtWindow(owner), design_(design), list_(new QListWidget(this)) {
    setObjectName(Text(design_.id));
    setWindowTitle(Text(design_.title));
    setModal(false);
    list_->setObjectName(Text(design_.id) + QStringLiteral("Lines"));
    // The largest size at which the design's columns fit, measured as got.
    FontDesign font = design_.font;
    font.height = LinesFontHeight(design_, MeasureOf(font));
    list_->setFont(FontOf(font));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setUniformItemSizes(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    SetTextColours(list_, design_.colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    resize(ToQSize(design_.client));
    // A list receives its mouse events on its viewport, so a filter on the list itself would miss
    // them.
    list_->viewport()->installEventFilter(this);
    list_->viewport()->setCursor(CursorOf(kPointers.linesLists));
}

bool LinesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const QListWidgetItem* item =
                list_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            // The focus moves before the callback, so a receiver that puts it elsewhere has the
            // last word.
            list_->setFocus();
            if (onLinePress) {
                // The second press of a quick pair arrives as a double click, so two fast clicks
                // on row 3 report 3 twice.
                onLinePress(item == nullptr ? -1 : list_->row(item));
            }
            return true;
        }
        case QEvent::MouseButtonRelease:
            return true;
        case QEvent::MouseMove:
            // Moves with a button held are swallowed, or a drag would select rows; plain moves go
            // on to the list.
            return static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
        default:
            return false;
    }
}

void LinesWindow::Open(Rect frame) {
    OpenAt(frame);
    list_->setFocus();
}

void LinesWindow::SetLines(const std::vector<std::string>& lines, int selected) {
    list_->clear();
    const QSize row(design_.client.width - design_.scrollBar, design_.rowHeight);
    for (const std::string& line : lines) {
        auto* item = new QListWidgetItem(Text(Cp437ToUtf8(line)), list_);
        // Each line starts out unselectable; MarkListLine then adds that flag to the marked one.
        item->setFlags(Qt::ItemIsEnabled);
        item->setSizeHint(row);
    }
    MarkListLine(*list_, selected);
}

std::vector<std::string> LinesWindow::ShownLines() const {
    return ListLines(*list_);
}

int LinesWindow::SelectedLine() const {
    return ListSelectedLine(*list_);
}

std::vector<std::string> ListLines(const QListWidget& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.count(); ++i) {
        lines.push_back(list.item(i)->text().toStdString());
    }
    return lines;
}

int ListSelectedLine(const QListWidget& list) {
    const auto selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.front());
}

void MarkListLine(QListWidget& list, int selected) {
    // With 5 lines, a `selected` of -1 or 5 stops after this, leaving no line current.
    list.setCurrentItem(nullptr);
    if (selected >= 0 && selected < list.count()) {
        QListWidgetItem* item = list.item(selected);
        // The flag comes before the selection, because Qt's selection model skips items that are
        // not selectable.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        list.setCurrentItem(item);
        item->setSelected(true);
        list.scrollToItem(item);
    }
}

}  // namespace stalvo::viewer

/*
 * Places a list of names below a box and turns mouse clicks into row numbers. ShowNames rebuilds
 * the rows on each non-empty call; left presses and releases go through RowAt to click_, which
 * decides whether picked is emitted.
 */
#include "viewer/qt/suggestion_list.h"

#include <QMouseEvent>
#include <algorithm>

#include "viewer/qt/display_text.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

SuggestionList::SuggestionList(QWidget* box, QWidget* parent, const SuggestionListDesign& design)
    : QListWidget(parent), box_(box), design_(design) {
    setObjectName(QStringLiteral("Suggestions"));
    setFocusPolicy(Qt::NoFocus);
    setFont(FontOf(design.font));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    viewport()->setCursor(CursorOf(kPointers.suggestions));
    SetTextColours(this, design.colours);
    hide();
}

int SuggestionList::RowAt(const QMouseEvent& event) const {
    const QPoint at = event.position().toPoint();
    // A release can lie outside the viewport, because Qt keeps sending mouse events to the widget
    // where the button went down.
    const QListWidgetItem* item = viewport()->rect().contains(at) ? itemAt(at) : nullptr;
    return item == nullptr ? ClickRule::kOff : row(item);
}

void SuggestionList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        click_.Press(RowAt(*event));
    }
}

void SuggestionList::mouseMoveEvent(QMouseEvent*) {}

void SuggestionList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const int row = RowAt(*event);
    if (click_.Release(row)) {
        emit picked(row);
    }
}

// Qt delivers the second press of a double click here, so click_ is not told of it.
void SuggestionList::mouseDoubleClickEvent(QMouseEvent*) {}

void SuggestionList::ShowNames(const std::vector<std::string>& names, int selected) {
    if (names.empty()) {
        hide();
        return;
    }
    clear();
    const int rows = std::min(static_cast<int>(names.size()), design_.rows);
    // The box's coordinates are used unchanged, so they must have the same origin as the list's.
    // Three rows of 16 with a frame of 1 give a height of 50. Sized before the items are made,
    // because their hints read the viewport's width.
    setGeometry(box_->x(), box_->y() + box_->height(), box_->width(),
                design_.rowHeight * rows + 2 * frameWidth());
    for (int i = 0; i < rows; ++i) {
        auto* item = new QListWidgetItem(Latin1Text(names[static_cast<std::size_t>(i)]), this);
        item->setSizeHint(QSize(viewport()->width(), design_.rowHeight));
    }
    setCurrentRow(selected);
    if (selected < 0) {
        clearSelection();
    }
    raise();
    show();
}

}  // namespace stalvo::viewer

#include "viewer/qt/suggestion_list.h"

#include "viewer/qt/display_text.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr int kFontPixels = 24;

}  // namespace

SuggestionList::SuggestionList(QWidget* box, QWidget* parent) : QListWidget(parent), box_(box) {
    setObjectName(QStringLiteral("Suggestions"));
    setFocusPolicy(Qt::NoFocus);
    setFont(FixedFont(kFontPixels));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    SetTextColours(this, kBlack, kAqua);
    hide();
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit picked(row(item)); });
}

void SuggestionList::ShowNames(const std::vector<std::string>& names, int selected) {
    clear();
    for (const std::string& name : names) {
        addItem(Latin1Text(name));
    }
    setCurrentRow(selected);
    if (selected < 0) {
        clearSelection();
    }
    const int rowHeight = sizeHintForRow(0);
    const int height = rowHeight * static_cast<int>(names.size()) + 2 * frameWidth();
    setGeometry(box_->x(), box_->y() + box_->height(), box_->width(), height);
    raise();
    show();
}

}  // namespace stalvo::viewer

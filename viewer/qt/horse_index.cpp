#include "viewer/qt/horse_index.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr int kListWidth = 576;
constexpr int kListHeight = 559;
// The longest line the list shows is the centre line before the first filling.
const QString kCentreLine = QStringLiteral("=0      +-------+-------<><><><>");

QString LineForDisplay(const std::string& name) {
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

}  // namespace

HorseList::HorseList(QWidget* parent) : QListWidget(parent) {
    setObjectName(QStringLiteral("HorseList"));
    setGeometry(0, 0, kListWidth, kListHeight);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    const int size = FittingPixelSize(static_cast<int>(kCentreLine.size()), 1, kListWidth - 4,
                                      kHorseLineHeight, true, kHorseLineHeight);
    setFont(FixedFont(size, true));
    QPalette colours = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::Base, kPickerGrey);
        colours.setColor(group, QPalette::Text, kYellow);
    }
    setPalette(colours);
    for (int line = 0; line < kPickerLines; ++line) {
        auto* item = new QListWidgetItem(this);
        item->setSizeHint(QSize(kListWidth, kHorseLineHeight));
    }
    LoadInitialLines();
}

void HorseList::SetLine(int line, const QString& text) {
    item(line)->setText(text);
}

void HorseList::LoadInitialLines() {
    for (int line = 0; line < kPickerLines; ++line) {
        const int position = line - kPickerMiddleLine;
        if (position == 0) {
            SetLine(line, kCentreLine);
        } else {
            SetLine(line,
                    (position < 0 ? QStringLiteral("%1") : QStringLiteral("+%1")).arg(position));
        }
    }
}

void HorseList::LoadLines() {
    if (data_ == nullptr) {
        return;
    }
    for (int line = 0; line < kPickerLines; ++line) {
        SetLine(line, LineForDisplay(data_->LineText(line)));
    }
}

void HorseList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit closeRequested();
        return;
    }
    if (data_ != nullptr) {
        const int line = currentRow();
        if (event->key() == Qt::Key_Up && line == 0 && data_->PickerOffset > -kPickerOffsetLimit) {
            --data_->PickerOffset;
            LoadLines();
        } else if (event->key() == Qt::Key_Down && line == kPickerLines - 1 &&
                   data_->PickerOffset < kPickerOffsetLimit) {
            ++data_->PickerOffset;
            LoadLines();
        }
    }
    QListWidget::keyPressEvent(event);
}

void HorseList::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const int before = currentRow();
        QListWidget::mousePressEvent(event);
        // A press below the last line selects nothing; the line selected before stays.
        if (currentItem() == nullptr || !currentItem()->isSelected()) {
            setCurrentRow(before);
        }
    }
    emit closeRequested();
}

TNoSuchHORSE::TNoSuchHORSE(QWidget* parent)
    : ModalWindow(QStringLiteral("NoSuchHORSE"), parent), list_(new HorseList(this)) {
    setObjectName(QStringLiteral("NoSuchHORSE"));
    setFixedSize(kListWidth, kListHeight);
    connect(list_, &HorseList::closeRequested, this, [this] { done(0); });
    list_->setCurrentRow(kPickerMiddleLine);
}

std::string TNoSuchHORSE::Pick(NeighbourData& data) {
    list_->setNeighbours(&data);
    list_->LoadLines();
    list_->setCurrentRow(kPickerMiddleLine);
    ShowModal();
    const int line = list_->currentRow() < 0 ? kPickerMiddleLine : list_->currentRow();
    return data.LineText(line);
}

void TNoSuchHORSE::ShowUnfilled(NeighbourData& data) {
    list_->setNeighbours(&data);
    ShowModal();
}

void TNoSuchHORSE::PlaceForShow() {
    if (!shownBefore_) {
        shownBefore_ = true;
        CentreOnScreen();
    } else {
        move(lastPosition_);
    }
    list_->setFocus(Qt::OtherFocusReason);
}

void TNoSuchHORSE::hideEvent(QHideEvent* event) {
    lastPosition_ = pos();
    ModalWindow::hideEvent(event);
}

void TNoSuchHORSE::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here: only Enter, a press on the list or the close button end a pick.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    ModalWindow::keyPressEvent(event);
}

}  // namespace stalvo::viewer

#include "viewer/qt/horse_index.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "viewer/qt/display_text.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::kLeft;
        case Qt::RightButton:
            return MouseButton::kRight;
        default:
            return MouseButton::kMiddle;
    }
}

ListKey KeyOf(int key) {
    return key == Qt::Key_Up     ? ListKey::kUp
           : key == Qt::Key_Down ? ListKey::kDown
                                 : ListKey::kOther;
}

}  // namespace

HorseList::HorseList(HorseIndexLogic& logic, QWidget* parent) : QListWidget(parent), logic_(logic) {
    setObjectName(QStringLiteral("HorseList"));
    setGeometry(0, 0, kHorseListWidth, kHorseListHeight);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setFont(FixedFont(kHorseLineHeight, true));
    SetTextColours(this, kPickerGrey, kYellow);
    for (int line = 0; line < kPickerLines; ++line) {
        auto* item = new QListWidgetItem(this);
        item->setSizeHint(QSize(kHorseListWidth, kHorseLineHeight));
    }
}

void HorseList::keyPressEvent(QKeyEvent* event) {
    logic_.HorseListKeyDown(KeyOf(event->key()));
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        logic_.HorseListKeyPress('\r');
        return;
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
    logic_.HorseListMouseDown(ButtonOf(event->button()));
}

TNoSuchHORSE::TNoSuchHORSE(QWidget* owner)
    : QtWindow(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      logic_(*this),
      list_(new HorseList(logic_, this)) {
    setObjectName(QStringLiteral("NoSuchHORSE"));
    setWindowTitle(QString::fromLatin1(kHorsePickerTitle));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(kHorseListWidth, kHorseListHeight);
    SetWindowColour(this, kButtonFace);
    logic_.FormCreate();
}

void TNoSuchHORSE::SetLine(int line, const std::string& text) {
    list_->item(line)->setText(Latin1Text(text));
}

void TNoSuchHORSE::keyPressEvent(QKeyEvent* event) {
    // Escape does nothing here: only Enter, a press on the list or the close button end a pick.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace stalvo::viewer

/*
 * Shows the picker's list and window and feeds their input to HorseIndexLogic. The list gets
 * kPickerLines items once, and later only their text changes, so a row number is also a line
 * number. A key is offered to the logic as a stroke, then as a character, and reaches the list's
 * standard handling only if both let it pass. A left press goes the other way round: the list
 * selects first, then the logic is told.
 */
#include "viewer/qt/horse_index.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "viewer/qt/display_text.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {
namespace {

MouseButton ButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return MouseButton::kLeft;
        case Qt::RightButton:
            return MouseButton::kRight;
        // Extra buttons, such as back and forward, count as the middle one.
        default:
            return MouseButton::kMiddle;
    }
}

}  // namespace

HorseList::HorseList(HorseIndexLogic& logic, QWidget* parent) : QListWidget(parent), logic_(logic) {
    const HorseIndexDesign design = HorseIndexDesignAt(kDesignDpi);
    setObjectName(QStringLiteral("HorseList"));
    setGeometry(0, 0, design.list.width, design.list.height);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setFont(FontOf(design.font));
    viewport()->setCursor(CursorOf(kPointers.pickerList));
    SetTextColours(this, design.colours);
    for (int line = 0; line < kPickerLines; ++line) {
        auto* item = new QListWidgetItem(this);
        item->setSizeHint(QSize(design.list.width, design.lineHeight));
    }
}

void HorseList::keyPressEvent(QKeyEvent* event) {
    if (logic_.HorseListKeyDown(StrokeOf(*event)) != KeyAnswer::kPass) {
        return;
    }
    const std::string typed = NameBytes(event->text());
    // Keys that yield no text, such as the arrows, skip this step.
    if (typed.size() == 1 && logic_.HorseListKeyPress(typed.front()) != KeyAnswer::kPass) {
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
    // Told after the selection, so SelectedLine gives the pressed row. Other buttons than the left
    // leave the selection as it was.
    logic_.HorseListMouseDown(ButtonOf(event->button()));
}

// The list keeps a reference to logic_, so logic_ has to stay declared before list_. The logic in
// turn is given this view while list_ is not yet set.
TNoSuchHORSE::TNoSuchHORSE(QWidget* owner)
    : QtModalWindow(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint),
      logic_(*this),
      list_(new HorseList(logic_, this)) {
    const HorseIndexDesign design = HorseIndexDesignAt(kDesignDpi);
    setObjectName(QStringLiteral("NoSuchHORSE"));
    setWindowTitle(
        QString::fromLatin1(design.title.data(), static_cast<qsizetype>(design.title.size())));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(ToQSize(design.client));
    SetWindowColour(this, design.background);
    // Comes last because the view's methods go through list_.
    logic_.FormCreate();
}

void TNoSuchHORSE::SetLine(int line, const std::string& text) {
    // item() gives null outside the list, so line must be from 0 to kPickerLines - 1.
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

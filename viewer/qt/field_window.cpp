/*
 * Builds a window of a name box, its suggestions and a table of lines, and hands what the user
 * does there to the features object. Typed text goes through OnBoxEdited, which can put a changed
 * text back before reporting it; a picked suggestion goes on as its row; a mouse click is caught
 * by an event filter on the list's viewport and goes on as line and character column. While the
 * features pointer is null, none of this is reported.
 */
#include "viewer/qt/field_window.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include "report/cp437.h"
#include "viewer/main_form_features.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/lines_window.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

FieldWindow::FieldWindow(QWidget* owner, const FieldWindowDesign& design)
    : QtWindow(owner),
      design_(design),
      box_(new QLineEdit(this)),
      hint_(new QLabel(Text(design.hint.caption), this)),
      list_(new QListWidget(this)),
      suggestions_(new SuggestionList(box_, this, design.suggestions)) {
    setObjectName(Text(design_.id));
    setWindowTitle(Text(design_.title));
    setModal(false);
    SetWindowColour(this, design_.background);

    box_->setObjectName(Text(design_.id) + QStringLiteral("Box"));
    box_->setGeometry(ToQRect(design_.nameBox));
    box_->setTextMargins(design_.boxMargin, 0, design_.boxMargin, 0);
    FontDesign boxFont = design_.boxFont;
    // The height depends on the measured font, so it is settled before FontOf builds the font.
    boxFont.height = FieldBoxFontHeight(design_, MeasureOf(boxFont));
    box_->setFont(FontOf(boxFont));
    box_->setFrame(false);
    SetTextColours(box_, design_.boxColours);
    // Qt sends textEdited for the user's changes and not for setText, so SetBoxText and the
    // rewrite in OnBoxEdited do not lead back here.
    connect(box_, &QLineEdit::textEdited, this, [this](const QString& text) { OnBoxEdited(text); });

    hint_->setObjectName(Text(design_.hint.id));
    hint_->setGeometry(ToQRect(design_.hint.place));
    hint_->setFont(FontOf(design_.hintFont));
    hint_->setWordWrap(true);
    SetLabelColours(hint_, design_.hintColours);

    list_->setObjectName(Text(design_.id) + QStringLiteral("Lines"));
    list_->setFont(FontOf(design_.tableFont));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The table is wider than the window: it scrolls, no line is cut.
    list_->setTextElideMode(Qt::ElideNone);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setFocusPolicy(Qt::StrongFocus);
    SetTextColours(list_, design_.tableColours);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the list itself would
    // not see them.
    list_->viewport()->installEventFilter(this);
    connect(suggestions_, &SuggestionList::picked, this, [this](int row) {
        if (features_ != nullptr) {
            features_->OnFieldSuggestionClicked(row);
        }
    });
    setTabOrder(box_, list_);
    resize(ToQSize(design_.client));
}

void FieldWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const Rect table = design_.table;
    // The table takes all the room right of and below its design corner; the design's width and
    // height are not used. With the corner at (10, 60), a window of 500 by 400 gives a table of
    // 490 by 340.
    list_->setGeometry(table.left, table.top, width() - table.left, height() - table.top);
}

void FieldWindow::Open(Rect frame) {
    OpenAt(frame);
    box_->setFocus(Qt::OtherFocusReason);
}

void FieldWindow::SetTitle(const std::string& title) {
    setWindowTitle(LocalText(title));
}

void FieldWindow::SetBoxText(const std::string& text) {
    box_->setText(Latin1Text(text));
}

void FieldWindow::OnBoxEdited(const QString& text) {
    if (features_ == nullptr) {
        return;
    }
    const std::string bytes = NameBytes(text);
    // The features answer with the text that may stand. Only that text is passed to
    // OnFieldNameEdited below, after the box shows it.
    const std::string kept = features_->OnFieldNameChanged(bytes);
    if (kept != bytes) {
        const int caret = box_->cursorPosition();
        box_->setText(Latin1Text(kept));
        // setText moves the caret to the end, so the old place is set again, cut to the new
        // length: caret 5 with 3 kept characters becomes 3. One Latin-1 byte is one character, so
        // the byte count serves as the limit.
        box_->setCursorPosition(std::min(caret, static_cast<int>(kept.size())));
    }
    features_->OnFieldNameEdited(kept);
}

void FieldWindow::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    suggestions_->ShowNames(names, selected);
}

void FieldWindow::SetLines(const std::vector<std::string>& lines, int selected) {
    // The sideways scroll position is kept over the rebuilding, so that refreshed lines do not
    // jump; setValue limits it to the bar's range.
    const int scrolled = list_->horizontalScrollBar()->value();
    list_->clear();
    const QSize row(0, design_.rowHeight);
    const QFontMetrics metrics(list_->font());
    for (const std::string& line : lines) {
        const QString text = Text(Cp437ToUtf8(line));
        auto* item = new QListWidgetItem(text, list_);
        // Without ItemIsSelectable the user cannot select a line through the list's own handling;
        // the mark is left to MarkListLine.
        item->setFlags(Qt::ItemIsEnabled);
        // Each item is as wide as its text plus 8 pixels, a text of 600 pixels making 608, so the
        // widest line decides how far the table scrolls.
        item->setSizeHint({metrics.horizontalAdvance(text) + 8, row.height()});
    }
    MarkListLine(*list_, selected);
    list_->horizontalScrollBar()->setValue(scrolled);
}

// Returning true keeps the event from the list, so its standard mouse handling does not run for
// presses, releases and double clicks.
bool FieldWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched != list_->viewport()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton) {
                return true;
            }
            const QPoint at = mouse->position().toPoint();
            const QModelIndex index = list_->indexAt(at);
            const int line = index.isValid() ? index.row() : ClickRule::kOff;
            if (event->type() == QEvent::MouseButtonPress) {
                // The character under the pointer, counted from the line's start.
                const int advance = std::max(1, QFontMetrics(list_->font()).horizontalAdvance('M'));
                // visualRect moves left with scrolling, so x counts from the line's start and not
                // from the window's edge. Scrolled by 30 pixels, a press at 50 gives 50 - (-30) =
                // 80, which is column 10 with characters 8 wide. A press off the lines gives
                // column 0.
                const int x = index.isValid() ? at.x() - list_->visualRect(index).left() : 0;
                pressColumn_ = std::max(0, x) / advance;
                click_.Press(line);
                list_->setFocus(Qt::MouseFocusReason);
            } else if (click_.Release(line) && features_ != nullptr) {
                // The line is the one under the release, the column the one remembered from the
                // press.
                features_->OnFieldLineClicked(line, pressColumn_);
            }
            return true;
        }
        case QEvent::MouseButtonDblClick:
            // Qt sends the second press of a double click as this event, so the click rule gets no
            // Press for it.
            return true;
        default:
            return false;
    }
}

// The result is UTF-8, unlike the Latin-1 bytes NameBytes makes of the box's text.
std::string FieldWindow::ClipboardText() const {
    return QGuiApplication::clipboard()->text().toStdString();
}

// Waits in the dialog's own event loop and gives nullopt on cancel. The chosen path is returned in
// the local 8-bit encoding, the one LocalText reads.
std::optional<std::string> FieldWindow::AskOpenPath(const SaveRequest& request) {
    QFileDialog dialog(this, LocalText(request.title));
    dialog.setObjectName(QStringLiteral("OpenField"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(FiltersOf(request.types));
    // The dialog starts in the folder that holds request.path; the file name itself is dropped.
    dialog.setDirectory(QFileInfo(LocalText(request.path)).absolutePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toLocal8Bit().toStdString();
}

std::vector<std::string> FieldWindow::ShownLines() const {
    return ListLines(*list_);
}

int FieldWindow::SelectedLine() const {
    return ListSelectedLine(*list_);
}

}  // namespace stalvo::viewer

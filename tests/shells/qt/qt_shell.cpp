// The shell cases on the Qt windows: each case starts the viewer's windows as the program makes
// them, on a profile of its own, and drives them with Qt Test's key and mouse events on the
// offscreen platform (a 1920 × 1080 screen at 96 dpi, offscreen.json; the platform's config
// gives the screen's size in Qt's device-independent pixels and its device pixel ratio).
//
//   qt_shell_cases [--screen=WxH] [--dpi=N] [filter]   runs the cases of the screen its windows
//   are on (1920 × 1080 device pixels at 96 dpi unless given) whose name holds `filter` (all
//   without one)
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFileDialog>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <stdexcept>

#include "common/layout.h"
#include "tests/shells/shell_cases.h"
#include "tests/support/own_home.h"
#include "viewer/qt/grid_painter.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/style.h"
#include "viewer/qt/viewer_start.h"
#include "viewer/qt/window.h"

namespace stalvo::shells {
namespace {

using viewer::TMainForm;

constexpr int kModalWaitMs = 20000;  // generous: the machine may be loaded

// The Qt key the viewer's name box takes for `key` (viewer/qt/name_edit.h), the other way round.
Qt::Key QtKeyOf(Key key) {
    // Letters and digits carry their own ASCII codes in Key, so they map by distance from the
    // start of their run: 'C' gives Qt::Key_A + 2, which is Qt::Key_C. What fits neither run is
    // tried as a function key and then in the table of named keys.
    const int code = static_cast<int>(key);
    if (code >= 'A' && code <= 'Z') {
        return static_cast<Qt::Key>(Qt::Key_A + (code - 'A'));
    }
    if (code >= '0' && code <= '9') {
        return static_cast<Qt::Key>(Qt::Key_0 + (code - '0'));
    }
    // Counted from kF1, so kF1 + 4 gives 4 and Qt::Key_F5. A code below kF1 gives a negative
    // number here, which is why the test has a lower bound as well as an upper one.
    const int function = code - static_cast<int>(Key::kF1);
    if (function >= 0 && function < viewer::kFunctionKeys) {
        return static_cast<Qt::Key>(Qt::Key_F1 + function);
    }
    // The table is the viewer's own, so a key added there is known to the shell cases without a
    // second list to keep in step.
    for (const viewer::NamedKey& named : viewer::NamedKeys()) {
        if (named.key == key) {
            return named.qt;
        }
    }
    // A key without a counterpart stops the case here, rather than letting it go on with a key
    // press that was not the one it asked for.
    throw std::runtime_error("no Qt key for key " + std::to_string(code));
}

// The top-level windows shown now.
QWidgetList ShownWindows() {
    // Qt's list of top-level widgets holds hidden windows too, so visibility is tested. Press
    // compares two of these lists to find the windows that a key brought up.
    QWidgetList shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            shown.push_back(window);
        }
    }
    return shown;
}

// The message boxes the program shows, read as a user sees them (their title, their text and
// the lines under it, a line feed apart) and closed from within their own loop.
class BoxReader final : public QObject {
  public:
    // A filter on the application object sees the events of the program's widgets before the
    // widgets do, so boxes are caught without knowing who opens them. It needs the QApplication to
    // exist, and to outlive the reader.
    BoxReader() { qApp->installEventFilter(this); }
    ~BoxReader() override { qApp->removeEventFilter(this); }
    BoxReader(const BoxReader&) = delete;
    BoxReader& operator=(const BoxReader&) = delete;

    // The Show event comes while the box is still being opened. Reading and closing it are
    // therefore put off by a zero timer, which fires once an event loop runs, and for a modal box
    // that is its own. The guarded pointer covers a box that is gone by then. Returning false lets
    // the event through, so the box is really shown.
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (box != nullptr && event->type() == QEvent::Show) {
            QTimer::singleShot(0, this, [this, open = QPointer<QMessageBox>(box)] {
                if (open == nullptr) {
                    return;
                }
                // A box with text "A" and informative text "B" is recorded as "A", a line feed and
                // "B"; without informative text it is "A" alone. Both vectors get one entry per
                // box before the box is accepted, so message i belongs to title i.
                std::string lines = open->text().toLocal8Bit().toStdString();
                const std::string under = open->informativeText().toLocal8Bit().toStdString();
                lines += under.empty() ? "" : "\n" + under;
                messages.push_back(lines);
                titles.push_back(open->windowTitle().toLocal8Bit().toStdString());
                open->accept();
            });
        }
        return false;
    }
    std::vector<std::string> messages;
    std::vector<std::string> titles;
};

Rect RectOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

std::string Latin1(const QString& text) {
    return text.toLatin1().toStdString();
}

// Calls `act` with the application's modal window once one shows, from within its loop; the
// window is closed a while after if `act` left it open. The wait ends with `owner` (the shell):
// a case's `act` never reaches into the next case.
void OnModal(QObject* owner, std::function<void(QWidget*)> act) {
    // The timer is a child of the owner, so destroying the owner also ends the wait. It ticks each
    // 10 ms and the count starts at 20000 / 10 = 2000, which gives the modal window about 20
    // seconds to show. The count is shared because the lambda's own captures are const.
    auto* poll = new QTimer(owner);
    auto left = std::make_shared<int>(kModalWaitMs / 10);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, left, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        // The count goes down only on ticks that find no modal window. On the tick that brings it
        // to 0 control falls through, the timer is stopped, and the second null test leaves
        // without calling `act`.
        if (modal == nullptr && --*left > 0) {
            return;
        }
        // The timer is stopped before `act` runs: `act` may send events and wait in a nested loop,
        // and a further tick there would call it a second time. deleteLater keeps the timer alive
        // while its own timeout is still being handled.
        poll->stop();
        poll->deleteLater();
        if (modal == nullptr) {
            return;
        }
        act(modal);
        // This closing belongs to the application and not to the owner, so it still happens when
        // the shell has gone. The 2 seconds count from the return of `act`, and the guarded
        // pointer turns null if the window is destroyed in the meantime.
        QPointer<QWidget> open(modal);
        QTimer::singleShot(2000, qApp, [open] {
            if (open && open->isVisible()) {
                open->close();
            }
        });
    });
    poll->start(10);
}

// A font as the shell got it: measured as its windows measure one, its weight as matched.
FontShot ShotOf(const QFont& font) {
    // QFont holds the weight that was asked for, while QFontInfo tells the weight of the font the
    // system matched. Weights above Medium count as bold, so DemiBold does and Medium does not.
    const QFontMetrics metrics(font);
    return {font.pixelSize(),
            {metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()},
            QFontInfo(font).weight() > QFont::Medium};
}

// Drives one set of viewer windows on a temporary home folder. Steps that use the keyboard first
// call SettleFocus, so that their events reach the window a user would be typing in. The questions
// read the widgets' present state, and modal windows are answered by waits armed beforehand. Needs
// a running QApplication.
class QtShell final : public Shell {
  public:
    explicit QtShell(const ShellCase& c) {
        if (!home_.isValid()) {
            throw std::runtime_error("no temporary folder");
        }
        // The profile has to be in place before Start, which hands its folder to the viewer. The
        // box reader is a member with an initializer, so it is already listening here and also
        // catches boxes shown while the windows are being made.
        MakeProfile(Home(), c.fillers);
        Start();
    }
    // Takes the windows down while the error box, its reader and the home folder still stand.
    ~QtShell() override { windows_.Reset(); }

    std::string Home() const override { return home_.path().toStdString(); }

    void Restart(const std::function<void()>& whileClosed) override {
        // Closing comes first, so that the main window goes through its close handling as it does
        // for a user, and then the windows are destroyed. `whileClosed` can thus change the
        // profile's files with no window open on them. Start then builds new windows on the same
        // home folder.
        windows_.MainForm->close();
        windows_.Reset();
        if (whileClosed) {
            whileClosed();
        }
        Start();
    }

    void Type(std::string_view text) override {
        SettleFocus();
        // Text goes to the name box unless the field window's own box has the focus. That is asked
        // after SettleFocus, since before it the focus may still be on its way to another window.
        QWidget* target = main().nameEdit();
        if (QApplication::focusWidget() == main().fieldWindow()->box()) {
            target = main().fieldWindow()->box();
        }
        // Each byte becomes one character here. 'é' is 0xE9 and takes the second way: upper-cased
        // it is 0xC9, the value of Qt::Key_Eacute, and the event carries 'é' itself as its text.
        for (const QChar c : QString::fromLatin1(text.data(), text.size())) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, c.toLatin1());
            } else {
                // A letter of the 8-bit set beyond ASCII, as a keyboard layout that has it types
                // it: its own key code (Latin-1's letters are Qt's keys) and its character.
                QTest::sendKeyEvent(QTest::Click, target,
                                    static_cast<Qt::Key>(c.toUpper().unicode()), QString(c),
                                    Qt::NoModifier);
            }
        }
    }

    // Fills the clipboard and does no more, so a case can paste by a key stroke. Paste below calls
    // the name box directly, whatever key the viewer uses for it.
    void SetClipboard(std::string_view utf8) override {
        QApplication::clipboard()->setText(
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    }

    void Paste(std::string_view utf8) override {
        SettleFocus();
        QApplication::clipboard()->setText(
            QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        main().nameEdit()->paste();
    }

    void Press(KeyStroke stroke) override {
        SettleFocus();
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) {
            target = main().nameEdit();
        }
        // The windows shown before the key are noted so that the wait below concerns new ones. If
        // the key opens a window that runs its own loop, keyClick returns only after that loop
        // ends, so WhenModal, AnswerSave or AnswerPrint has to be armed before Press is called.
        const QWidgetList before = ShownWindows();
        QTest::keyClick(target, QtKeyOf(stroke.key),
                        (stroke.control ? Qt::ControlModifier : Qt::NoModifier) |
                            (stroke.alt ? Qt::AltModifier : Qt::NoModifier));
        // A window the key brought up has the keyboard before the next step.
        for (QWidget* shown : ShownWindows()) {
            if (!before.contains(shown)) {
                (void)QTest::qWaitForWindowActive(shown);
            }
        }
    }

    // Sends nothing: the key event is built as Press would send it and put through the viewer's
    // own decoding. A stroke that comes back changed means that QtKeyOf and StrokeOf disagree
    // about it.
    KeyStroke StrokeSeen(KeyStroke stroke) const override {
        const QKeyEvent event(QEvent::KeyPress, QtKeyOf(stroke.key),
                              (stroke.control ? Qt::ControlModifier : Qt::NoModifier) |
                                  (stroke.alt ? Qt::AltModifier : Qt::NoModifier));
        return viewer::StrokeOf(event);
    }

    void ClickFieldLine(int line, int column) override {
        QListWidget* list = main().fieldWindow()->list();
        if (line >= list->count()) {
            throw std::runtime_error("no such line of the field");
        }
        const QRect place = list->visualItemRect(list->item(line));
        // The click lands in the middle of a character cell. With an advance of 8, column 3 is 3 *
        // 8 + 4 = 28 pixels from the line's left edge. This relies on the list's font giving its
        // characters the width of 'M'.
        const int advance = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('M'));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          {place.left() + column * advance + advance / 2, place.center().y()});
    }

    void ClickSuggestion(int row) override {
        QListWidget* list = main().suggestionList();
        if (row >= list->count()) {
            throw std::runtime_error("no such suggestion");
        }
        // An item's rectangle is in the coordinates of the viewport, which is also the widget that
        // takes the list's mouse events. Sending the click to the list itself would miss by the
        // width of its frame.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    void Drag(MainPoint from, MainPoint to) override {
        // The events go to the window and not to a widget, so Qt finds the widget under the press
        // by itself and hands it the release too, even over another widget. That is what makes
        // this a drag and not two unrelated events.
        QWindow* window = main().windowHandle();
        QTest::mousePress(window, Qt::LeftButton, {}, PointOf(from));
        QTest::mouseRelease(window, Qt::LeftButton, {}, PointOf(to));
    }

    // Where `point` is in the main window, window pixels.
    QPoint PointOf(MainPoint point) {
        // The design is taken at its own dpi because widget coordinates are device-independent: on
        // a denser screen Qt does the scaling and these places stay the same.
        const viewer::MainWindowDesign design = viewer::MainDesign(viewer::kDesignDpi);
        switch (point.over) {
            case MainPoint::Over::kSuggestion: {
                QListWidget* list = main().suggestionList();
                if (point.index >= list->count()) {
                    throw std::runtime_error("no such suggestion");
                }
                // The row's centre is in viewport coordinates and Drag needs window coordinates.
                // mapTo demands that the main window be an ancestor of the list's viewport.
                return list->viewport()->mapTo(
                    &main(), list->visualItemRect(list->item(point.index)).center());
            }
            case MainPoint::Over::kLabel: {
                const viewer::Rect place =
                    design.labels.at(static_cast<std::size_t>(point.index)).place;
                return {place.left + place.width / 2, place.top + place.height / 2};
            }
            case MainPoint::Over::kPane:
                return main().glass()->geometry().center();
            case MainPoint::Over::kBackground:
                break;
        }
        // Between the CHART and TRAINER labels.
        const viewer::Rect chart = design.labels[0].place;
        // The middle of the gap: with CHART at 10 and 50 wide and the next label at 80, the gap is
        // 80 - 10 - 50 = 20 wide and x is 10 + 50 + 10 = 70. The height is the middle of the CHART
        // label.
        return {
            chart.left + chart.width + (design.labels[1].place.left - chart.left - chart.width) / 2,
            chart.top + chart.height / 2};
    }

    void ClickLine(Window window, int line) override {
        // Whatever is not the chart window is taken as the records window here, as it is in
        // ListColumns and ListFont. Those two are the windows to ask about.
        QListWidget* list = window == Window::kChart ? main().chartWindow()->list()
                                                     : main().recordsWindow()->list();
        if (line >= list->count()) {
            throw std::runtime_error("no such line");
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(line)).center());
    }

    viewer::Pointer PointerOver(Area area) const override {
        // No pointer is moved: the cursor set on the widget is read, or the one it inherits from
        // its parent when it has none of its own. For lists the viewport is asked, since that is
        // what lies under the pointer.
        const QWidget* widget = nullptr;
        switch (area) {
            case Area::kMainWindow:
                widget = &main();
                break;
            case Area::kNameBox:
                widget = main().nameEdit();
                break;
            case Area::kPane:
                widget = main().glass();
                break;
            case Area::kLabel:
                widget = main().findChild<QWidget*>(QStringLiteral("TrainerLabel"));
                break;
            case Area::kSuggestions:
                widget = main().suggestionList()->viewport();
                break;
            case Area::kPickerList:
                widget = windows_.NoSuchHORSE->list()->viewport();
                break;
            case Area::kChartLines:
                widget = main().chartWindow()->list()->viewport();
                break;
            case Area::kRecordsLines:
                widget = main().recordsWindow()->list()->viewport();
                break;
            case Area::kGraph:
                widget = main().graphWindow()->view();
                break;
        }
        switch (widget->cursor().shape()) {
            case Qt::PointingHandCursor:
                return viewer::Pointer::kHand;
            case Qt::ForbiddenCursor:
                return viewer::Pointer::kNoEntry;
            case Qt::ArrowCursor:
                return viewer::Pointer::kArrow;
            default:
                throw std::runtime_error("a pointer the design has not");
        }
    }

    void ClickLabel(Window target) override {
        // Labels are found by their object names, so renaming one in the viewer breaks this
        // lookup. A target other than the trainer or jockey window means the chart label. The
        // click has no position and so goes to the label's centre.
        const QString name = target == Window::kTrainer  ? QStringLiteral("TrainerLabel")
                             : target == Window::kJockey ? QStringLiteral("JockeyLabel")
                                                         : QStringLiteral("ChartLabel");
        auto* label = main().findChild<QWidget*>(name);
        if (label == nullptr) {
            throw std::runtime_error("no label " + name.toStdString());
        }
        QTest::mouseClick(label, Qt::LeftButton);
    }

    void Activate(Window window) override {
        QWidget* shown = WidgetOf(window);
        shown->activateWindow();
        // The main window counts as active while one of its tool windows is: wait for the
        // window itself.
        (void)QTest::qWaitFor([shown] { return QApplication::activeWindow() == shown; }, 5000);
    }

    void Close(Window window) override { WidgetOf(window)->close(); }

    void WhenModal(std::function<void(Window)> inside) override {
        // Arms the wait and returns at once; `inside` runs later, from the modal window's loop.
        // The timer hangs on waits_ and goes with the shell, so the captured `this` is still good
        // whenever it fires.
        OnModal(&waits_,
                [this, inside = std::move(inside)](QWidget* modal) { inside(KindOf(modal)); });
    }

    void AnswerSave(std::optional<std::string> path, int type) override {
        OnModal(&waits_, [path, type](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (dialog == nullptr) {
                return;
            }
            // No path stands for a cancelled dialog. Otherwise `type` counts the dialog's name
            // filters from 0. The filter is chosen before the name is typed, so that nothing the
            // dialog does to the name on a change of filter can alter the path.
            if (!path) {
                dialog->reject();
                return;
            }
            dialog->selectNameFilter(dialog->nameFilters().value(type));
            // Typed into the name field, as a user does: the dialog's own choice of file may
            // still land from its folder's loading after a selectFile().
            dialog->selectFile(QString::fromStdString(*path));
            // This is the object name Qt gives the line edit inside its own file dialog. A native
            // dialog has no such child, hence the test for null.
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(QString::fromStdString(*path));
            }
            // QFileDialog makes accept() protected while QDialog has it public, so the call goes
            // through the base class. It is virtual, so the file dialog's own acceptance still
            // runs.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    void AnswerPrint(bool print) override {
        OnModal(&waits_, [print](QWidget* modal) {
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                print ? dialog->accept() : dialog->reject();
            }
        });
    }

    // A character beyond Latin-1 the box still shows reads as '?'.
    std::string NameText() const override { return Latin1(main().nameEdit()->text()); }

    NameFit NameBoxFit() const override {
        viewer::NameEdit* box = main().nameEdit();
        const QRect inside = box->contentsRect();
        const QRect caret = box->blockCaretRect();
        // The first value is the character at the left edge, 0 while the text has not scrolled.
        // QRect::right() is the last pixel inside, so 1 is added to get the edge after it: a
        // rectangle at 0 that is 100 wide has right() 99 and gives 100. The caret is wholly in
        // view while the second value is not above the third.
        return {box->cursorPositionAt(QPoint(inside.left() + 1, inside.center().y())),
                caret.right() + 1, inside.right() + 1};
    }

    Rect NameCaret() const override {
        viewer::NameEdit* box = main().nameEdit();
        // Without the focus the answer is an empty rectangle, so a case can tell a box with no
        // caret from one whose caret has moved.
        return box->hasFocus() ? RectOf(box->blockCaretRect()) : Rect{};
    }

    bool Shows(Window window) const override {
        const QWidget* shown = WidgetOf(window);
        return shown != nullptr && shown->isVisible();
    }

    Rect Frame(Window window) const override { return RectOf(WidgetOf(window)->frameGeometry()); }

    Rect NameBoxFrame() const override {
        // Mapped to the screen, so that the result can be compared with Frame and WorkArea, which
        // are in screen coordinates as well. ClientOf and LegendPane count from their own window's
        // corner instead.
        const QWidget* box = main().nameEdit();
        return RectOf(QRect(box->mapToGlobal(QPoint(0, 0)), box->size()));
    }

    Rect WorkArea() const override {
        return RectOf(QGuiApplication::primaryScreen()->availableGeometry());
    }

    std::vector<std::string> Suggestions() const override {
        const QListWidget* list = main().suggestionList();
        std::vector<std::string> names;
        // A hidden list still holds its items, so visibility is asked first. Only rows lying
        // wholly inside the viewport are named: one cut off at the lower edge fails contains() and
        // is left out, as are rows that have to be scrolled to.
        if (list->isVisible()) {
            const QRect view = list->viewport()->rect();
            for (int i = 0; i < list->count(); ++i) {
                if (view.contains(list->visualItemRect(list->item(i)))) {
                    names.push_back(Latin1(list->item(i)->text()));
                }
            }
        }
        return names;
    }

    int SuggestionSelected() const override {
        const QListWidget* list = main().suggestionList();
        // A list can have a current row that is not selected, so both are tested. -1 means that no
        // suggestion is chosen.
        return list->currentItem() != nullptr && list->currentItem()->isSelected()
                   ? list->currentRow()
                   : -1;
    }

    std::vector<std::string> PickerLines() const override {
        std::vector<std::string> lines;
        const QListWidget* list = windows_.NoSuchHORSE->list();
        for (int i = 0; i < list->count(); ++i) {
            lines.push_back(Latin1(list->item(i)->text()));
        }
        return lines;
    }

    int PickerSelected() const override { return windows_.NoSuchHORSE->list()->currentRow(); }

    std::vector<int> PickerWholeLines() const override {
        const QListWidget* list = windows_.NoSuchHORSE->list();
        // The same test as for suggestions, but with row numbers as the answer: a list of 31 lines
        // that has room for 30 and a half gives 30 numbers.
        const QRect view = list->viewport()->rect();
        std::vector<int> whole;
        for (int i = 0; i < list->count(); ++i) {
            if (view.contains(list->visualItemRect(list->item(i)))) {
                whole.push_back(i);
            }
        }
        return whole;
    }

    Rect ClientOf(Window window) const override {
        const QWidget* shown = WidgetOf(window);
        return {0, 0, shown->width(), shown->height()};
    }

    Rect LegendPane() const override {
        const QWidget* text = main().legendWindow()->textBox();
        return RectOf(QRect(text->mapTo(text->window(), QPoint(0, 0)), text->size()));
    }

    std::vector<Rect> TrainerLists() const override {
        std::vector<Rect> lists;
        for (const QListWidget* list : windows_.NoSuchTRAINER->findChildren<QListWidget*>()) {
            lists.push_back(RectOf(list->geometry()));
        }
        // findChildren goes by the order in which the children were made, not by their place on
        // the screen. Sorting by the left edge gives the cases a left-to-right order that does not
        // depend on how the window is built.
        std::sort(lists.begin(), lists.end(),
                  [](const Rect& a, const Rect& b) { return a.left < b.left; });
        return lists;
    }

    std::string LegendText() const override {
        return main().legendWindow()->textBox()->toPlainText().toStdString();
    }

    std::vector<std::string> ChartLines() const override {
        return main().chartWindow()->ShownLines();
    }
    int ChartSelected() const override { return main().chartWindow()->SelectedLine(); }
    int RecordsSelected() const override { return main().recordsWindow()->SelectedLine(); }
    std::vector<std::string> RecordsLines() const override {
        return main().recordsWindow()->ShownLines();
    }
    std::vector<std::string> FieldLines() const override {
        return main().fieldWindow()->ShownLines();
    }
    int FieldSelected() const override { return main().fieldWindow()->SelectedLine(); }
    std::string Title(Window window) const override {
        return WidgetOf(window)->windowTitle().toStdString();
    }
    int ListColumns(Window window) const override {
        const QListWidget* list = window == Window::kChart ? main().chartWindow()->list()
                                                           : main().recordsWindow()->list();
        const int width = QFontMetrics(list->font()).horizontalAdvance(QLatin1Char('M'));
        // Whole characters to a line: a viewport 645 pixels wide with characters of 8 holds 80. A
        // font that measures 0 gives 0 columns rather than a division by zero.
        return width > 0 ? list->viewport()->width() / width : 0;
    }
    Size LegendCell() const override {
        const QFontMetrics metrics(main().legendWindow()->textBox()->font());
        // Line spacing and not height, because lines of text follow each other at the height plus
        // the font's leading. LegendCells divides by this to count lines.
        return {metrics.horizontalAdvance(QLatin1Char('M')), metrics.lineSpacing()};
    }
    Size LegendCells() const override {
        const QPlainTextEdit* text = main().legendWindow()->textBox();
        // The scroll bars follow the text's layout, which waits among the posted events.
        QApplication::processEvents();
        // The document keeps its margin on both sides, so it is taken off twice: a viewport 408
        // wide with a margin of 4 leaves 400, which is 50 cells of 8. The viewport already
        // excludes any scroll bars that are shown, hence the events handled first.
        const int margin = static_cast<int>(text->document()->documentMargin());
        const QSize area = text->viewport()->size() - QSize(2 * margin, 2 * margin);
        const Size cell = LegendCell();
        return {cell.width > 0 ? area.width() / cell.width : 0,
                cell.height > 0 ? area.height() / cell.height : 0};
    }
    // Qt scales its windows itself, at 96 device-independent pixels an inch: no case asks it.
    Rect ChangeDpi(Window, int) override {
        throw std::logic_error("the Qt windows answer a dpi change themselves");
    }
    std::pair<bool, bool> LegendScrollBars() const override {
        const QPlainTextEdit* text = main().legendWindow()->textBox();
        // The scroll bars follow the text's layout, which waits among the posted events.
        QApplication::processEvents();
        return {text->horizontalScrollBar()->isVisible(), text->verticalScrollBar()->isVisible()};
    }
    std::string ToolOutput(const std::vector<std::string>& before, const std::string& path,
                           const std::vector<std::string>& after) override {
        // The first entry of `before` is the program, so `before` must not be empty. The path is
        // decoded in the system's 8-bit encoding, while the other arguments are read as UTF-8.
        QStringList list;
        for (const std::string& argument : before) {
            list << QString::fromStdString(argument);
        }
        list << QString::fromLocal8Bit(path.c_str());
        for (const std::string& argument : after) {
            list << QString::fromStdString(argument);
        }
        const QString program = list.takeFirst();
        QProcess process;
        process.start(program, list);
        // A program that does not start, takes over 30 seconds or ends with a code other than 0
        // gives an empty string, the same as one that prints nothing.
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            return {};
        }
        return process.readAllStandardOutput().toStdString();
    }

    bool WaitFor(const std::function<bool()>& done) override {
        // Qt's events are handled between the looks at `done`, so timers and repaints go on during
        // the wait. After 10 seconds the answer is false.
        return QTest::qWaitFor([&] { return done(); }, 10000);
    }
    std::string GraphHorse() const override {
        return main().graphWindow()->view()->graph().horseName;
    }

    std::string Clipboard() const override {
        // Carriage returns are dropped, so that text copied with CR LF line ends compares equal to
        // text with line feeds alone on any platform.
        return QGuiApplication::clipboard()->text().remove(QLatin1Char('\r')).toStdString();
    }

    std::vector<std::string> Errors() const override { return reader_->messages; }
    std::vector<std::string> ErrorTitles() const override { return reader_->titles; }

    ShellScale Scale() const override {
        const viewer::ScreenInfo screen = viewer::PrimaryScreenInfo();
        return {screen.dpi, screen.layoutDpi, main().devicePixelRatioF()};
    }

    PaneShot Pane() const override {
        viewer::Glass* glass = main().glass();
        // grab() paints the pane at the screen's pixel ratio, so the image is in device pixels
        // while the rectangle and cell size below are device-independent: at a ratio of 2, a pane
        // 100 wide gives rows of 200 characters. RGB32 has no alpha, which lets the colours be
        // compared exactly.
        const QImage image = glass->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QColor text = viewer::Colour(viewer::MainDesign(viewer::kDesignDpi).paneColours.text);
        PaneShot shot{
            RectOf(glass->geometry()), {glass->cellSize().width(), glass->cellSize().height()}, {}};
        for (int y = 0; y < image.height(); ++y) {
            std::string row;
            for (int x = 0; x < image.width(); ++x) {
                // Only the exact text colour counts as ink; a pixel blended at the edge of a
                // letter would read as '.'.
                row += image.pixelColor(x, y) == text ? '#' : '.';
            }
            shot.pixels.push_back(row);
        }
        return shot;
    }

    FontShot PaneFont() const override {
        viewer::Glass* glass = main().glass();
        glass->grab();  // the cells' font is made for the cells it paints
        return ShotOf(glass->cellFont());
    }
    FontShot ListFont(Window window) const override {
        const QListWidget* list = window == Window::kChart ? main().chartWindow()->list()
                                                           : main().recordsWindow()->list();
        return ShotOf(list->font());
    }
    Size Measure(const viewer::FontDesign& font) const override {
        return viewer::MeasureOf(font)(font.height);
    }

    std::vector<std::string> PaintedGrid(const viewer::TextGrid& grid, Size cell) const override {
        const QSize size(cell.width, cell.height);
        const QColor text(0, 255, 255);
        const QColor background(0, 78, 152);
        // Paints with no window at all, at one image pixel to a cell pixel: cells of 8 × 16 and 25
        // rows give an image 400 pixels high. A new QImage holds undefined pixels, so it is filled
        // before anything is drawn.
        QImage image(cell.width * viewer::kGridColumns, cell.height * grid.RowCount(),
                     QImage::Format_RGB32);
        image.fill(background);
        {
            // The painter lives in a block of its own so that it has finished with the image
            // before the pixels are read below.
            QPainter painter(&image);
            viewer::PaintGrid(painter, grid, {viewer::CellFont(size), size, text, background},
                              QPoint(0, 0), grid.RowCount(), 0);
        }
        std::vector<std::string> rows;
        for (int y = 0; y < image.height(); ++y) {
            std::string row;
            for (int x = 0; x < image.width(); ++x) {
                row += image.pixelColor(x, y) == text ? '#' : '.';
            }
            rows.push_back(row);
        }
        return rows;
    }

  private:
    void Start() {
        // Everything that could differ from one run or machine to the next is fixed here: today is
        // a set date, making a shortcut does nothing, and the profile and the documents folder
        // both lie in the temporary home.
        viewer::ViewerSetup setup;
        setup.profile = Home();
        setup.ownPath = ExecFolder(Home()) + "Stalvo32";
        setup.createShortcut = [](const std::string&, const std::string&) {};
        setup.today = [] { return CalendarDate{2018, 8, 1}; };
        setup.documentsFolder = Home() + "/Documents";
        windows_ = viewer::CreateViewerWindows(setup, box_);
        windows_.MainForm->show();
        windows_.MainForm->activateWindow();
        // Without an active window the key events of the first step would have no focus to go to,
        // so the case fails here with a clear reason. When this throws from the constructor the
        // destructor does not run, but the members already made are still destroyed.
        if (!QTest::qWaitForWindowActive(windows_.MainForm.get())) {
            throw std::runtime_error("the main window did not become active");
        }
        windows_.MainForm->nameEdit()->setFocus(Qt::OtherFocusReason);
    }

    TMainForm& main() const { return *windows_.MainForm; }

    // After a modal window the main window has the keyboard again once the window system says
    // so (the offscreen platform needs asking); a step waits for that unless a modal window or the
    // legend or graph is active.
    void SettleFocus() const {
        // Three ways out: a modal window is given the keyboard and waited for; one of the
        // program's other windows that is already active is remembered and left alone; otherwise
        // the window remembered last, or the main one, is activated again.
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // A modal window takes the keyboard once the window system has activated it; a key
            // pressed before that would go to the window below.
            const auto inside = [modal] {
                const QWidget* focus = QApplication::focusWidget();
                return focus != nullptr && (focus == modal || modal->isAncestorOf(focus));
            };
            if (!inside()) {
                modal->activateWindow();
                (void)QTest::qWaitFor(inside, 5000);
            }
            return;
        }
        QWidget* active = QApplication::activeWindow();
        if (active != nullptr &&
            (active == WidgetOf(Window::kMain) || active == WidgetOf(Window::kLegend) ||
             active == WidgetOf(Window::kGraph) || active == WidgetOf(Window::kChart) ||
             active == WidgetOf(Window::kRecords) || active == WidgetOf(Window::kField))) {
            // Remembered for the step after a dialog. The pointer is guarded, so when Restart
            // destroys the window it turns null and the main window is chosen instead, as it is
            // when the remembered window has been hidden.
            lastActive_ = active;
            return;
        }
        // The offscreen platform gives the keyboard back to no window by itself, where a window
        // manager gives it to the window that had it before a dialog.
        QWidget* back = lastActive_ != nullptr && lastActive_->isVisible()
                            ? lastActive_.data()
                            : static_cast<QWidget*>(windows_.MainForm.get());
        back->activateWindow();
        (void)QTest::qWaitForWindowActive(back);
    }

    QWidget* WidgetOf(Window window) const {
        switch (window) {
            case Window::kMain:
                return windows_.MainForm.get();
            case Window::kHorseIndex:
                return windows_.NoSuchHORSE.get();
            case Window::kLegend:
                return main().legendWindow();
            case Window::kGraph:
                return main().graphWindow();
            case Window::kTrainer:
                return windows_.NoSuchTRAINER.get();
            case Window::kJockey:
                return windows_.NoSuchJOCKEY.get();
            case Window::kChart:
                return main().chartWindow();
            case Window::kRecords:
                return main().recordsWindow();
            case Window::kField:
                return main().fieldWindow();
        }
        return nullptr;
    }

    Window KindOf(const QWidget* modal) const {
        // Only these three of the program's own windows are told apart. Any other modal window,
        // such as a file or print dialog, is reported as kMain, which a case can take to mean none
        // of the three.
        for (const Window window : {Window::kHorseIndex, Window::kTrainer, Window::kJockey}) {
            if (WidgetOf(window) == modal) {
                return window;
            }
        }
        return Window::kMain;
    }

    // The order of these members matters, since they are destroyed from the last to the first: the
    // windows go before the reader and the error box handed to them, and the temporary folder is
    // removed after they have all gone.
    QTemporaryDir home_;
    QObject waits_;                         // the armed waits for modal windows
    mutable QPointer<QWidget> lastActive_;  // the last of the windows that had the keyboard
    viewer::CriticalErrorBox box_;          // the shell's own, read by reader_
    std::unique_ptr<BoxReader> reader_ = std::make_unique<BoxReader>();
    viewer::ViewerWindows windows_;
};

}  // namespace
}  // namespace stalvo::shells

int main(int argc, char** argv) {
    // A home of the test's own, and Qt's own files of the user (the file dialog's history) in
    // test folders there (~/.qttest).
    stalvo::test::UseOwnHomeOutsideCtest();
    QStandardPaths::setTestModeEnabled(true);
    // QApplication takes its own options, such as -platform, out of argc and argv. The runner's
    // arguments are parsed after that and see what is left. It also has to outlive the shells made
    // below, whose windows and event filter depend on it.
    QApplication application(argc, argv);
    return stalvo::shells::RunShellCases(
        stalvo::shells::ShellKind::kQt,
        [](const stalvo::shells::ShellCase& c) {
            // A new shell for each call, so a case starts with a fresh home folder and fresh
            // windows.
            return std::make_unique<stalvo::shells::QtShell>(c);
        },
        stalvo::shells::ParseRunnerArguments(argc, argv));
}

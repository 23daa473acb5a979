// The main window driven as a user drives it: the name box, the text pane, the labels and the
// secondary windows, the creation handler's errors and the report shown again at the next start.
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include <QClipboard>
#include <QMessageBox>

#include "viewer/name_rules.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/glass.h"
#include "viewer/qt/horse_index.h"
#include "viewer/qt/secondary_windows.h"
#include "viewer/qt/style.h"
#include "viewer_harness.h"

using namespace stalvo;
using namespace stalvo::viewer;
using namespace stalvo::viewer::testing;

// Drives a real main window with key and mouse events, then checks what reached the disk and the
// screen. A typical test builds a Profile, which supplies the folders and data files, starts a
// Viewer on it, and compares the report file with ExpectedReport and the pane's grid with GridOf
// of the same report. The report file is the state shared between two Viewers on one Profile, so a
// test that needs an earlier report writes it before constructing the Viewer. Windows that block
// are handled by arming WhenModal before the event that opens them; its callback has to close the
// window, or the event would not return.
class MainWindowTest : public QObject {
    Q_OBJECT
  private slots:
    void nameBoxTakesUpperCaseLettersOnly_data();
    void nameBoxTakesUpperCaseLettersOnly();
    void enterWritesTheReportAndShowsItDecoded();
    void emptyNameEmptiesReportAndPane();
    void clickOnPaneRunsExitThenMovesWindowToTop();
    void windowLayoutAndCreation();
    void rulerAtFirstStartLastReportAtNext();
    void creationErrorIsShownAndProgramRunsOn();
    void labelsOpenTheirWindows();
    void doubleClickShowsScreenSizeAndDpi();
    void nameBytesAreLatin1();
    void caretAtStartPasteAndThirtyCharactersVisible();
    void pickerFontAndOwnedWindows();
    void errorBoxNamesTheFileAndClosesUnattended();
    void splashIsTitledSizedAndCentred();
};

// Qt Test pairs this with nameBoxTakesUpperCaseLettersOnly by the _data suffix and runs that
// function once per row. The column names and types must match the QFETCH lines there.
void MainWindowTest::nameBoxTakesUpperCaseLettersOnly_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Digits are dropped, not turned into blanks, and letters are raised: of 1, a, 2, b only A and
    // B remain.
    QTest::newRow("digits and lower case") << "1a2b"
                                           << "AB";
    // The blank, the apostrophe and the hyphen are kept and only the 2 goes, so 13 typed
    // characters leave 12.
    QTest::newRow("blanks and marks pass") << "miss o'hara-2"
                                           << "MISS O'HARA-";
    // The limit is 30: the first 30 x's appear as capitals and the last one changes nothing.
    QTest::newRow("31st character refused")
        << QString(31, QLatin1Char('x')) << QString(30, QLatin1Char('X'));
}

void MainWindowTest::nameBoxTakesUpperCaseLettersOnly() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    QTest::keyClicks(&viewer.nameEdit(), typed);
    QCOMPARE(viewer.nameEdit().text(), shown);
    QVERIFY(viewer.nameEdit().blockCaretShown());
    // The design is asked for its caret at kDesignDpi, so this holds only while the window itself
    // is laid out at that resolution.
    QCOMPARE(viewer.nameEdit().blockCaretRect().size(),
             QSize(MainDesign(kDesignDpi).caret.width, MainDesign(kDesignDpi).caret.height));
    QVERIFY(viewer.box.messages.isEmpty());
}

void MainWindowTest::enterWritesTheReportAndShowsItDecoded() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    // The colour has to be read before the lookup, because the first report turns the box black
    // and the starting colour is then gone.
    const QColor before = viewer.nameEdit().palette().color(QPalette::Base);
    EnterName(viewer, QStringLiteral("silver dawn"));

    bool exists = false;
    const std::string report = FileText(profile.reportPath(), &exists);
    QVERIFY(exists);
    QCOMPARE(report, ExpectedReport(profile, "SILVER DAWN"));
    // Equality alone would also pass if both texts lacked the horse; finding the name shows that a
    // real block was written.
    QVERIFY(report.find("SILVER DAWN") != std::string::npos);
    // The grid is built from the bytes on disk, so pane and file must hold the same report.
    QVERIFY(viewer.glass().grid() == GridOf(report));
    // The box is cleared and focused again, now black.
    QCOMPARE(viewer.nameEdit().text(), QString());
    QVERIFY(viewer.nameEdit().hasFocus());
    QCOMPARE(before, Colour(kDesktopColour));
    QCOMPARE(viewer.nameEdit().palette().color(QPalette::Base), QColor(Qt::black));
    QVERIFY(viewer.box.messages.isEmpty());

    // A second report replaces the first.
    EnterName(viewer, QStringLiteral("alpine lad"));
    // The comparison is of the whole file, so a report appended to the first one would fail here.
    QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, "ALPINE LAD"));
}

void MainWindowTest::emptyNameEmptiesReportAndPane() {
    Profile profile(FixtureJson());
    WriteFileText(profile.reportPath(), "old report\r\n");
    Viewer viewer(profile);
    // Shows that the old report was loaded at the start; without this, the row count of 0 below
    // could just mean that the pane had been empty all along.
    QCOMPARE(viewer.glass().grid().Text(), std::string("old report"));
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Return);
    // Empty text alone would not show that the file is still there; the flag tells an emptied file
    // from a removed one.
    bool exists = false;
    QCOMPARE(FileText(profile.reportPath(), &exists), std::string());
    QVERIFY(exists);
    QCOMPARE(viewer.glass().grid().RowCount(), 0);
}

void MainWindowTest::clickOnPaneRunsExitThenMovesWindowToTop() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    const QRect screen = viewer.main().screen()->availableGeometry();
    const QPoint centred = viewer.main().pos();
    // The outer size, frame included, is what the centring uses, and pos() is the frame's corner
    // too. On a screen 1920 wide starting at 0, an outer width of 1000 would give x = (1920 -
    // 1000) / 2 = 460.
    const QSize outer = viewer.main().frameGeometry().size();
    QCOMPARE(centred.x(), screen.x() + (screen.width() - outer.width()) / 2);
    QCOMPARE(centred.y(), screen.y() + (screen.height() - outer.height()) / 2);

    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("zip code"));
    // The click looks up whatever stands in the name box, just as Enter does, so no Return key is
    // sent first.
    QTest::mouseClick(&viewer.glass(), Qt::LeftButton);
    QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, "ZIP CODE"));
    QVERIFY(viewer.glass().grid() == GridOf(ExpectedReport(profile, "ZIP CODE")));
    // Only y changes: the window goes to the top of the screen and keeps its centred x.
    QCOMPARE(viewer.main().pos(), QPoint(centred.x(), 0));
    QVERIFY(viewer.nameEdit().hasFocus());

    // With the box empty, the click writes an empty report and clears the pane.
    viewer.main().move(centred);
    // The window was put back to its centred place first, so y = 0 below shows that this click
    // moved it again.
    QTest::mouseClick(&viewer.glass(), Qt::LeftButton);
    QCOMPARE(FileText(profile.reportPath()), std::string());
    QCOMPARE(viewer.glass().grid().RowCount(), 0);
    QCOMPARE(viewer.main().pos().y(), 0);
}

void MainWindowTest::windowLayoutAndCreation() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    TMainForm& form = viewer.main();
    QCOMPARE(form.size(),
             QSize(MainDesign(kDesignDpi).client.width, MainDesign(kDesignDpi).client.height));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form.windowTitle(), QString::fromStdString(profile.execFolder() + "Stalvo32"));
    // Creation asks for exactly one shortcut. The harness records it as a pair, the program's path
    // first and the caption second.
    QCOMPARE(viewer.shortcuts.size(), std::size_t{1});
    QCOMPARE(viewer.shortcuts[0].first, profile.execFolder() + "Stalvo32");
    QCOMPARE(viewer.shortcuts[0].second, std::string("Quillmere STALVO-32"));
    // Creation leaves all four kinds of data open; the same four are checked again after close(),
    // which must release them.
    QVERIFY(form.data().charts.isOpen() && form.data().horses.isOpen());
    QVERIFY(form.data().trainers.files().isOpen() && form.data().jockeys.files().isOpen());

    QCOMPARE(viewer.nameEdit().geometry(), QRect(0, 3, 546, 43));
    QCOMPARE(viewer.nameEdit().cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(viewer.nameEdit().palette().color(QPalette::Text), Colour(kAqua));
    QCOMPARE(viewer.glass().geometry(), QRect(0, 51, 806, 456));
    // Only the Tab bit is tested: the keyboard must not reach the pane by tabbing, while other
    // ways of giving it focus are left open.
    QCOMPARE(viewer.glass().focusPolicy() & Qt::TabFocus, 0);
    QCOMPARE(viewer.glass().cursor().shape(), Qt::ForbiddenCursor);
    const char* labels[] = {"ChartLabel", "TrainerLabel", "JockeyLabel"};
    const char* captions[] = {"CHART", "TRAINER", "JOCKEY"};
    for (int i = 0; i < 3; ++i) {
        // The labels are found by object name, not by caption, so renaming an object breaks this
        // lookup even if the window looks the same.
        auto* label = form.findChild<QLabel*>(QString::fromLatin1(labels[i]));
        QVERIFY(label != nullptr);
        QCOMPARE(label->text(), QString::fromLatin1(captions[i]));
        // Labels are 240 wide at a step of 260, which leaves gaps of 20: they start at x = 20, 280
        // and 540.
        QCOMPARE(label->geometry(), QRect(20 + 260 * i, 525, 240, 80));
        QCOMPARE(label->palette().color(QPalette::Window), Colour(kMoneyGreen));
    }

    // The form is closed but not destroyed, because its data is still read below.
    form.close();
    QVERIFY(!form.data().charts.isOpen() && !form.data().horses.isOpen());
    QVERIFY(!form.data().trainers.files().isOpen() && !form.data().jockeys.files().isOpen());
}

void MainWindowTest::rulerAtFirstStartLastReportAtNext() {
    Profile profile(FixtureJson());
    {
        // The inner block ends the first viewer before the second starts, so the report can pass
        // between them only through the profile's files.
        Viewer viewer(profile);
        QVERIFY(viewer.glass().grid() == TextGrid::Ruler());
        EnterName(viewer, QStringLiteral("SILVER DAWN"));
    }
    Viewer next(profile);
    QVERIFY(next.glass().grid() == GridOf(ExpectedReport(profile, "SILVER DAWN")));
}

void MainWindowTest::creationErrorIsShownAndProgramRunsOn() {
    Profile profile("");  // no data files
    // A report has to exist here: the ruler seen below then means that loading was skipped, not
    // that there was nothing to load.
    WriteFileText(profile.reportPath(), "kept\r\n");
    Viewer viewer(profile);
    QCOMPARE(viewer.box.messages, QStringList{QStringLiteral("File not found.")});
    // The steps before the failure ran; the last report was not loaded.
    QCOMPARE(viewer.main().windowTitle(),
             QString::fromStdString(profile.execFolder() + "Stalvo32"));
    QCOMPARE(viewer.shortcuts.size(), std::size_t{1});
    QVERIFY(viewer.main().isVisible());
    QVERIFY(viewer.glass().grid() == TextGrid::Ruler());

    // A lookup on the unopened pairs is an error of its own; the window stays usable.
    EnterName(viewer, QStringLiteral("SILVER DAWN"));
    // One message from creation plus one from this lookup.
    QCOMPARE(viewer.box.messages.size(), 2);
    // After a failed lookup the name stays in the box, whereas a successful one clears it.
    QCOMPARE(viewer.nameEdit().text(), QStringLiteral("SILVER DAWN"));
    QVERIFY(viewer.glass().grid() == TextGrid::Ruler());
}

void MainWindowTest::labelsOpenTheirWindows() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    auto* chart = viewer.main().findChild<QLabel*>(QStringLiteral("ChartLabel"));
    QTest::mouseClick(chart, Qt::LeftButton);
    // The CHART label opens no modal window, which is why no WhenModal callback is armed for its
    // click.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    struct Case {
        const char* label;
        QWidget* window;
        const char* title;
        const char* lists[2];
    };
    const Case cases[] = {
        {"TrainerLabel",
         viewer.windows.NoSuchTRAINER.get(),
         "NoSuchTRAINER",
         {"TrainerList", "HorseList"}},
        {"JockeyLabel",
         viewer.windows.NoSuchJOCKEY.get(),
         "NoSuchJOCKEY",
         {"JockeyList", "HorseList"}},
    };
    for (const Case& c : cases) {
        // The null pointer and the -1 are values no correct run leaves behind, so a callback that
        // did not run fails the comparisons below.
        QWidget* shown = nullptr;
        int items = -1;
        WhenModal([&](QWidget* modal) {
            shown = modal;
            items = 0;
            for (const char* name : c.lists) {
                auto* list = modal->findChild<QListWidget*>(QString::fromLatin1(name));
                // A missing list must not pass for an empty one: with one list missing and the
                // other empty the sum is 1000, not the expected 0.
                items += list == nullptr ? 1000 : list->count();
            }
            modal->close();
        });
        QTest::mouseClick(viewer.main().findChild<QLabel*>(QString::fromLatin1(c.label)),
                          Qt::LeftButton);
        // This comes before the uses of shown: QCOMPARE leaves the test on a mismatch, so a null
        // pointer is not followed.
        QCOMPARE(shown, c.window);
        QCOMPARE(shown->windowTitle(), QString::fromLatin1(c.title));
        QCOMPARE(items, 0);
        QVERIFY(!shown->isVisible());
    }
    QCOMPARE(viewer.windows.NoSuchTRAINER->size(), QSize(800, 600));
    QVERIFY(viewer.box.messages.isEmpty());
}

void MainWindowTest::doubleClickShowsScreenSizeAndDpi() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    QString pixels;
    QString dpi;
    QString title;
    // The texts are copied out and compared after the window has closed, since a failed check
    // inside the callback would leave only the callback, not the test.
    WhenModal([&](QWidget* modal) {
        title = modal->windowTitle();
        pixels = modal->findChild<QLabel*>(QStringLiteral("XYpixels"))->text();
        dpi = modal->findChild<QLabel*>(QStringLiteral("Zdpi"))->text();
        modal->close();
    });
    QTest::mouseDClick(&viewer.glass(), Qt::LeftButton);
    QCOMPARE(title, QStringLiteral("pixels / dpi"));
    // The test screen (offscreen.json) is 1920 × 1080 at 96 dots per inch.
    QCOMPARE(pixels, QStringLiteral("1920 x 1080"));
    QCOMPARE(dpi, QStringLiteral("96 dpi"));
    QCOMPARE(viewer.windows.PixelDump->size(), QSize(600, 200));
}

void MainWindowTest::nameBytesAreLatin1() {
    // U+00C9 fits one Latin-1 byte, C9. U+0416 does not and is left out without a substitute, so
    // the text ends with the blank before it.
    QCOMPARE(NameBytes(QString::fromUtf16(u"CAF\u00C9 \u0416")), std::string("CAF\xC9 "));
    // One character outside the 16-bit range (two UTF-16 units) has no byte either.
    QCOMPARE(NameBytes(QString::fromUtf16(u"A\U0001F40EB")), std::string("AB"));
    // And so it is typed: one key whose text is the emoji puts nothing in the box.
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("ab"));
    // The event is built by hand because keyClicks() sends one UTF-16 unit per key and would split
    // the emoji into two presses.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf16(u"\U0001F40E"));
    QApplication::sendEvent(&viewer.nameEdit(), &press);
    QCOMPARE(viewer.nameEdit().text(), QStringLiteral("AB"));
}

// What users tripped over: no caret until the first key, pasted digits and lower case, a name
// whose end was out of sight.
void MainWindowTest::caretAtStartPasteAndThirtyCharactersVisible() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    NameEdit& box = viewer.nameEdit();
    QVERIFY(box.hasFocus());
    QVERIFY(box.blockCaretShown());
    QCOMPARE(box.blockCaretRect().size(),
             QSize(MainDesign(kDesignDpi).caret.width, MainDesign(kDesignDpi).caret.height));

    QApplication::clipboard()->setText(QStringLiteral("copper2 kettle, 1st of a long line"));
    box.paste();
    // Digits are removed before the length is cut: the text without 2 and 1 fills all 30 places up
    // to LI. Cutting the raw text at 30 first would leave only 28 characters, ending after LONG
    // and a blank.
    QCOMPARE(box.text(), QStringLiteral("COPPER KETTLE, ST OF A LONG LI"));
    box.paste();  // the box is full
    QCOMPARE(box.text().size(), kNameEditMaxLength);

    const QMargins margins = box.textMargins();
    // A row of W's stands for the widest name. Caret and margins are added because they take room
    // in the same box; if the sum exceeded its width, a full name would scroll partly out of
    // sight.
    QVERIFY(QFontMetrics(box.font()).horizontalAdvance(QString(kNameEditMaxLength, u'W')) +
                MainDesign(kDesignDpi).caret.width + margins.left() + margins.right() <=
            box.width());
    QVERIFY(viewer.box.messages.isEmpty());
}

void MainWindowTest::pickerFontAndOwnedWindows() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    QListWidget* list = viewer.windows.NoSuchHORSE->list();
    QCOMPARE(list->font().pixelSize(), 37);
    QVERIFY(list->font().bold());
    // The widest name of 24 characters fits a line.
    QVERIFY(QFontMetrics(list->font()).horizontalAdvance(QString(24, u'W')) <= list->width());
    // Every modal window is owned by the main window, so it stays above it.
    const QWidget* owned[] = {viewer.windows.NoSuchHORSE.get(), viewer.windows.NoSuchTRAINER.get(),
                              viewer.windows.NoSuchJOCKEY.get(), viewer.windows.PixelDump.get()};
    for (const QWidget* window : owned) {
        // The cast gives both sides one pointer type, which QCOMPARE needs.
        QCOMPARE(window->parentWidget(), static_cast<QWidget*>(&viewer.main()));
    }
    // The jockey window is left at its designed place; its size is the design's, less a frame.
    QCOMPARE(viewer.windows.NoSuchJOCKEY->pos(), QPoint(192, 124));
    // The design gives the outer size; taking off 16 across and 39 down for the frame leaves a
    // client area of 1072 by 524.
    QCOMPARE(viewer.windows.NoSuchJOCKEY->size(), QSize(1088 - 16, 563 - 39));
}

void MainWindowTest::errorBoxNamesTheFileAndClosesUnattended() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    // A real box is used here, unlike viewer.box, which collects messages in a list for the other
    // tests.
    CriticalErrorBox box;
    box.SetOwner(&viewer.main());
    QString text;
    QString detail;
    QWidget* owner = nullptr;
    WhenModal([&](QWidget* modal) {
        // If some other window comes up, the texts stay empty and the comparisons fail, but the
        // window is still closed so that Show() can return.
        auto* message = qobject_cast<QMessageBox*>(modal);
        if (message != nullptr) {
            text = message->text();
            detail = message->informativeText();
            owner = message->parentWidget();
        }
        modal->close();
    });
    box.Show({"File not found.", "/x/Data/HORSE.IDX"});
    QCOMPARE(text, QStringLiteral("File not found."));
    QCOMPARE(detail, QStringLiteral("/x/Data/HORSE.IDX"));
    QCOMPARE(owner, static_cast<QWidget*>(&viewer.main()));
    // The advice is a line of its own below the file.
    WhenModal([&](QWidget* modal) {
        if (auto* message = qobject_cast<QMessageBox*>(modal)) {
            text = message->text();
            detail = message->informativeText();
        }
        modal->close();
    });
    box.Show({"Invalid filename.", "/x/Data/CHART.MAP", "Put the eight data files in /x/Data/."});
    QCOMPARE(text, QStringLiteral("Invalid filename."));
    // File and advice share the informative text, joined by a single line feed; the main text
    // holds the error alone.
    QCOMPARE(detail, QStringLiteral("/x/Data/CHART.MAP\nPut the eight data files in /x/Data/."));

    // Unattended, the box closes by itself; the guard only ends a box that did not.
    qputenv("STALVO_MESSAGE_TIMEOUT_MS", "50");
    bool guardClosed = false;
    QTimer::singleShot(5000, qApp, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            guardClosed = true;
            modal->close();
        }
    });
    box.Show({"Read beyond end of file.", ""});
    // The environment belongs to the whole process, so the setting is removed to keep later boxes
    // from closing by themselves.
    qunsetenv("STALVO_MESSAGE_TIMEOUT_MS");
    QVERIFY(!guardClosed);
}

void MainWindowTest::splashIsTitledSizedAndCentred() {
    TSplash splash;
    // ShowSplash returns while the splash is still up, so it can be examined directly without a
    // WhenModal callback.
    ShowSplash(splash);
    QVERIFY(splash.isVisible());
    QCOMPARE(splash.windowTitle(), QStringLiteral("    initializing..."));
    QCOMPARE(splash.size(), QSize(384, 262));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize frame = splash.frameGeometry().size() - splash.size();
    // The distance is the x and y offsets added together. One pixel allows for rounding and the
    // rest for a frame that was not yet known when the splash was placed: a frame of 16 by 39
    // would allow 1 + 16 + 39 = 56.
    QVERIFY((splash.frameGeometry().center() - screen.center()).manhattanLength() <=
            1 + frame.width() + frame.height());
    splash.hide();
    QVERIFY(!splash.isVisible());
}

// Supplies main() with the QApplication that widgets need and runs the private slots in the order
// they are declared. The moc file is included below because the Q_OBJECT class is defined in this
// source file, not in a header.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"

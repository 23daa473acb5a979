// The main window's feature keys on the real windows: suggestions, recent lookups, F1, F2,
// Ctrl+C, Ctrl+S and Ctrl+P (to a PDF file read back with pdftotext).
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "report/cp437.h"
#include "viewer/legend.h"
#include "viewer/qt/main_form.h"
#include "viewer/report_export.h"
#include "viewer_harness.h"

using namespace stalvo;
using namespace stalvo::viewer;
using namespace stalvo::viewer::testing;

namespace {

// Reads the rows whether or not the list is on screen, so a test that cares about visibility has
// to check it separately.
QStringList Suggestions(Viewer& viewer) {
    QStringList names;
    const SuggestionList* list = viewer.main().suggestionList();
    for (int i = 0; i < list->count(); ++i) {
        names << list->item(i)->text();
    }
    return names;
}

// The lines of a text without the box's strokes, blanks run together: what a PDF's text keeps
// of the report.
QStringList TextLines(const QString& text) {
    QStringList lines;
    // The loop variable is a copy, so each line can be edited in place without touching the split
    // list.
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        for (QChar& c : line) {
            // U+2500 to U+257F is Unicode's box drawing block. A stroke becomes a blank instead of
            // being removed, so that the words on its two sides do not run together.
            if (c.unicode() >= 0x2500 && c.unicode() <= 0x257F) {
                c = QLatin1Char(' ');
            }
        }
        // Ends are trimmed and inner runs of blanks shrink to one, so differing column widths do
        // not matter. A line left empty, such as a rule of strokes only, is then dropped.
        line = line.simplified();
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    return lines;
}

}  // namespace

class FeaturesTest : public QObject {
    Q_OBJECT
  private slots:
    void typedLettersListNamesAndDownEnterRunsOne();
    void aClickOnASuggestionRunsIt();
    void upInTheEmptyBoxBringsBackLookupsAcrossStarts();
    void f1ShowsTheLegendAndF2TheGraph();
    void ctrlCCopiesTheReportEvenFromTheNameBox();
    void ctrlSSavesInTheTypeChosenWhateverTheDialogRemembers();
    void ctrlPPrintsToAPdfWhoseTextIsTheReport();
};

void FeaturesTest::typedLettersListNamesAndDownEnterRunsOne() {
    Profile profile(FixtureJson(12));
    Viewer viewer(profile);
    QVERIFY(QTest::qWaitForWindowActive(&viewer.main()));
    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("fi"));
    QVERIFY(viewer.main().suggestionList()->isVisible());
    QCOMPARE(Suggestions(viewer).size(), 10);  // twelve FILLER names, ten shown
    QCOMPARE(Suggestions(viewer).front(), QStringLiteral("FILLER AA"));
    // Escape closes only the list. The letters FI stay in the box, and the next keys add to them.
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Escape);
    QVERIFY(!viewer.main().suggestionList()->isVisible());

    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("l"));  // "FIL"
    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("ler"));
    // The box has gone from FI to FIL and FILLER. Four backspaces bring it back to FI, and the
    // next two letters must leave no list showing.
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Backspace);
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Backspace);
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Backspace);
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Backspace);
    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("al"));  // "FAL": none
    QVERIFY(!viewer.main().suggestionList()->isVisible());
    // Once the word index is made (on the worker, at start), a name with a later word AL
    // follows the one that begins with it.
    const QStringList al = {QStringLiteral("ALPINE LAD"), QStringLiteral("FILLER AL")};
    // Clears and types again on each call, so that the suggestions are asked for afresh instead of
    // comparing a list made before the index was ready.
    const auto typeAl = [&] {
        viewer.nameEdit().clear();
        QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("al"));
        return Suggestions(viewer) == al;
    };
    // The macro calls typeAl again and again, handling events in between, for up to ten seconds.
    // When it succeeds the box holds AL with both names listed, which is the state the next two
    // keys start from.
    QTRY_VERIFY_WITH_TIMEOUT(typeAl(), 10000);
    // Both keys go to the name box, not to the list. Down selects the first line, so Return runs
    // ALPINE LAD and not the typed AL.
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Down);
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Return);
    QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, "ALPINE LAD"));
    QVERIFY(!viewer.main().suggestionList()->isVisible());
    QCOMPARE(viewer.nameEdit().text(), QString());
    QVERIFY(viewer.box.messages.isEmpty());
}

void FeaturesTest::aClickOnASuggestionRunsIt() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    QVERIFY(QTest::qWaitForWindowActive(&viewer.main()));
    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("zi"));
    SuggestionList* list = viewer.main().suggestionList();
    QCOMPARE(Suggestions(viewer), QStringList{QStringLiteral("ZIP CODE")});
    // Item rectangles are in the viewport's coordinates, so the click below must be sent to the
    // viewport and not to the list itself.
    const QRect line = list->visualItemRect(list->item(0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
    QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, "ZIP CODE"));
    QVERIFY(viewer.nameEdit().hasFocus());
}

void FeaturesTest::upInTheEmptyBoxBringsBackLookupsAcrossStarts() {
    Profile profile(FixtureJson());
    {
        // The inner scope ends the first viewer before the second starts on the same profile, so
        // the names recalled later must have been kept outside the window.
        Viewer viewer(profile);
        EnterName(viewer, QStringLiteral("silver dawn"));
        EnterName(viewer, QStringLiteral("alpine lad"));
        QTest::keyClick(&viewer.nameEdit(), Qt::Key_Up);
        QCOMPARE(viewer.nameEdit().text(), QStringLiteral("ALPINE LAD"));
        // Down from the newest lookup leads back to the empty box.
        QTest::keyClick(&viewer.nameEdit(), Qt::Key_Down);
        QCOMPARE(viewer.nameEdit().text(), QString());
    }
    Viewer again(profile);
    QVERIFY(QTest::qWaitForWindowActive(&again.main()));
    QTest::keyClick(&again.nameEdit(), Qt::Key_Up);
    // Recall runs from the newest back: the first Up gives ALPINE LAD, the second SILVER DAWN.
    QTest::keyClick(&again.nameEdit(), Qt::Key_Up);
    QCOMPARE(again.nameEdit().text(), QStringLiteral("SILVER DAWN"));
    QTest::keyClick(&again.nameEdit(), Qt::Key_Return);
    // The first viewer's last lookup left ALPINE LAD's report on file, so a match here shows that
    // Return ran the recalled name.
    QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, "SILVER DAWN"));
}

void FeaturesTest::f1ShowsTheLegendAndF2TheGraph() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    // The lookup comes first because the graph is checked for this horse, although the box is
    // empty again by the time F2 is pressed.
    EnterName(viewer, QStringLiteral("silver dawn"));
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_F1);
    LegendWindow* legend = viewer.main().legendWindow();
    QTRY_VERIFY(legend->isVisible());
    QCOMPARE(legend->textBox()->toPlainText(), QString::fromStdString(LegendText()));

    // Activation follows showing with a delay. The legend has to be active before F2 is sent, or
    // the key would not be tried from its window.
    QVERIFY(QTest::qWaitForWindowActive(legend));
    QTest::keyClick(legend->textBox(), Qt::Key_F2);  // from the legend's window too
    GraphWindow* graph = viewer.main().graphWindow();
    QTRY_VERIFY(graph->isVisible());
    QCOMPARE(graph->view()->graph().horseName, std::string("SILVER DAWN"));
    QVERIFY(!graph->view()->graph().starts.empty());
    // Something is drawn in the pane's aqua: the line, the points and the labels.
    const QImage image = graph->view()->grab().toImage();
    // Only pixels of exactly this colour count; those blended with the background at smoothed
    // edges do not. The total is printed if the check fails.
    int aqua = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            aqua += image.pixelColor(x, y) == QColor(0, 255, 255) ? 1 : 0;
        }
    }
    QVERIFY2(aqua > 200, qPrintable(QString::number(aqua)));
}

void FeaturesTest::ctrlCCopiesTheReportEvenFromTheNameBox() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    EnterName(viewer, QStringLiteral("silver dawn"));
    QTest::keyClicks(&viewer.nameEdit(), QStringLiteral("ZIP"));
    // With ZIP selected, an edit box's usual copy would put ZIP on the clipboard. Finding the
    // report there shows that the key is taken for the report instead.
    viewer.nameEdit().selectAll();
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_C, Qt::ControlModifier);
    const std::string expected = ReportAsUtf8(FileText(profile.reportPath()), LineEnds::kLineFeeds);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(expected));
    // Guards the comparison above, which two empty texts would also pass.
    QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("SILVER DAWN")));
}

void FeaturesTest::ctrlSSavesInTheTypeChosenWhateverTheDialogRemembers() {
    Profile profile(FixtureJson());
    // What the file dialog keeps from earlier runs (its last folder and history) names another
    // folder: the dialog still opens on the one offered.
    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    {
        const QString url = QUrl::fromLocalFile(elsewhere.path()).toString();
        QSettings kept(QSettings::UserScope, QStringLiteral("QtProject"));
        kept.beginGroup(QStringLiteral("FileDialog"));
        kept.setValue(QStringLiteral("lastVisited"), url);
        kept.setValue(QStringLiteral("history"), QStringList{url});
    }
    Viewer viewer(profile);
    EnterName(viewer, QStringLiteral("alpine lad"));
    const std::string report = FileText(profile.reportPath());
    QVERIFY(!report.empty());
    struct Case {
        int type;
        QString name;
        std::string bytes;
    };
    const Case cases[] = {
        {1, QStringLiteral("own bytes.txt"), report},
        {0, QStringLiteral("utf8.txt"), ReportAsUtf8(report, LineEnds::kAsInReport)},
    };
    for (const Case& c : cases) {
        bool asked = false;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog != nullptr);
            asked = true;
            QCOMPARE(dialog->directory(), QDir(QString::fromStdString(profile.execFolder())));
            // As a user does: the type from its list, then the name typed into its box. A name
            // given by selectFile() to a shown dialog is not taken once the box has the keyboard.
            dialog->selectNameFilter(dialog->nameFilters().at(c.type));
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(name != nullptr);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            name->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(name->hasFocus());
            name->selectAll();
            QTest::keyClicks(name, c.name);
            QTest::keyClick(name, Qt::Key_Return);
        });
        QTest::keyClick(&viewer.nameEdit(), Qt::Key_S, Qt::ControlModifier);
        QVERIFY(asked);
        QCOMPARE(FileText(profile.execFolder() + c.name.toStdString()), c.bytes);
    }
    QVERIFY(viewer.box.messages.isEmpty());
}

void FeaturesTest::ctrlPPrintsToAPdfWhoseTextIsTheReport() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) {
        // Fails instead of skipping, so a machine without the tool cannot pass for one where
        // printing was checked.
        QFAIL("pdftotext is missing (scripts/install-deps.sh installs poppler-utils)");
    }
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    EnterName(viewer, QStringLiteral("silver dawn"));
    WhenModal([](QWidget* modal) {
        // Without a documents folder the dialog offers the PDF file beside the report, named
        // after the horse and the day; printing takes it.
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->accept();
    });
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_P, Qt::ControlModifier);
    // The folder already ends in its separator, so the name is joined on directly. The day is the
    // one the page header shows as 01-Aug-2018.
    const QString pdf = QString::fromStdString(profile.execFolder() + "SILVER DAWN 2018-08-01.pdf");
    QProcess process;
    // The last argument sends the text to standard output, and -layout keeps the words of a
    // printed line together on one line.
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // Also false if the tool could not be started, not only if it ran longer than 30 seconds.
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    const QString report = QString::fromStdString(Cp437ToUtf8(FileText(profile.reportPath())));
    // Without this, an empty report would match a PDF that holds nothing but its header.
    QVERIFY(!TextLines(report).isEmpty());
    // Each page is headed by the horse, the day its block was made for, the data folder and
    // its number; the report follows.
    QStringList lines = TextLines(text);
    QVERIFY(!lines.isEmpty());
    // Taking the header off leaves just the report to compare. This works for a single page, as
    // checked below; further pages would leave their headers among the lines.
    const QString header = lines.takeFirst();
    QVERIFY2(header.startsWith(QStringLiteral("SILVER DAWN Wed 01-Aug-2018 ")), qPrintable(header));
    QVERIFY2(header.endsWith(QStringLiteral("page 1 of 1")), qPrintable(header));
    QVERIFY2(header.contains(QStringLiteral("QuillmereData")), qPrintable(header));
    QCOMPARE(lines, TextLines(report));
    QVERIFY(viewer.box.messages.isEmpty());
}

// The Q_OBJECT class is declared in a source file and not in a header, so its moc file is included
// below, after the class it refers to.
QTEST_MAIN(FeaturesTest)
#include "features_test.moc"

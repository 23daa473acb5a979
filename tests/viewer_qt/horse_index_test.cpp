// The horse picker as the report run shows it for a name that is not on file: its lines, the
// slide at the edge lines, and every way of closing it.
#include <QListWidget>
#include <QScreen>
#include <QTest>

#include "data/names.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/horse_index.h"
#include "viewer/run/run_report.h"
#include "viewer_harness.h"

using namespace stalvo;
using namespace stalvo::viewer;
using namespace stalvo::viewer::testing;

namespace {

constexpr int kFillers = 40;

// The 31 names the run reads around the place where `name` would sort.
NeighbourData NeighboursOf(const Profile& profile, const std::string& name) {
    DataSet data;
    data.OpenAll(profile.dataFolder());
    NeighbourData neighbours;
    ListNeighbours(data.horses, data.horses.FindHorse(FitName(24, name)), neighbours);
    data.CloseAll();
    return neighbours;
}

QString Shown(const std::string& name) {
    return QString::fromLatin1(name.c_str());
}

QStringList Lines(QListWidget* list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) {
        lines << list->item(i)->text();
    }
    return lines;
}

}  // namespace

class HorseIndexTest : public QObject {
    Q_OBJECT
  private slots:
    void linesBeforeTheFirstFilling();
    void unknownNameOpensPickerCentredEnterPicksMiddle();
    void arrowsSlideAtTheEdgeLines_data();
    void arrowsSlideAtTheEdgeLines();
    void closingPicks_data();
    void closingPicks();
    void escapeDoesNothing();
    void reopensWhereItWas();
};

void HorseIndexTest::linesBeforeTheFirstFilling() {
    TNoSuchHORSE picker;
    const QStringList lines = Lines(picker.list());
    QCOMPARE(lines.size(), 15);
    QCOMPARE(lines[0], QStringLiteral("-7"));
    QCOMPARE(lines[6], QStringLiteral("-1"));
    QCOMPARE(lines[7], QStringLiteral("=0      +-------+-------<><><><>"));
    QCOMPARE(lines[8], QStringLiteral("+1"));
    QCOMPARE(lines[14], QStringLiteral("+7"));
    QCOMPARE(picker.windowTitle(), QStringLiteral("NoSuchHORSE"));
    QCOMPARE(picker.size(), QSize(576, 559));
    QCOMPARE(picker.list()->geometry(), QRect(0, 0, 576, 559));
    // 15 lines of 37 pixels fit the list whole.
    QCOMPARE(picker.list()->visualItemRect(picker.list()->item(14)).bottom() + 1, 15 * 37);
    QCOMPARE(picker.list()->palette().color(QPalette::Base), QColor(128, 128, 128));
    QCOMPARE(picker.list()->palette().color(QPalette::Text), QColor(255, 255, 0));
}

void HorseIndexTest::unknownNameOpensPickerCentredEnterPicksMiddle() {
    Profile profile(FixtureJson(kFillers));
    Viewer viewer(profile);
    const NeighbourData expected = NeighboursOf(profile, "FILLER B");
    QWidget* shown = nullptr;
    QRect where;
    QSize frame;
    int selected = -1;
    QStringList lines;
    bool mainBlocked = false;
    WhenModal([&](QWidget* modal) {
        shown = modal;
        where = modal->frameGeometry();
        frame = modal->frameGeometry().size() - modal->size();
        selected = viewer.windows.NoSuchHORSE->list()->currentRow();
        lines = Lines(viewer.windows.NoSuchHORSE->list());
        // Activation follows the show asynchronously; wait for it rather than race it.
        mainBlocked = modal->windowModality() == Qt::ApplicationModal &&
                      QTest::qWaitFor([&] { return !viewer.main().isActiveWindow(); }, 5000);
        QTest::keyClick(viewer.windows.NoSuchHORSE->list(), Qt::Key_Return);
    });
    // Not on file: it sorts between FILLER AZ and FILLER BA.
    EnterName(viewer, QStringLiteral("filler b"));
    QCOMPARE(shown, static_cast<QWidget*>(viewer.windows.NoSuchHORSE.get()));
    QVERIFY(mainBlocked);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Centred by its outer size as known before the first showing (the frame comes with it).
    QVERIFY((where.center() - screen.center()).manhattanLength() <=
            1 + frame.width() + frame.height());
    QCOMPARE(selected, 7);
    for (int line = 0; line < 15; ++line) {
        QCOMPARE(lines[line], Shown(expected.NameAt(line - 7)));
    }
    // Enter at once picks the middle line; its horse has no races, so the report is empty.
    const std::string picked = expected.NameAt(0);
    QVERIFY(picked.rfind("FILLER ", 0) == 0);
    bool exists = false;
    QCOMPARE(FileText(profile.reportPath(), &exists), ExpectedReport(profile, picked));
    QVERIFY(exists);
    QVERIFY(viewer.box.messages.isEmpty());
    QVERIFY(!viewer.windows.NoSuchHORSE->isVisible());
}

void HorseIndexTest::arrowsSlideAtTheEdgeLines_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<int>("line");    // selected line afterwards
    QTest::addColumn<int>("offset");  // PickerOffset afterwards: line j shows offset + j − 7
    QTest::newRow("down 7 reaches the bottom line") << int(Qt::Key_Down) << 7 << 14 << 0;
    QTest::newRow("down 8 slides one name") << int(Qt::Key_Down) << 8 << 14 << 1;
    QTest::newRow("down 15 reaches +15") << int(Qt::Key_Down) << 15 << 14 << 8;
    QTest::newRow("down 20 stops at +15") << int(Qt::Key_Down) << 20 << 14 << 8;
    QTest::newRow("up 8 slides one name") << int(Qt::Key_Up) << 8 << 0 << -1;
    QTest::newRow("up 20 stops at -15") << int(Qt::Key_Up) << 20 << 0 << -8;
    QTest::newRow("up 3 moves within the lines") << int(Qt::Key_Up) << 3 << 4 << 0;
}

void HorseIndexTest::arrowsSlideAtTheEdgeLines() {
    QFETCH(int, key);
    QFETCH(int, presses);
    QFETCH(int, line);
    QFETCH(int, offset);
    Profile profile(FixtureJson(kFillers));
    Viewer viewer(profile);
    const NeighbourData expected = NeighboursOf(profile, "FILLER B");
    QListWidget* list = viewer.windows.NoSuchHORSE->list();
    int selected = -1;
    QStringList lines;
    WhenModal([&](QWidget*) {
        for (int i = 0; i < presses; ++i) {
            QTest::keyClick(list, static_cast<Qt::Key>(key));
        }
        selected = list->currentRow();
        lines = Lines(list);
        QTest::keyClick(list, Qt::Key_Return);
    });
    EnterName(viewer, QStringLiteral("FILLER B"));
    QCOMPARE(selected, line);
    for (int j = 0; j < 15; ++j) {
        QCOMPARE(lines[j], Shown(expected.NameAt(offset + j - 7)));
    }
    QCOMPARE(FileText(profile.reportPath()),
             ExpectedReport(profile, expected.NameAt(offset + line - 7)));
}

void HorseIndexTest::closingPicks_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("picked");  // position of the name picked, after Down ×2 (line 9)
    QTest::newRow("left press on line 3 picks it") << "left" << -4;
    QTest::newRow("right press keeps the selection") << "right" << 2;
    QTest::newRow("middle press keeps the selection") << "middle" << 2;
    QTest::newRow("close button picks the selection") << "close" << 2;
}

void HorseIndexTest::closingPicks() {
    QFETCH(QString, how);
    QFETCH(int, picked);
    // SILVER sorts just before SILVER DAWN, which has races: picking it gives a block.
    Profile profile(FixtureJson(kFillers));
    Viewer viewer(profile);
    const NeighbourData expected = NeighboursOf(profile, "SILVER");
    QListWidget* list = viewer.windows.NoSuchHORSE->list();
    WhenModal([&](QWidget* modal) {
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        const QPoint onLine3 = list->visualItemRect(list->item(3)).center();
        if (how == QLatin1String("left")) {
            QTest::mousePress(list->viewport(), Qt::LeftButton, {}, onLine3);
        } else if (how == QLatin1String("right")) {
            QTest::mousePress(list->viewport(), Qt::RightButton, {}, onLine3);
        } else if (how == QLatin1String("middle")) {
            QTest::mousePress(list->viewport(), Qt::MiddleButton, {}, onLine3);
        } else {
            modal->close();
        }
    });
    EnterName(viewer, QStringLiteral("SILVER"));
    QVERIFY(!viewer.windows.NoSuchHORSE->isVisible());
    QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, expected.NameAt(picked)));
    QVERIFY(viewer.box.messages.isEmpty());
}

void HorseIndexTest::escapeDoesNothing() {
    Profile profile(FixtureJson(kFillers));
    Viewer viewer(profile);
    bool openAfterEscape = false;
    WhenModal([&](QWidget* modal) {
        QTest::keyClick(viewer.windows.NoSuchHORSE->list(), Qt::Key_Escape);
        QTest::keyClick(modal, Qt::Key_Escape);
        openAfterEscape = modal->isVisible();
        QTest::keyClick(viewer.windows.NoSuchHORSE->list(), Qt::Key_Return);
    });
    EnterName(viewer, QStringLiteral("SILVER"));
    QVERIFY(openAfterEscape);
}

void HorseIndexTest::reopensWhereItWas() {
    Profile profile(FixtureJson(kFillers));
    Viewer viewer(profile);
    QPoint second;
    // The window system reports a move back asynchronously: like a user, close the window only
    // once it stands where it was put, and read the reopened one once it has settled.
    const QPoint put(40, 50);
    bool placed = false;
    WhenModal([&](QWidget* modal) {
        modal->move(put);
        placed = QTest::qWaitFor([&] { return modal->pos() == put; }, 5000);
        QTest::keyClick(viewer.windows.NoSuchHORSE->list(), Qt::Key_Return);
    });
    EnterName(viewer, QStringLiteral("SILVER"));
    WhenModal([&](QWidget* modal) {
        (void)QTest::qWaitFor([&] { return modal->pos() == put; }, 5000);
        second = modal->pos();
        QTest::keyClick(viewer.windows.NoSuchHORSE->list(), Qt::Key_Return);
    });
    EnterName(viewer, QStringLiteral("SILVER"));
    QVERIFY(placed);
    QCOMPARE(second, put);
}

QTEST_MAIN(HorseIndexTest)
#include "horse_index_test.moc"

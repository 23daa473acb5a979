// The text pane drawn as a character grid, looked at pixel by pixel: a vertical box line runs
// unbroken from its top corner to its bottom corner at any cell size, and the ruler and the
// tallest block fit the pane whole.
#include <QTest>

#include "viewer/box_drawing.h"
#include "viewer/qt/glass.h"
#include "viewer/qt/style.h"
#include "viewer_harness.h"

using namespace stalvo;
using namespace stalvo::viewer;
using namespace stalvo::viewer::testing;

namespace {

QImage Rendered(Glass& glass) {
    return glass.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QRect CellRect(const Glass& glass, int row, int column) {
    const QSize cell = glass.cellSize();
    return QRect(glass.gridOrigin() + QPoint(column * cell.width(), row * cell.height()), cell);
}

bool HasTextColour(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) == Colour(kAqua)) {
                return true;
            }
        }
    }
    return false;
}

// A box of `rows` rows across the whole width: corners, sides and a row of text in between.
TextGrid TallBlock(int rows) {
    std::string bytes = "\xDA" + std::string(78, '\xC4') + "\xBF\r\n";
    for (int row = 1; row < rows - 1; ++row) {
        bytes += "\xB3" + std::string(78, 'M') + "\xB3\r\n";
    }
    bytes += "\xC0" + std::string(78, '\xC4') + "\xD9\r\n";
    return TextGrid::FromReport(bytes);
}

}  // namespace

class PaneTest : public QObject {
    Q_OBJECT
  private slots:
    void verticalBoxLineJoins_data();
    void verticalBoxLineJoins();
    void rulerAndTallestBlockFit();
};

void PaneTest::verticalBoxLineJoins_data() {
    QTest::addColumn<QSize>("pane");
    QTest::newRow("as designed") << QSize(806, 456);
    QTest::newRow("twice the size") << QSize(1612, 912);
    QTest::newRow("smaller") << QSize(640, 380);
    QTest::newRow("odd cells") << QSize(887, 523);
}

void PaneTest::verticalBoxLineJoins() {
    QFETCH(QSize, pane);
    Profile profile(FixtureJson());
    const TextGrid grid = GridOf(ExpectedReport(profile, "SILVER DAWN"));
    // The block's box: its top-left corner, and the bottom corner below it.
    int top = -1;
    int column = -1;
    for (int row = 0; row < grid.RowCount() && top < 0; ++row) {
        const auto found = grid.Row(row).find('\xDA');
        if (found != std::string_view::npos) {
            top = row;
            column = static_cast<int>(found);
        }
    }
    QVERIFY(top >= 0);
    int bottom = top + 1;
    while (bottom < grid.RowCount() && grid.Cell(bottom, column) != 0xC0) {
        ++bottom;
    }
    QVERIFY(bottom < grid.RowCount());
    QVERIFY(bottom - top >= 3);

    Glass glass(nullptr, MainDesign(kDesignDpi).paneColours);
    glass.resize(pane);
    glass.ShowGrid(grid);
    const QImage image = Rendered(glass);
    // The line's stroke: its width's columns of pixels about the cell's centre line.
    const QSize cell = glass.cellSize();
    const int strokeWidth = StrokeMetricsFor({cell.width(), cell.height()}).width;
    const int x = CellRect(glass, top, column).left() + cell.width() / 2;
    const int from = CellRect(glass, top, column).top() + cell.height() / 2;
    const int to = CellRect(glass, bottom, column).top() + cell.height() / 2;
    for (int y = from; y <= to; ++y) {
        for (int dx = -strokeWidth / 2; dx < strokeWidth - strokeWidth / 2; ++dx) {
            QVERIFY2(image.pixelColor(x + dx, y) == Colour(kAqua),
                     qPrintable(QStringLiteral("seam at x %1, y %2 (line from y %3 to %4)")
                                    .arg(x + dx)
                                    .arg(y)
                                    .arg(from)
                                    .arg(to)));
        }
    }
    // Beside the line, between its strokes and the text, is the pane's colour.
    QCOMPARE(image.pixelColor(x - glass.cellSize().width() / 2 + 1, (from + to) / 2),
             Colour(kDesktopColour));
}

void PaneTest::rulerAndTallestBlockFit() {
    Glass glass(nullptr, MainDesign(kDesignDpi).paneColours);
    glass.resize(806, 456);  // the pane as designed
    const QSize cell = glass.cellSize();
    const QFontMetrics metrics(glass.cellFont());
    QVERIFY(metrics.horizontalAdvance(QLatin1Char('M')) <= cell.width());
    QVERIFY(metrics.height() <= cell.height());
    QVERIFY(CellRect(glass, kGridLines - 1, kGridColumns - 1).bottomRight().x() < glass.width());
    QVERIFY(CellRect(glass, kGridLines - 1, kGridColumns - 1).bottomRight().y() < glass.height());

    struct Case {
        const char* name;
        TextGrid grid;
        int lastRow;
    };
    const Case cases[] = {{"ruler", TextGrid::Ruler(), kGridLines - 1},
                          {"23-line block", TallBlock(23), 22}};
    for (const Case& c : cases) {
        glass.ShowGrid(c.grid);
        const QImage image = Rendered(glass);
        // The last row's first cell and the first row's 80th cell are drawn inside the pane.
        QVERIFY2(HasTextColour(image, CellRect(glass, c.lastRow, 0)), c.name);
        QVERIFY2(HasTextColour(image, CellRect(glass, 0, kGridColumns - 1)), c.name);
        QVERIFY2(HasTextColour(image, CellRect(glass, c.lastRow, kGridColumns - 1)) ==
                     (c.grid.Cell(c.lastRow, kGridColumns - 1) != ' '),
                 c.name);
    }
}

QTEST_MAIN(PaneTest)
#include "pane_test.moc"

/*
 * Draws a graph of figures in a pane that fills its dialog. SetGraph stores the graph and asks for
 * a repaint, and each repaint lays out the geometry anew from the pane's present size and font, so
 * no layout is kept that could go stale. Later parts cover earlier ones: axes and their labels,
 * par line, lines, dots, and the figures on top.
 */
#include "viewer/qt/graph_window.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "viewer/qt/display_text.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {
namespace {

QPoint ToQPoint(PlotPoint p) {
    return QPoint(p.x, p.y);
}

// A text whose top centre stands at `at`.
void DrawCentred(QPainter& painter, const PlotLabel& label) {
    const QFontMetrics metrics(painter.font());
    const QString text = Latin1Text(label.text);
    const int width = metrics.horizontalAdvance(text);
    // drawText wants the baseline, so the ascent is added to the top. A text 41 wide at x 100
    // starts at 100 - 20 = 80.
    painter.drawText(QPoint(label.at.x - width / 2, label.at.y + metrics.ascent()), text);
}

// A text whose right end stands at `at`.
void DrawRightAligned(QPainter& painter, const PlotLabel& label) {
    const QFontMetrics metrics(painter.font());
    const QString text = Latin1Text(label.text);
    painter.drawText(
        QPoint(label.at.x - metrics.horizontalAdvance(text), label.at.y + metrics.ascent()), text);
}

}  // namespace

GraphPane::GraphPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphView"));
    setFont(FontOf(GraphDesignAt(kDesignDpi).font));
    // Holds because paintEvent fills the whole rectangle before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(CursorOf(kPointers.graph));
}

void GraphPane::SetGraph(const FigureGraph& graph) {
    graph_ = graph;
    update();
}

void GraphPane::paintEvent(QPaintEvent*) {
    const GraphDesign design = GraphDesignAt(kDesignDpi);
    QPainter painter(this);
    painter.fillRect(rect(), Colour(design.background));
    const QFontMetrics metrics(font());
    const GraphGeometry g = LayOutGraph(
        graph_, width(), height(), metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
    painter.setPen(Colour(design.text));
    painter.drawText(QPoint(g.titleAt.x, g.titleAt.y + metrics.ascent()), Latin1Text(g.title));
    // Without starts the pane shows its background and title only.
    if (graph_.starts.empty()) {
        return;
    }
    painter.setPen(QPen(Colour(design.axis), design.axisPen));
    painter.drawLine(g.plot.left, g.plot.top, g.plot.left, BottomOf(g.plot));
    painter.drawLine(g.plot.left, BottomOf(g.plot), RightOf(g.plot), BottomOf(g.plot));
    painter.setPen(Colour(design.text));
    for (const PlotLabel& tick : g.ticks) {
        DrawRightAligned(painter, tick);
    }
    for (const PlotLabel& date : g.dates) {
        DrawCentred(painter, date);
    }

    // The flat cap ends a dash at its exact length; Qt's default square cap would lengthen both
    // ends by half the pen's width and narrow the gaps.
    QPen par(Colour(design.par), design.parPen, Qt::CustomDashLine, Qt::FlatCap);
    // With parDash 6 and parPen 2 the dash is 3, drawn as 6 pixels on and 6 off. The pen's width
    // must not be 0.
    const qreal dash = static_cast<qreal>(design.parDash) / design.parPen;  // in pen widths
    par.setDashPattern({dash, dash});
    painter.setPen(par);
    painter.drawLine(g.plot.left, g.parY, RightOf(g.plot), g.parY);

    painter.setPen(QPen(Colour(design.line), design.linePen));
    for (const auto& line : g.lines) {
        // Each point is joined to the one before it, so a line of fewer than two points draws no
        // stroke.
        for (std::size_t i = 1; i < line.size(); ++i) {
            painter.drawLine(ToQPoint(line[i - 1]), ToQPoint(line[i]));
        }
    }
    // The pen of the lines stays in use and outlines the dots.
    painter.setBrush(Colour(design.line));
    for (const auto& point : g.points) {
        // An entry without a value gets no dot.
        if (point) {
            painter.drawEllipse(ToQPoint(*point), design.dotRadius, design.dotRadius);
        }
    }
    painter.setPen(Colour(design.text));
    for (const PlotLabel& figure : g.figures) {
        DrawCentred(painter, figure);
    }
}

GraphWindow::GraphWindow(QWidget* owner) : QtWindow(owner), view_(new GraphPane(this)) {
    const GraphDesign design = GraphDesignAt(kDesignDpi);
    setObjectName(QStringLiteral("FigureGraph"));
    setWindowTitle(QString::fromUtf8(design.title.data(), design.title.size()));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(ToQSize(design.client));
}

}  // namespace stalvo::viewer

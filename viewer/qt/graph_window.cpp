#include "viewer/qt/graph_window.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "viewer/qt/display_text.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr int kFontPixels = 14;
constexpr int kPointRadius = 4;
constexpr QSize kWindowSize{720, 420};

QPoint ToQPoint(PlotPoint p) {
    return QPoint(p.x, p.y);
}

// A text whose top centre stands at `at`.
void DrawCentred(QPainter& painter, const PlotLabel& label) {
    const QFontMetrics metrics(painter.font());
    const QString text = Latin1Text(label.text);
    const int width = metrics.horizontalAdvance(text);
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

GraphView::GraphView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GraphView"));
    setFont(FixedFont(kFontPixels));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GraphView::SetGraph(const FigureGraph& graph) {
    graph_ = graph;
    update();
}

void GraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Colour(kDesktopColour));
    const QFontMetrics metrics(font());
    const GraphGeometry g = LayOutGraph(
        graph_, width(), height(), metrics.horizontalAdvance(QLatin1Char('M')), metrics.height());
    painter.setPen(Colour(kAqua));
    painter.drawText(QPoint(g.plot.left, metrics.height() + metrics.ascent() / 2),
                     Latin1Text(g.title));
    if (graph_.starts.empty()) {
        return;
    }
    const QColor axis = Colour(kGreyText).lighter(180);
    painter.setPen(axis);
    painter.drawLine(g.plot.left, g.plot.top, g.plot.left, BottomOf(g.plot));
    painter.drawLine(g.plot.left, BottomOf(g.plot), RightOf(g.plot), BottomOf(g.plot));
    for (const PlotLabel& tick : g.ticks) {
        DrawRightAligned(painter, tick);
    }
    for (const PlotLabel& date : g.dates) {
        DrawCentred(painter, date);
    }

    QPen par(Colour(kYellow), 2, Qt::DashLine);
    painter.setPen(par);
    painter.drawLine(g.plot.left, g.parY, RightOf(g.plot), g.parY);

    painter.setPen(QPen(Colour(kAqua), 2));
    for (const auto& line : g.lines) {
        for (std::size_t i = 1; i < line.size(); ++i) {
            painter.drawLine(ToQPoint(line[i - 1]), ToQPoint(line[i]));
        }
    }
    painter.setBrush(Colour(kAqua));
    for (const auto& point : g.points) {
        if (point) {
            painter.drawEllipse(ToQPoint(*point), kPointRadius, kPointRadius);
        }
    }
    for (const PlotLabel& figure : g.figures) {
        DrawCentred(painter, figure);
    }
}

GraphWindow::GraphWindow(QWidget* owner) : QDialog(owner), view_(new GraphView(this)) {
    setObjectName(QStringLiteral("FigureGraph"));
    setWindowTitle(QStringLiteral("Stalvo32: figure graph"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    resize(kWindowSize);
}

void GraphWindow::ShowGraph(const FigureGraph& graph) {
    view_->SetGraph(graph);
    show();
    raise();
    activateWindow();
}

}  // namespace stalvo::viewer

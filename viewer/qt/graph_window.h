// The figure graph window (F2): draws the geometry LayOutGraph gives for the graph of the
// horse shown; it does not keep the main window waiting.
#pragma once

#include <QDialog>
#include <QWidget>

#include "viewer/figure_graph.h"
#include "viewer/qt/window.h"

namespace stalvo::viewer {

class GraphPane final : public QWidget {
  public:
    explicit GraphPane(QWidget* parent);
    void SetGraph(const FigureGraph& graph);
    const FigureGraph& graph() const { return graph_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FigureGraph graph_;
};

class GraphWindow final : public QtWindow<QDialog, GraphView> {
  public:
    explicit GraphWindow(QWidget* owner);
    GraphPane* view() const { return view_; }

    // GraphView
    bool IsOpen() const override { return isVisible(); }
    void Open(Rect frame) override { OpenAt(frame); }
    void SetGraph(const FigureGraph& graph) override { view_->SetGraph(graph); }

  private:
    GraphPane* view_;
};

}  // namespace stalvo::viewer

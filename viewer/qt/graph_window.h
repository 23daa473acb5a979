// The figure graph window (F2): draws the geometry LayOutGraph gives for the graph of the
// horse shown; it does not keep the main window waiting.
#pragma once

#include <QDialog>
#include <QWidget>

#include "viewer/figure_graph.h"

namespace stalvo::viewer {

class GraphView final : public QWidget {
  public:
    explicit GraphView(QWidget* parent);
    void SetGraph(const FigureGraph& graph);
    const FigureGraph& graph() const { return graph_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    FigureGraph graph_;
};

class GraphWindow final : public QDialog {
  public:
    explicit GraphWindow(QWidget* owner);
    void ShowGraph(const FigureGraph& graph);
    GraphView* view() const { return view_; }

  private:
    GraphView* view_;
};

}  // namespace stalvo::viewer

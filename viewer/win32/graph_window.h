// The figure graph window (F2): draws with GDI the geometry LayOutGraph gives for the graph of
// the horse shown. It is owned by the main window and stays open beside it.
#pragma once

#include "viewer/figure_graph.h"
#include "viewer/win32/style.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

class GraphWindow final : public Win32View<GraphView> {
  public:
    explicit GraphWindow(HWND owner);
    const FigureGraph& graph() const { return graph_; }
    // Laid out at `dpi`: its design, font and size at it, where it stands (a dpi change of its
    // own, or of the main window while it is hidden).
    void Rescale(int dpi) override;

    // GraphView
    bool IsOpen() const override { return IsWindowOpen(); }
    void Open(Rect frame) override { OpenAt(frame); }
    void SetGraph(const FigureGraph& graph) override;

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void Paint(HDC target);

    GraphDesign design_;
    FigureGraph graph_;
    Font font_;
};

}  // namespace stalvo::viewer

// The windows of the main window's features: the legend (F1), a read-only text in a fixed-pitch
// font, and the figure graph (F2), drawn with GDI from the graph's laid-out geometry. Both are
// owned by the main window and stay open beside it.
#pragma once

#include <string>

#include "common/win32/window.h"
#include "viewer/figure_graph.h"
#include "viewer/win32/gdi.h"

namespace stalvo::viewer {

class LegendWindow final : public win32::Window {
  public:
    explicit LegendWindow(HWND owner);
    // Shows `utf8` (lines ended by "\n"), again in front if it is open.
    void ShowText(const std::string& utf8);

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    HWND text_ = nullptr;
    Font font_;
    Brush background_;
};

class GraphWindow final : public win32::Window {
  public:
    explicit GraphWindow(HWND owner);
    void ShowGraph(const FigureGraph& graph);
    const FigureGraph& graph() const { return graph_; }

  protected:
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void Paint(HDC target);

    FigureGraph graph_;
    Font font_;
};

// UTF-8 to the system's wide characters; "\n" becomes "\r\n" when `lineEnds` is set.
std::wstring WideText(const std::string& utf8, bool lineEnds);

}  // namespace stalvo::viewer

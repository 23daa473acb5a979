/*
 * Shows a figure graph in a tool window and draws it afresh on every paint. SetGraph stores a copy
 * and invalidates; Paint measures the font, has LayOutGraph turn the graph and client size into
 * pixel positions, then draws from back to front. No geometry is kept between paints, so a new
 * size or dpi needs only an invalidation once design_ and font_ are right. Closing hides the
 * window and keeps the graph.
 */
#include "viewer/win32/graph_window.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

// A label's text (Latin-1, as the block's) drawn from its anchor: the top centre, or (right) the
// top right end.
void DrawLabel(HDC target, const PlotLabel& label, bool right) {
    const std::wstring text(label.text.begin(), label.text.end());
    SIZE size{};
    ::GetTextExtentPoint32W(target, text.c_str(), static_cast<int>(text.size()), &size);
    // With the anchor at 100 and text 30 wide, a right-aligned label starts at 70 and a centred
    // one at 85.
    const int x = right ? label.at.x - size.cx : label.at.x - size.cx / 2;
    ::TextOutW(target, x, label.at.y, text.c_str(), static_cast<int>(text.size()));
}

void DrawPolyline(HDC target, const std::vector<PlotPoint>& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The first point only sets the pen's position, so a line of one point draws nothing.
        if (i == 0) {
            ::MoveToEx(target, line[i].x, line[i].y, nullptr);
        } else {
            ::LineTo(target, line[i].x, line[i].y);
        }
    }
}

}  // namespace

GraphWindow::GraphWindow(HWND owner)
    : design_(GraphDesignAt(StartDpi())), font_(FontOf(design_.font)) {
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kToolStyle);
    Create("TFigureGraph", kToolStyle, 0, {0, 0, outer.cx, outer.cy}, owner);
    ::SetWindowTextA(handle(), std::string(design_.title).c_str());
}

void GraphWindow::Rescale(int dpi) {
    SetDpi(dpi);
    // The font and the outer size both derive from design_, so it is replaced first.
    design_ = GraphDesignAt(dpi);
    font_ = FontOf(design_.font);
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kToolStyle);
    ::SetWindowPos(handle(), nullptr, 0, 0, outer.cx, outer.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void GraphWindow::SetGraph(const FigureGraph& graph) {
    graph_ = graph;
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void GraphWindow::Paint(HDC target) {
    RECT client{};
    ::GetClientRect(handle(), &client);
    const Brush background(::CreateSolidBrush(Colour(design_.background)));
    ::FillRect(target, &client, background.get());
    const Size character = CharacterSize(font_.get(), target);
    const HGDIOBJ oldFont = ::SelectObject(target, font_.get());
    const GraphGeometry g =
        LayOutGraph(graph_, client.right, client.bottom, character.width, character.height);
    ::SetBkMode(target, TRANSPARENT);
    ::SetTextColor(target, Colour(design_.text));
    const std::wstring title(g.title.begin(), g.title.end());
    ::TextOutW(target, g.titleAt.x, g.titleAt.y, title.c_str(), static_cast<int>(title.size()));
    // A graph with no starts shows only its title on the background.
    if (!graph_.starts.empty()) {
        const Pen axisPen(::CreatePen(PS_SOLID, design_.axisPen, Colour(design_.axis)));
        // A dashed pen wider than one pixel: a geometric pen with flat ends, the design's dashes.
        LOGBRUSH parBrush{BS_SOLID, Colour(design_.par), 0};
        // One dash and one gap of equal length, repeated along the line.
        const DWORD dashes[] = {static_cast<DWORD>(design_.parDash),
                                static_cast<DWORD>(design_.parDash)};
        const Pen parPen(::ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT,
                                        static_cast<DWORD>(design_.parPen), &parBrush, 2, dashes));
        const Pen linePen(::CreatePen(PS_SOLID, design_.linePen, Colour(design_.line)));
        const Brush dotBrush(::CreateSolidBrush(Colour(design_.line)));
        // The pen found here is kept and selected back before the block ends, because the block's
        // own pens are deleted there and GDI does not delete a selected one.
        const HGDIOBJ oldPen = ::SelectObject(target, axisPen.get());
        ::MoveToEx(target, g.plot.left, g.plot.top, nullptr);
        ::LineTo(target, g.plot.left, BottomOf(g.plot));
        ::LineTo(target, RightOf(g.plot), BottomOf(g.plot));
        for (const PlotLabel& label : g.ticks) {
            DrawLabel(target, label, true);
        }
        for (const PlotLabel& label : g.dates) {
            DrawLabel(target, label, false);
        }
        ::SelectObject(target, parPen.get());
        ::MoveToEx(target, g.plot.left, g.parY, nullptr);
        ::LineTo(target, RightOf(g.plot), g.parY);
        ::SelectObject(target, linePen.get());
        for (const auto& line : g.lines) {
            DrawPolyline(target, line);
        }
        const HGDIOBJ oldBrush = ::SelectObject(target, dotBrush.get());
        // Ellipse leaves out its right and bottom edges, hence the extra 1 below: radius 3 at x 50
        // spans 47 to 54 and fills 47 to 53, centred on the point.
        const int r = design_.dotRadius;
        for (const auto& point : g.points) {
            // A point without a value gets no dot.
            if (point) {
                ::Ellipse(target, point->x - r, point->y - r, point->x + r + 1, point->y + r + 1);
            }
        }
        ::SelectObject(target, oldBrush);
        // Drawn last so that these labels lie over the lines and dots.
        for (const PlotLabel& label : g.figures) {
            DrawLabel(target, label, false);
        }
        ::SelectObject(target, oldPen);
    }
    ::SelectObject(target, oldFont);
}

LRESULT GraphWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return PaintNow(handle(), [this](HDC target) { Paint(target); });
        // The whole layout depends on the client size, so a resize redraws everything, not only
        // the newly shown strip.
        case WM_SIZE:
            ::InvalidateRect(handle(), nullptr, TRUE);
            return 0;
        case WM_SETCURSOR:
            if (reinterpret_cast<HWND>(wParam) == handle() && SetPointer(lParam, kPointers.graph)) {
                return TRUE;
            }
            return Default(message, wParam, lParam);
        case WM_DPICHANGED:
            // Rescale resizes to the design's size; the suggested frame is taken after it.
            Rescale(DpiOf(wParam));
            TakeSuggestedFrame(handle(), lParam);
            return 0;
        case WM_CLOSE:
            ::ShowWindow(handle(), SW_HIDE);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

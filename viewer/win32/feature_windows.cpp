/*
 * Runs two owned tool windows: one shows text in a read-only edit control, the other draws a graph
 * with GDI. ShowText and ShowGraph hand over the new content first and then raise the window. The
 * graph is not drawn at once: ShowGraph stores it and invalidates, and Paint lays it out afresh
 * from the current client size on each paint message. Closing either window hides it, so both can
 * be shown again without being rebuilt.
 */
#include "viewer/win32/feature_windows.h"

namespace stalvo::viewer {

namespace {

constexpr DWORD kToolStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
constexpr int kTextHeight = 16;
constexpr int kLegendColumns = 84;

void Raise(HWND window) {
    ::ShowWindow(window, SW_SHOWNORMAL);
    ::SetForegroundWindow(window);
}

// A label's text (Latin-1, as the block's) drawn from its anchor: the top centre, or (right) the
// top right end.
void DrawLabel(HDC target, const PlotLabel& label, bool right) {
    const std::wstring text(label.text.begin(), label.text.end());
    SIZE size{};
    ::GetTextExtentPoint32W(target, text.c_str(), static_cast<int>(text.size()), &size);
    // With the anchor at x 100 and text 30 wide, a right label starts at 70 and a centred one at
    // 85.
    const int x = right ? label.at.x - size.cx : label.at.x - size.cx / 2;
    ::TextOutW(target, x, label.at.y, text.c_str(), static_cast<int>(text.size()));
}

}  // namespace

// The line ends are set on the UTF-8 bytes, where a line feed is never part of a longer sequence.
// With `lineEnds`, "a\nb" grows from 3 bytes to 4 before it is converted.
std::wstring WideText(const std::string& utf8, bool lineEnds) {
    std::string text;
    for (const char c : utf8) {
        if (lineEnds && c == '\n') {
            text += '\r';
        }
        text += c;
    }
    if (text.empty()) {
        return {};
    }
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length : 0), L'\0');
    if (length > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(),
                              length);
    }
    return wide;
}

LegendWindow::LegendWindow(HWND owner)
    : font_(FixedFont(Face::kConsolas, kTextHeight, false)),
      background_(::CreateSolidBrush(Colour(kDesktopColour))) {
    // Wide enough for the legend's lines, which are not wrapped.
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(screen, font_.get());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen, &metrics);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    // The vertical scroll bar takes its width from the client area, so it is added: at 8 per
    // character and a bar 17 wide, 8 * 84 + 17 + 8 = 697.
    const int width =
        metrics.tmAveCharWidth * kLegendColumns + ::GetSystemMetrics(SM_CXVSCROLL) + 8;
    const SIZE outer = win32::OuterSizeFor(width, 560, kToolStyle);
    Create("TLegend", kToolStyle, 0, {40, 40, outer.cx, outer.cy}, owner);
    ::SetWindowTextA(handle(), "Stalvo32: what the block shows");
    text_ = ::CreateWindowExW(0, L"EDIT", L"",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                  ES_READONLY | ES_AUTOVSCROLL | ES_AUTOHSCROLL,
                              0, 0, 0, 0, handle(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageW(text_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // The window's first size message came before the pane was there: it fills the client now,
    // and follows each later size.
    RECT client{};
    ::GetClientRect(handle(), &client);
    ::MoveWindow(text_, 0, 0, client.right, client.bottom, FALSE);
}

// The edit control breaks lines at "\r\n", hence the line ends asked for here.
void LegendWindow::ShowText(const std::string& utf8) {
    ::SetWindowTextW(text_, WideText(utf8, true).c_str());
    Raise(handle());
}

LRESULT LegendWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            if (text_ != nullptr) {
                ::MoveWindow(text_, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            }
            return 0;
        case WM_CTLCOLORSTATIC:  // a read-only edit control asks here
            ::SetTextColor(reinterpret_cast<HDC>(wParam), Colour(kAqua));
            ::SetBkColor(reinterpret_cast<HDC>(wParam), Colour(kDesktopColour));
            // The brush stays owned by the window; the control uses it after this returns and does
            // not delete it.
            return reinterpret_cast<LRESULT>(background_.get());
        case WM_CLOSE:
            ::ShowWindow(handle(), SW_HIDE);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

GraphWindow::GraphWindow(HWND owner) : font_(FixedFont(Face::kConsolas, kTextHeight, false)) {
    const SIZE outer = win32::OuterSizeFor(720, 420, kToolStyle);
    Create("TFigureGraph", kToolStyle, 0, {90, 90, outer.cx, outer.cy}, owner);
    ::SetWindowTextA(handle(), "Stalvo32: figure graph");
}

// The graph is stored before the window is raised, since the paint that follows reads graph_.
void GraphWindow::ShowGraph(const FigureGraph& graph) {
    graph_ = graph;
    ::InvalidateRect(handle(), nullptr, TRUE);
    Raise(handle());
}

void GraphWindow::Paint(HDC target) {
    RECT client{};
    ::GetClientRect(handle(), &client);
    const Brush background(::CreateSolidBrush(Colour(kDesktopColour)));
    ::FillRect(target, &client, background.get());
    // Selected before measuring, so that the layout gets the metrics of the font the labels are
    // drawn in.
    const HGDIOBJ oldFont = ::SelectObject(target, font_.get());
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(target, &metrics);
    const GraphGeometry g =
        LayOutGraph(graph_, client.right, client.bottom, metrics.tmAveCharWidth, metrics.tmHeight);
    ::SetBkMode(target, TRANSPARENT);
    ::SetTextColor(target, Colour(kAqua));
    const std::wstring title(g.title.begin(), g.title.end());
    ::TextOutW(target, g.plot.left, metrics.tmHeight / 2, title.c_str(),
               static_cast<int>(title.size()));
    // Without starts, just the background and the title are drawn.
    if (!graph_.starts.empty()) {
        // The pens are deleted at the end of this block. The old pen is selected back before that,
        // because a pen still selected in a device context cannot be deleted.
        const GdiObject<HPEN> axisPen(::CreatePen(PS_SOLID, 1, RGB(200, 200, 200)));
        // This pen style is dashed only at width 1, and the TRANSPARENT mode set above lets the
        // background show in the gaps.
        const GdiObject<HPEN> parPen(::CreatePen(PS_DASH, 1, Colour(kYellow)));
        const GdiObject<HPEN> linePen(::CreatePen(PS_SOLID, 2, Colour(kAqua)));
        const Brush pointBrush(::CreateSolidBrush(Colour(kAqua)));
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
        // Each line starts with a move, so separate lines are not joined; a line of one point
        // draws no stroke.
        for (const auto& line : g.lines) {
            for (std::size_t i = 0; i < line.size(); ++i) {
                if (i == 0) {
                    ::MoveToEx(target, line[i].x, line[i].y, nullptr);
                } else {
                    ::LineTo(target, line[i].x, line[i].y);
                }
            }
        }
        for (const auto& point : g.points) {
            // An absent point gets no dot. FillRect leaves out the right and bottom edges, so a
            // point at x 50 covers 47 to 53, a square of 7 by 7 centred on it.
            if (point) {
                const RECT dot{point->x - 3, point->y - 3, point->x + 4, point->y + 4};
                ::FillRect(target, &dot, pointBrush.get());
            }
        }
        for (const PlotLabel& label : g.figures) {
            DrawLabel(target, label, false);
        }
        ::SelectObject(target, oldPen);
    }
    ::SelectObject(target, oldFont);
}

LRESULT GraphWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        // BeginPaint marks the area as painted; without it the system would keep sending WM_PAINT.
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC target = ::BeginPaint(handle(), &paint);
            Paint(target);
            ::EndPaint(handle(), &paint);
            return 0;
        }
        // The layout depends on the client size, so a resize repaints the whole area, not just the
        // strip uncovered.
        case WM_SIZE:
            ::InvalidateRect(handle(), nullptr, TRUE);
            return 0;
        case WM_CLOSE:
            ::ShowWindow(handle(), SW_HIDE);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

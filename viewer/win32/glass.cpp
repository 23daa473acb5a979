/*
 * Keeps a copy of the report's character grid and paints it in cells fitted to the window.
 * ShowGrid replaces the copy and asks for a repaint; Paint then takes cell size and origin from
 * the current client area. The font is made for those same cells, so it must be made again
 * whenever the pane changes size. Mouse messages become click and double-click callbacks, each
 * optional.
 */
#include "viewer/win32/glass.h"

#include "viewer/win32/grid_painter.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

Glass::Glass(HWND parent, Rect place, Colours colours)
    : grid_(TextGrid::Ruler()),
      colours_(colours),
      background_(::CreateSolidBrush(Colour(colours.background))),
      text_(::CreateSolidBrush(Colour(colours.text))) {
    Create("TGlass", WS_CHILD | WS_VISIBLE, 0, {place.left, place.top, place.width, place.height},
           parent);
    // Needs the window to exist, as the cell size comes from its client area.
    MakeFont();
}

void Glass::MakeFont() {
    const HDC screen = ::GetDC(nullptr);
    font_ = CellFont(screen, Grid().cell);
    ::ReleaseDC(nullptr, screen);
}

// Moves without repainting, since the old font may no longer fit; the repaint is asked for once
// the new font is made.
void Glass::Place(Rect place) {
    ::MoveWindow(handle(), place.left, place.top, place.width, place.height, FALSE);
    MakeFont();
    ::InvalidateRect(handle(), nullptr, FALSE);
}

void Glass::ShowGrid(const TextGrid& grid) {
    grid_ = grid;
    ::InvalidateRect(handle(), nullptr, FALSE);
}

PaneGrid Glass::Grid() const {
    RECT client{};
    ::GetClientRect(handle(), &client);
    return PaneGridIn({static_cast<int>(client.right), static_cast<int>(client.bottom)});
}

// Into a bitmap first, then onto the screen at once: no flicker between report and blank.
void Glass::Paint(HDC target) {
    RECT client{};
    ::GetClientRect(handle(), &client);
    const HDC canvas = ::CreateCompatibleDC(target);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.right, client.bottom);
    // The old bitmap is put back before the deletes: a bitmap cannot be deleted while selected.
    const HGDIOBJ oldBitmap = ::SelectObject(canvas, bitmap);
    ::FillRect(canvas, &client, background_.get());

    const PaneGrid grid = Grid();
    PaintGridRows(canvas, grid_, 0, kGridLines,
                  {font_.get(),
                   Colour(colours_.text),
                   text_.get(),
                   grid.cell,
                   {grid.origin.x, grid.origin.y}});
    ::BitBlt(target, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
    ::SelectObject(canvas, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(canvas);
}

LRESULT Glass::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT:
            return PaintNow(handle(), [this](HDC target) { Paint(target); });
        case WM_ERASEBKGND:
            // Paint covers the whole client area, so erasing first would only bring flicker.
            return 1;
        case WM_SETCURSOR:
            if (SetPointer(lParam, kPointers.pane)) {
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
            click_.Press(0);
            ::SetCapture(handle());
            ::SetFocus(handle());
            return 0;
        case WM_LBUTTONUP: {
            // The release is judged before the capture is given up, since ReleaseCapture sends
            // WM_CAPTURECHANGED at once, which ends the press. The pane is a single target,
            // numbered 0; a point outside it is kOff.
            const bool clicked =
                click_.Release(win32::InClient(handle(), lParam) ? 0 : ClickRule::kOff);
            if (::GetCapture() == handle()) {
                ::ReleaseCapture();
            }
            if (clicked && onClick) {
                onClick();
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            click_.Release(ClickRule::kOff);
            return 0;
        case WM_LBUTTONDBLCLK:
            if (onDoubleClick) {
                onDoubleClick();
            }
            return 0;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace stalvo::viewer

#include "viewer/win32/glass.h"

#include <windowsx.h>

#include "report/cp437.h"
#include "viewer/box_drawing.h"

namespace stalvo::viewer {

namespace {

// The face's own width for the cell's height, unless wider than the cell.
HFONT CellFont(Size cell) {
    Font probe(FixedFont(Face::kConsolas, cell.height, false));
    const HDC screen = ::GetDC(nullptr);
    const HGDIOBJ before = ::SelectObject(screen, probe.get());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(screen, &metrics);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    return FixedFont(Face::kConsolas, cell.height, false,
                     metrics.tmAveCharWidth > cell.width ? cell.width : 0);
}

}  // namespace

Glass::Glass(HWND parent, Rect place)
    : grid_(TextGrid::Ruler()),
      background_(::CreateSolidBrush(Colour(kDesktopColour))),
      text_(::CreateSolidBrush(Colour(kAqua))) {
    Create("TGlass", WS_CHILD | WS_VISIBLE, 0, {place.left, place.top, place.width, place.height},
           parent);
    font_ = CellFont(CellSize());
}

void Glass::ShowGrid(const TextGrid& grid) {
    grid_ = grid;
    ::InvalidateRect(handle(), nullptr, FALSE);
}

Size Glass::CellSize() const {
    RECT client{};
    ::GetClientRect(handle(), &client);
    return {std::max(1, static_cast<int>(client.right) / kGridColumns),
            std::max(1, static_cast<int>(client.bottom) / kGridLines)};
}

// Into a bitmap first, then onto the screen at once: no flicker between report and blank.
void Glass::Paint(HDC target) {
    RECT client{};
    ::GetClientRect(handle(), &client);
    const HDC canvas = ::CreateCompatibleDC(target);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(target, client.right, client.bottom);
    const HGDIOBJ oldBitmap = ::SelectObject(canvas, bitmap);
    ::FillRect(canvas, &client, background_.get());

    const Size cell = CellSize();
    const int originX = (client.right - kGridColumns * cell.width) / 2;
    const int originY = (client.bottom - kGridLines * cell.height) / 2;
    const HGDIOBJ oldFont = ::SelectObject(canvas, font_.get());
    ::SetBkMode(canvas, TRANSPARENT);
    ::SetTextColor(canvas, Colour(kAqua));
    ::SetTextAlign(canvas, TA_TOP | TA_LEFT | TA_NOUPDATECP);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(canvas, &metrics);
    const int glyphTop = (cell.height - metrics.tmHeight) / 2;
    for (int row = 0; row < kGridLines && row < grid_.RowCount(); ++row) {
        const std::string_view codes = grid_.Row(row);
        for (std::size_t column = 0; column < codes.size(); ++column) {
            const auto code = static_cast<std::uint8_t>(codes[column]);
            const int x = originX + static_cast<int>(column) * cell.width;
            const int y = originY + row * cell.height;
            if (IsDrawnPiece(code)) {
                for (const Rect& r : DrawnRects(code, cell)) {
                    const RECT stroke{x + r.left, y + r.top, x + r.left + r.width,
                                      y + r.top + r.height};
                    ::FillRect(canvas, &stroke, text_.get());
                }
            } else if (code != ' ') {
                const wchar_t glyph = static_cast<wchar_t>(Cp437Char(code));
                ::TextOutW(canvas, x, y + glyphTop, &glyph, 1);
            }
        }
    }
    ::BitBlt(target, 0, 0, client.right, client.bottom, canvas, 0, 0, SRCCOPY);
    ::SelectObject(canvas, oldFont);
    ::SelectObject(canvas, oldBitmap);
    ::DeleteObject(bitmap);
    ::DeleteDC(canvas);
}

LRESULT Glass::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC target = ::BeginPaint(handle(), &paint);
            Paint(target);
            ::EndPaint(handle(), &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                ::SetCursor(::LoadCursorA(nullptr, MAKEINTRESOURCEA(32648)));  // IDC_NO
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
            pressed_ = true;
            ::SetFocus(handle());
            return 0;
        case WM_LBUTTONUP: {
            RECT client{};
            ::GetClientRect(handle(), &client);
            const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // A click is a press and a release on the pane.
            if (pressed_ && ::PtInRect(&client, at) && onClick) {
                pressed_ = false;
                onClick();
            }
            pressed_ = false;
            return 0;
        }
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

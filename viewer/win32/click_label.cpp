/*
 * A child window that draws one centred caption and calls `onClick` when the left button goes down
 * and comes up over it. The press captures the mouse, so the release arrives even when the pointer
 * has left the label. `click_` carries the press from one message to the next.
 */
#include "viewer/win32/click_label.h"

#include <utility>

namespace stalvo::viewer {

ClickLabel::ClickLabel(HWND parent, Rect place, const FontDesign& font, Colours colours,
                       std::string caption)
    : caption_(std::move(caption)),
      text_(colours.text),
      font_(FontOf(font)),
      background_(::CreateSolidBrush(Colour(colours.background))) {
    Create("TLabel", WS_CHILD | WS_VISIBLE, 0, {place.left, place.top, place.width, place.height},
           parent);
}

// The move itself repaints nothing; the invalidation after it redraws the whole label once, in the
// new font.
void ClickLabel::Layout(Rect place, const FontDesign& font) {
    font_ = FontOf(font);
    ::MoveWindow(handle(), place.left, place.top, place.width, place.height, FALSE);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

void ClickLabel::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    ::InvalidateRect(handle(), nullptr, TRUE);
}

LRESULT ClickLabel::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint{};
            const HDC target = ::BeginPaint(handle(), &paint);
            RECT client{};
            ::GetClientRect(handle(), &client);
            ::FillRect(target, &client, background_.get());
            // The old font goes back before EndPaint, since a font still selected into a device
            // context cannot be deleted.
            const HGDIOBJ before = ::SelectObject(target, font_.get());
            ::SetBkMode(target, TRANSPARENT);
            ::SetTextColor(target, Colour(text_));
            ::DrawTextA(target, caption_.c_str(), static_cast<int>(caption_.size()), &client,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
            ::SelectObject(target, before);
            ::EndPaint(handle(), &paint);
            return 0;
        }
        // WM_PAINT fills the whole client area itself, so erasing first would only flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_SETCURSOR:
            if (SetPointer(lParam, pointer)) {
                return TRUE;
            }
            return Default(message, wParam, lParam);
        case WM_LBUTTONDOWN:
            click_.Press(0);
            ::SetCapture(handle());
            return 0;
        case WM_LBUTTONUP: {
            // The result is taken before ReleaseCapture, which sends WM_CAPTURECHANGED at once;
            // that case would drop the press and the click with it.
            const bool clicked =
                click_.Release(win32::InClient(handle(), lParam) ? 0 : ClickRule::kOff);
            if (::GetCapture() == handle()) {
                ::ReleaseCapture();
            }
            // The handler runs last, with the mouse already freed, so a window it opens gets its
            // own mouse input.
            if (clicked && onClick) {
                onClick();
            }
            return 0;
        }
        // Capture lost to another window ends the press without a click.
        case WM_CAPTURECHANGED:
            click_.Release(ClickRule::kOff);
            return 0;
        default:
            return Default(message, wParam, lParam);
    }
}

}  // namespace stalvo::viewer

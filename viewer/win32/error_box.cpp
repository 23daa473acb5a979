/*
 * Forwards the viewer's errors to the shared Win32 error box under the design's title.
 */
#include "viewer/win32/error_box.h"

#include "common/win32/message_box.h"
#include "viewer/design.h"

namespace stalvo::viewer {

void ShowErrorBox(HWND owner, const ErrorMessage& message) {
    win32::ShowErrorBox(owner, kErrorBoxTitle, message);
}

}  // namespace stalvo::viewer

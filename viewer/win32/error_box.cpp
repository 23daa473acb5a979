/*
 * Forwards to the shared win32 message box code, so the title is set apart from each error shown.
 */
#include "viewer/win32/error_box.h"

#include <string>

#include "common/win32/message_box.h"
#include "viewer/design.h"

namespace stalvo::viewer {

void TitleErrorBoxes() {
    win32::SetProgramTitle(std::string(kErrorBoxTitle));
}

void ShowErrorBox(HWND owner, const ErrorMessage& message) {
    win32::ShowErrorBox(owner, message);
}

}  // namespace stalvo::viewer

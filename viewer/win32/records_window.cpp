/*
 * Only fixes the constructor arguments; all behaviour is inherited from LinesWindow.
 */
#include "viewer/win32/records_window.h"

namespace stalvo::viewer {

RecordsWindow::RecordsWindow(HWND owner)
    : LinesWindow(owner, "TRecords", "Stalvo32: trainer and jockey records", 20) {}

}  // namespace stalvo::viewer

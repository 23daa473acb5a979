// Stalvo32.EXE: the viewer. One instance at a time; the splash while the windows are made; the
// main window until it closes.
#include <windows.h>

#include "common/environ.h"
#include "common/platform/platform.h"
#include "viewer/win32/viewer_start.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    stalvo::Environment();
    stalvo::IsWin64();
    return stalvo::viewer::RunViewer();
}

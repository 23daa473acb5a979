// The viewer's start in its order, against the calls each shell provides (ViewerStart and
// ViewerWindowMaker in view.h): one instance at a time, the splash while the windows are made,
// the windows in their order, the message loop.
#pragma once

#include "viewer/view.h"

namespace stalvo::viewer {

// The windows in their order: main window, horse picker, trainer index, jockey index, pixels.
void MakeViewerWindows(ViewerWindowMaker& windows);

// The whole start; returns the exit code (0 when a second instance is refused).
int RunViewerStart(ViewerStart& start);

}  // namespace stalvo::viewer

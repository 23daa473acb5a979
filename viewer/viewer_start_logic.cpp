#include "viewer/viewer_start_logic.h"

#include "viewer/viewer_setup.h"

namespace stalvo::viewer {

void MakeViewerWindows(ViewerWindowMaker& windows) {
    windows.MakeMainWindow();
    windows.MakeHorsePicker();
    windows.MakeTrainerIndex();
    windows.MakeJockeyIndex();
    windows.MakePixelDump();
    windows.LinkWindows();
}

int RunViewerStart(ViewerStart& start) {
    if (!start.TakeInstanceLock(kInstanceMutexName)) {
        start.RefuseSecondInstance(kSecondInstanceMessage);
        return 0;
    }
    start.Prepare();
    start.ShowSplash();
    MakeViewerWindows(start.Windows());
    start.HideSplash();
    start.ShowMainWindow();
    return start.RunMessageLoop();
}

}  // namespace stalvo::viewer

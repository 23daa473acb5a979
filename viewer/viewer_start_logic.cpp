#include "viewer/viewer_start_logic.h"

#include "common/environ.h"
#include "common/error_message.h"
#include "common/layout.h"
#include "viewer/viewer_setup.h"

namespace stalvo::viewer {

void MakeViewerWindows(ViewerWindowMaker& windows) {
    windows.MakeMainWindow();
    windows.MakeHorseIndex();
    windows.MakeTrainerIndex();
    windows.MakeJockeyIndex();
    windows.MakePixelDump();
    windows.LinkWindows();
}

int RunViewerStart(ViewerStart& start) {
    std::string unavailable;
    // Held in the profile's exec folder too, whose files (the report file, the recent
    // lookups, the runner map) the viewer writes: two starts on one profile meet there.
    const bool locked = start.TakeInstanceLock(kInstanceMutexName,
                                               ExecFolder(Environment().UserProfile), unavailable);
    // The launcher's order: the program is prepared before its first box, so that the refusal
    // is the standard message box of a prepared program.
    start.Prepare();
    if (!locked) {
        // Without a lock the viewer does not run: a second one would be a second writer of
        // the report file.
        start.RefuseSecondInstance(unavailable.empty()
                                       ? std::string(kSecondInstanceMessage)
                                       : NoInstanceLockMessage("Stalvo32.EXE", unavailable));
        return 0;
    }
    start.ShowSplash();
    MakeViewerWindows(start.Windows());
    start.HideSplash();
    start.ShowMainWindow();
    return start.RunMessageLoop();
}

}  // namespace stalvo::viewer

// The viewer's start in its order, against the calls each shell provides: one instance at a
// time, the splash while the windows are made, the windows in their order, the message loop.
#pragma once

#include <string>

namespace stalvo::viewer {

// Makes the five windows of the start. Each lives until the program ends.
class ViewerWindowMaker {
  public:
    virtual ~ViewerWindowMaker() = default;
    virtual void MakeMainWindow() = 0;
    // The other four are owned by the main window, so that each stays above it.
    virtual void MakeHorsePicker() = 0;
    virtual void MakeTrainerIndex() = 0;
    virtual void MakeJockeyIndex() = 0;
    virtual void MakePixelDump() = 0;
    // Hands the main window the other four, once all exist.
    virtual void LinkWindows() = 0;
};

// What a shell does at start; `RunViewerStart` calls it in order.
class ViewerStart {
  public:
    virtual ~ViewerStart() = default;
    // Takes the named lock with no wait, held until the process ends; false when another
    // instance holds it, or when no lock can be set up at all (`unavailable` then says why).
    virtual bool TakeInstanceLock(const std::string& name, std::string& unavailable) = 0;
    // Tells the user that another instance runs, and returns once the message is closed.
    virtual void RefuseSecondInstance(const std::string& message) = 0;
    // What must exist before the first window: the application, COM, the screen's dpi.
    virtual void Prepare() = 0;
    virtual void ShowSplash() = 0;
    virtual ViewerWindowMaker& Windows() = 0;
    virtual void HideSplash() = 0;
    virtual void ShowMainWindow() = 0;
    // Runs until the main window closes; returns the exit code.
    virtual int RunMessageLoop() = 0;
};

// The windows in their order: main window, horse picker, trainer index, jockey index, pixels.
void MakeViewerWindows(ViewerWindowMaker& windows);

// The whole start; returns the exit code (0 when a second instance is refused).
int RunViewerStart(ViewerStart& start);

}  // namespace stalvo::viewer

// The viewer's start: one instance, the splash, the windows in their order, the event loop.
#pragma once

#include <memory>

#include "viewer/qt/error_box.h"
#include "viewer/qt/horse_index.h"
#include "viewer/qt/main_form.h"
#include "viewer/qt/secondary_windows.h"

namespace stalvo::viewer {

// The windows created at start, in this order; each lives until the program ends.
struct ViewerWindows {
    ViewerWindows() = default;
    ViewerWindows(ViewerWindows&&) = default;
    ViewerWindows& operator=(ViewerWindows&& other) noexcept;
    ~ViewerWindows() { Reset(); }
    // The owned windows go before their owner, which would otherwise delete them itself.
    void Reset();

    std::unique_ptr<TMainForm> MainForm;
    std::unique_ptr<TNoSuchHORSE> NoSuchHORSE;
    std::unique_ptr<IndexWindow> NoSuchTRAINER;
    std::unique_ptr<IndexWindow> NoSuchJOCKEY;
    std::unique_ptr<TPixelDump> PixelDump;
};

// Creates the five windows in their order; the main window's creation handler has run before
// the next window is made.
ViewerWindows CreateViewerWindows(ViewerSetup setup, ErrorBox& box);

// The whole program: returns its exit code. Reads no command-line arguments.
int RunViewer(int argc, char** argv);

}  // namespace stalvo::viewer

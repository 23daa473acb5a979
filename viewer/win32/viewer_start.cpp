/*
 * Carries out the steps of the program's start with Win32 windows. One object serves both as the
 * start's steps and as its window maker, and RunViewer hands it to RunViewerStart. The windows are
 * empty members until their step fills them, so the order of calls matters: the main form comes
 * before the index windows and the pixel dump, which take its handle, and LinkWindows needs them
 * all.
 */
#include "viewer/win32/viewer_start.h"

#include <windows.h>

#include <memory>
#include <optional>

#include "common/platform/platform.h"
#include "common/program_texts.h"
#include "common/win32/message_box.h"
#include "common/win32/window.h"
#include "viewer/viewer_setup.h"
#include "viewer/viewer_start_logic.h"
#include "viewer/win32/error_box.h"
#include "viewer/win32/horse_index.h"
#include "viewer/win32/main_form.h"
#include "viewer/win32/secondary_windows.h"

namespace stalvo::viewer {
namespace {

// Each window lives until the program ends; the members go in the reverse of their order.
class Win32ViewerStart final : public ViewerStart, public ViewerWindowMaker {
  public:
    bool TakeInstanceLock(const std::string& name, const std::string& profileFolder,
                          std::string& unavailable) override {
        // A null lock means the name was not acquired; `unavailable` is passed along for the
        // platform call to fill.
        lock_ = platform::AcquireInstanceLock(name, 0, &unavailable, profileFolder);
        return lock_ != nullptr;
    }
    void Prepare() override {
        // COM on the main thread before the first window: the desktop shortcut needs it.
        com_.emplace();
        // The result is dropped: the call fixes the value that later callers get.
        StartDpi();
        win32::SetProgramTitle(kViewerName);
    }
    void RefuseSecondInstance(const std::string& message) override {
        win32::ShowStandardMessage(nullptr, win32::MessageKind::kMessage, kViewerName, message);
    }
    void ShowSplash() override {
        splash_.emplace();
        viewer::ShowSplash(*splash_);
    }
    ViewerWindowMaker& Windows() override { return *this; }
    void MakeMainWindow() override { mainForm_.emplace(ProcessSetup()); }
    void MakeHorseIndex() override { noSuchHorse_.emplace(mainForm_->handle()); }
    void MakeTrainerIndex() override { noSuchTrainer_ = MakeNoSuchTRAINER(mainForm_->handle()); }
    void MakeJockeyIndex() override { noSuchJockey_ = MakeNoSuchJOCKEY(mainForm_->handle()); }
    void MakePixelDump() override { pixelDump_.emplace(mainForm_->handle()); }
    void LinkWindows() override {
        // The main form's logic gets plain pointers, while the windows stay owned by this object
        // and the main form, so a window must not be made anew after this step.
        mainForm_->logic().SetSecondaryWindows(
            {&noSuchHorse_->logic(), &noSuchTrainer_->logic(), &noSuchJockey_->logic(),
             &pixelDump_->logic(), &mainForm_->legendWindow(), &mainForm_->graphWindow(),
             &mainForm_->chartWindow(), &mainForm_->recordsWindow(), &mainForm_->fieldWindow()});
    }
    void HideSplash() override { splash_->Hide(); }
    void ShowMainWindow() override { mainForm_->Show(); }
    int RunMessageLoop() override {
        return win32::RunMessageLoop(
            [this](const MSG& message) { return mainForm_->WindowKey(message); });
    }

  private:
    // Held, never released, until the process ends.
    std::unique_ptr<platform::InstanceLock> lock_;
    // Stands before the windows and so outlives them: COM is still up while they are destroyed.
    std::optional<win32::ComApartment> com_;
    std::optional<TSplash> splash_;
    // Stands before the windows made with its handle, so they are destroyed while the main form
    // still exists.
    std::optional<TMainForm> mainForm_;
    std::optional<TNoSuchHORSE> noSuchHorse_;
    std::unique_ptr<IndexWindow> noSuchTrainer_;
    std::unique_ptr<IndexWindow> noSuchJockey_;
    std::optional<TPixelDump> pixelDump_;
};

}  // namespace

// The exit code is settled before `start` goes out of scope and takes the windows down.
int RunViewer() {
    Win32ViewerStart start;
    return RunViewerStart(start);
}

}  // namespace stalvo::viewer

#include "viewer/qt/viewer_start.h"

#include <exception>
#include <optional>

#include "common/error_message.h"
#include "common/platform/platform.h"
#include "common/qt/message_box.h"
#include "common/qt/program_identity.h"
#include "viewer/viewer_start_logic.h"

namespace stalvo::viewer {
namespace {

// The viewer's application object. An error that escapes an event handler ends that event
// only: the error box shows it and the event loop runs on.
class ViewerApplication final : public QApplication {
  public:
    ViewerApplication(int& argc, char** argv, ErrorBox& box)
        : QApplication(argc, argv), box_(box) {}

    // A modal dialog's nested event loop delivers through here as well, so an error inside it is
    // caught there and leaves the dialog open.
    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception& error) {
            box_.Show(ErrorMessageFor(error));
            return true;
        }
    }

  private:
    ErrorBox& box_;
};

class QtWindowMaker final : public ViewerWindowMaker {
  public:
    QtWindowMaker(ViewerWindows& windows, ViewerSetup setup, ErrorBox& box)
        : windows_(windows), setup_(std::move(setup)), box_(box) {}

    void MakeMainWindow() override {
        windows_.MainForm = std::make_unique<TMainForm>(std::move(setup_), box_);
    }
    void MakeHorseIndex() override {
        windows_.NoSuchHORSE = std::make_unique<TNoSuchHORSE>(windows_.MainForm.get());
    }
    void MakeTrainerIndex() override {
        windows_.NoSuchTRAINER = MakeNoSuchTRAINER(windows_.MainForm.get());
    }
    void MakeJockeyIndex() override {
        windows_.NoSuchJOCKEY = MakeNoSuchJOCKEY(windows_.MainForm.get());
    }
    void MakePixelDump() override {
        windows_.PixelDump = std::make_unique<TPixelDump>(windows_.MainForm.get());
    }
    void LinkWindows() override {
        windows_.MainForm->logic().SetSecondaryWindows(
            {&windows_.NoSuchHORSE->logic(), &windows_.NoSuchTRAINER->logic(),
             &windows_.NoSuchJOCKEY->logic(), &windows_.PixelDump->logic(),
             windows_.MainForm->legendWindow(), windows_.MainForm->graphWindow(),
             windows_.MainForm->chartWindow(), windows_.MainForm->recordsWindow(),
             windows_.MainForm->fieldWindow()});
    }

  private:
    ViewerWindows& windows_;
    ViewerSetup setup_;
    ErrorBox& box_;
};

class QtViewerStart final : public ViewerStart {
  public:
    // The null entry ends the argument array, as argv requires.
    explicit QtViewerStart(char* programName) : arguments_{programName, nullptr} {}

    bool TakeInstanceLock(const std::string& name, const std::string& profileFolder,
                          std::string& unavailable) override {
        lock_ = platform::AcquireInstanceLock(name, 0, &unavailable, profileFolder);
        return lock_ != nullptr;
    }
    void Prepare() override {
        application_.emplace(argumentCount_, arguments_, errorBox_);
        qt::TakeIdentity(qt::kViewerIdentity);
    }
    void RefuseSecondInstance(const std::string& message) override {
        qt::ShowStandardMessage(nullptr, qt::MessageKind::kMessage, kViewerName, {message, ""});
    }
    void ShowSplash() override {
        splash_.emplace();
        viewer::ShowSplash(*splash_);
    }
    ViewerWindowMaker& Windows() override {
        // The process's setup is read once the lock is ours and the splash shows.
        return maker_.emplace(windows_, ProcessSetup(), errorBox_);
    }
    void HideSplash() override {
        // Errors from here on belong above the main window.
        errorBox_.SetOwner(windows_.MainForm.get());
        splash_->hide();
    }
    void ShowMainWindow() override {
        windows_.MainForm->show();
        // The user started the viewer to type a name: ask for the keyboard at once (a window
        // manager may still decide; without one the window would otherwise never become active).
        windows_.MainForm->activateWindow();
    }
    int RunMessageLoop() override { return application_->exec(); }

  private:
    // The program takes no arguments: only the program name reaches the application object.
    int argumentCount_ = 1;
    char* arguments_[2];
    // The order of these members matters, since they are destroyed from last to first: the maker
    // and the windows go before the application object that widgets need, then the error box it
    // refers to, and the lock is released at the end.
    std::unique_ptr<platform::InstanceLock> lock_;
    CriticalErrorBox errorBox_;
    std::optional<ViewerApplication> application_;
    std::optional<TSplash> splash_;
    ViewerWindows windows_;
    std::optional<QtWindowMaker> maker_;
};

}  // namespace

// Makes the same windows without the lock, splash or event loop; the caller must already have an
// application object.
ViewerWindows CreateViewerWindows(ViewerSetup setup, ErrorBox& box) {
    ViewerWindows windows;
    QtWindowMaker maker(windows, std::move(setup), box);
    MakeViewerWindows(maker);
    return windows;
}

ViewerWindows& ViewerWindows::operator=(ViewerWindows&& other) noexcept {
    // Moving an object onto itself would otherwise reset the very windows it is meant to keep.
    if (this != &other) {
        // Old windows are closed through Reset first; assigning member by member would destroy the
        // old main window while windows it owns still exist.
        Reset();
        MainForm = std::move(other.MainForm);
        NoSuchHORSE = std::move(other.NoSuchHORSE);
        NoSuchTRAINER = std::move(other.NoSuchTRAINER);
        NoSuchJOCKEY = std::move(other.NoSuchJOCKEY);
        PixelDump = std::move(other.PixelDump);
    }
    return *this;
}

// Destroys the main window last, because the others were made with it as their owner.
void ViewerWindows::Reset() {
    PixelDump.reset();
    NoSuchJOCKEY.reset();
    NoSuchTRAINER.reset();
    NoSuchHORSE.reset();
    MainForm.reset();
}

// Of the command line only the program name is used.
int RunViewer(int /*argc*/, char** argv) {
    QtViewerStart start(argv[0]);
    return RunViewerStart(start);
}

}  // namespace stalvo::viewer

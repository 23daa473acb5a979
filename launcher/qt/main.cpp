// Stalvo16: refreshes the desktop shortcuts of the launcher and the viewer, starts the viewer
// and ends about two seconds after its window shows. The order of the start is the launcher's
// (launcher_window.h); this gives its steps.
#include <QApplication>

#include <memory>
#include <optional>
#include <string>

#include "common/platform/platform.h"
#include "common/qt/message_box.h"
#include "common/qt/no_display.h"
#include "common/qt/program_identity.h"
#include "launcher/launcher_window.h"
#include "launcher/qt/forms.h"

namespace stalvo::launcher {
namespace {

// Each window lives until the program ends; the members go in the reverse of their order.
class QtLauncherStart final : public LauncherStart {
  public:
    QtLauncherStart(int argc, char** argv) : argv_(argv), argc_(argc > 0 ? 1 : 0) {}

    bool TakeInstanceLock(const std::string& name, int waitMs, const std::string& profileFolder,
                          std::string& unavailable) override {
        lock_ = platform::AcquireInstanceLock(name, waitMs, &unavailable, profileFolder);
        return lock_ != nullptr;
    }
    // The launcher reads no command line: the toolkit gets the program name only.
    void Prepare() override {
        application_.emplace(argc_, argv_);
        qt::TakeIdentity(qt::kLauncherIdentity);
    }
    void RefuseSecondInstance(const std::string& message) override {
        qt::ShowStandardMessage(nullptr, qt::MessageKind::kMessage, kLauncherName, {message, ""});
    }
    void ShowSplash() override {
        splash_.emplace();
        splash_->show();
        splash_->repaint();
    }
    void MakeMainWindow(LauncherCalls calls, const std::string& profile, bool isWin64) override {
        mainForm_.emplace(std::move(calls), profile, isWin64,
                          [](QWidget* owner, qt::MessageKind kind, const ErrorMessage& message) {
                              qt::ShowStandardMessage(owner, kind, kLauncherName, message);
                          });
    }
    void HideSplash() override { splash_->hide(); }
    void ShowMainWindow() override { mainForm_->show(); }
    int RunMessageLoop() override { return QApplication::exec(); }

  private:
    char** argv_;
    int argc_;
    // Held, never released, until the process ends.
    std::unique_ptr<platform::InstanceLock> lock_;
    std::optional<QApplication> application_;
    std::optional<TSplash> splash_;
    std::optional<TMainForm> mainForm_;
};

}  // namespace
}  // namespace stalvo::launcher

int main(int argc, char** argv) {
    stalvo::qt::EndQuietlyWithoutDisplay(stalvo::kLauncherName);
    stalvo::launcher::QtLauncherStart start(argc, argv);
    return stalvo::launcher::RunLauncherStart(start, stalvo::launcher::SystemCalls());
}

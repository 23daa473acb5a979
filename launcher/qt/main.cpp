// Stalvo16: refreshes the desktop shortcuts of the launcher and the viewer, starts the viewer
// and ends about two seconds after its window shows.
#include <QApplication>

#include <string>

#include "common/environ.h"
#include "common/error_message.h"
#include "common/platform/platform.h"
#include "common/qt/no_display.h"
#include "launcher/main_form_logic.h"
#include "launcher/qt/forms.h"
#include "launcher/qt/message_box.h"

int main(int argc, char** argv) {
    using namespace stalvo;
    using namespace stalvo::launcher;
    qt::EndQuietlyWithoutDisplay("Stalvo16");
    const EnvironS& environment = Environment();
    const bool isWin64 = IsWin64();

    // Held until the process ends; a launcher that is still running blocks this one.
    std::string unavailable;
    const std::unique_ptr<platform::InstanceLock> lock =
        platform::AcquireInstanceLock(kMutexName, kMutexWaitMs, &unavailable);

    // The launcher reads no command line: the toolkit gets the program name only.
    int toolkitArgc = argc > 0 ? 1 : 0;
    QApplication application(toolkitArgc, argv);
    QApplication::setApplicationName("Stalvo16");
    if (!lock) {
        // No lock at all ends the launcher as a second one would, with what stood in the way.
        const std::string text = unavailable.empty()
                                     ? std::string(kSingleInstanceMessage)
                                     : NoInstanceLockMessage("Stalvo16.EXE", unavailable);
        ShowStandardMessage(nullptr, MessageKind::kMessage, {text, ""});
        return 0;
    }

    TSplash splash;
    splash.show();
    splash.repaint();
    TMainForm mainForm(SystemCalls(), environment.UserProfile, isWin64, ShowStandardMessage);
    splash.hide();
    mainForm.show();
    return QApplication::exec();
}

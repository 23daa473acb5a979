#include "viewer/viewer_setup.h"

#include "common/environ.h"
#include "common/layout.h"
#include "common/platform/platform.h"

namespace stalvo::viewer {

ViewerSetup ProcessSetup() {
    ViewerSetup setup;
    setup.profile = Environment().UserProfile;
    setup.ownPath = platform::OwnPath();
    setup.createShortcut = [](const std::string& target, const std::string& title) {
        platform::CreateDesktopShortcut(target, title);
    };
    setup.today = [] { return LocalDateNow(); };
    setup.documentsFolder = platform::DocumentsFolder();
    if (setup.documentsFolder.empty()) {
        // No documents folder known: beside the report file, where the viewer's files are.
        setup.documentsFolder = ExecFolder(setup.profile);
    }
    return setup;
}

}  // namespace stalvo::viewer

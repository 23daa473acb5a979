/*
 * Lays out a profile folder in a temporary directory, starts the viewer's windows on it and drives
 * them with real key events, while the date, the shortcut maker and the error box are the test's
 * own. The folders are made first, then the data set, and then the windows are shown and waited
 * for until they are active. The expected report comes from running the report straight on the
 * same data set, with no window involved, so a test can hold the two against each other.
 */
#include "viewer_harness.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "common/layout.h"
#include "tests/support/filler_horses.h"
#include "tests/support/own_home.h"
#include "tools/datatool/writer.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer::testing {

namespace {

// A home of the test's own, and in it Qt's own files of the user (the file dialog's history and
// last folder) and its standard folders in test folders (~/.qttest), from before the
// application is made.
void UseTestFolders() {
    test::UseOwnHomeOutsideCtest();
    QStandardPaths::setTestModeEnabled(true);
}
Q_CONSTRUCTOR_FUNCTION(UseTestFolders)

}  // namespace

std::string FixtureJson(int fillers) {
    return test::WithFillerHorses("tests/viewer_qt/viewer_set.json", fillers);
}

Profile::Profile(const std::string& json) {
    // QTemporaryDir does not throw when it cannot make its folder, so this is checked before other
    // paths are built on it.
    if (!dir_.isValid()) {
        throw std::runtime_error("no temporary folder");
    }
    QDir home(dir_.path());
    home.mkpath(QStringLiteral("QuillmereData/Stalvo/Data"));
    home.mkpath(QStringLiteral("QuillmereData/Stalvo/Exec"));
    home.mkpath(QStringLiteral("Desktop"));
    if (!json.empty()) {
        datatool::BuildDataSet(json, dataFolder());
    }
}

std::string Profile::dataFolder() const {
    return DataFolder(home());
}
std::string Profile::execFolder() const {
    return ExecFolder(home());
}
std::string Profile::reportPath() const {
    return ReportFilePath(home());
}

Viewer::Viewer(const Profile& profile) {
    ViewerSetup setup;
    setup.profile = profile.home();
    setup.ownPath = profile.execFolder() + "Stalvo32";
    // The callback keeps a pointer to this Viewer, so the object must stay where it was built for
    // as long as the windows can call it.
    setup.createShortcut = [this](const std::string& target, const std::string& title) {
        shortcuts.emplace_back(target, title);
    };
    setup.today = [] { return kToday; };
    windows = CreateViewerWindows(setup, box);
    windows.MainForm->show();
    windows.MainForm->activateWindow();
    if (!QTest::qWaitForWindowActive(windows.MainForm.get())) {
        throw std::runtime_error("the main window did not become active");
    }
    windows.MainForm->nameEdit()->setFocus(Qt::OtherFocusReason);
}

Viewer::~Viewer() {
    if (windows.MainForm) {
        windows.MainForm->close();
    }
}

void WhenModal(std::function<void(QWidget* modal)> act) {
    auto* poll = new QTimer(qApp);
    // 500 ticks of 10 ms give about five seconds. The count lives behind a pointer because the
    // lambda is not mutable.
    auto deadline = std::make_shared<int>(500);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, act = std::move(act)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && --*deadline > 0) {
            return;
        }
        // Stopped before `act` runs, since `act` may spin an event loop in which another tick
        // would call it again. A plain delete here would destroy the lambda while it is running.
        poll->stop();
        poll->deleteLater();
        if (modal == nullptr) {
            QTest::qFail("no modal window showed", __FILE__, __LINE__);
            return;
        }
        act(modal);
        QPointer<QWidget> left(modal);
        QTimer::singleShot(3000, qApp, [left] {
            if (left && left->isVisible()) {
                left->close();
            }
        });
    });
    poll->start(10);
}

void EnterName(Viewer& viewer, const QString& text) {
    // After a modal window the main window is active again only once the window system says so.
    if (!QTest::qWaitForWindowActive(&viewer.main())) {
        QTest::qFail("the main window is not active", __FILE__, __LINE__);
        return;
    }
    QTest::keyClicks(&viewer.nameEdit(), text);
    QTest::keyClick(&viewer.nameEdit(), Qt::Key_Return);
}

std::string FileText(const std::string& path, bool* exists) {
    std::ifstream in(path, std::ios::binary);
    // Taken before the reading: a file that cannot be opened also gives an empty string.
    if (exists != nullptr) {
        *exists = static_cast<bool>(in);
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileText(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

namespace {

class NoPicker final : public Picker {
  public:
    // A name that would need the picker ends the run with an exception instead of a guessed
    // answer.
    std::string Pick(NeighbourData&) override { throw std::logic_error("picker asked"); }
};

}  // namespace

std::string ExpectedReport(const Profile& profile, const std::string& name) {
    DataSet data;
    data.OpenAll(profile.dataFolder());
    MemoryReportTarget target;
    NoPicker picker;
    NeighbourData neighbours;
    RunReport(data, name, kToday, target, picker, neighbours);
    data.CloseAll();
    return target.text();
}

}  // namespace stalvo::viewer::testing

// Faults while the viewer runs, and the single-instance rule across processes. A fault gives
// its error box and the program runs on: the pane keeps the last good report, the name stays
// in the box, and the next lookup after the fault is mended works without a restart.
#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <filesystem>
#include <functional>

#include "common/platform/platform.h"
#include "tools/datatool/writer.h"
#include "viewer/qt/display_text.h"
#include "viewer/viewer_setup.h"
#include "viewer_harness.h"

using namespace stalvo;
using namespace stalvo::viewer;
using namespace stalvo::viewer::testing;

namespace {

struct Fault {
    const char* name;
    std::function<void(const Profile&)> cause;
    std::function<void(const Profile&)> mend;
};

std::string Saved(const std::string& path) {
    return FileText(path);
}

// Rewrites a file in place, so that the open pair sees the change.
void Overwrite(const std::string& path, const std::string& bytes) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadWrite)) {
        QFAIL("cannot open the data file");
    }
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    file.resize(static_cast<qint64>(bytes.size()));
}

}  // namespace

class FaultsTest : public QObject {
    Q_OBJECT
  private slots:
    void faultBetweenLookups();
    void aSetRenamedInIsWhatTheNextLookupShows();
    void secondInstanceIsRefusedUntilTheFirstDies();
};

void FaultsTest::faultBetweenLookups() {
    std::string horses;
    std::string charts;
    const Fault faults[] = {
        {"horse index truncated",
         [&](const Profile& p) {
             horses = Saved(p.dataFile("HORSE.IDX"));
             Overwrite(p.dataFile("HORSE.IDX"), horses.substr(0, 40));
         },
         [&](const Profile& p) { Overwrite(p.dataFile("HORSE.IDX"), horses); }},
        {"chart records truncated",
         [&](const Profile& p) {
             charts = Saved(p.dataFile("CHART.IDX"));
             Overwrite(p.dataFile("CHART.IDX"), charts.substr(0, 40));
         },
         [&](const Profile& p) { Overwrite(p.dataFile("CHART.IDX"), charts); }},
        {"exec folder missing",
         [](const Profile& p) { std::filesystem::rename(p.execFolder(), p.home() + "/Exec.away"); },
         [](const Profile& p) {
             std::filesystem::rename(p.home() + "/Exec.away", p.execFolder());
         }},
        {"exec folder read-only",
         [](const Profile& p) {
             std::filesystem::remove(p.reportPath());
             ::chmod(p.execFolder().c_str(), 0500);
         },
         [](const Profile& p) { ::chmod(p.execFolder().c_str(), 0700); }},
        // Nothing waits on a pipe: no reader, and the open for writing would block for good.
        {"report file a pipe",
         [](const Profile& p) {
             std::filesystem::remove(p.reportPath());
             ::mkfifo(p.reportPath().c_str(), 0600);
         },
         [](const Profile& p) { std::filesystem::remove(p.reportPath()); }},
        {"report file a link to /dev/full",
         [](const Profile& p) {
             std::filesystem::remove(p.reportPath());
             std::filesystem::create_symlink("/dev/full", p.reportPath());
         },
         [](const Profile& p) { std::filesystem::remove(p.reportPath()); }},
    };
    const bool root = ::geteuid() == 0;
    for (const Fault& fault : faults) {
        if (root && std::string(fault.name) == "exec folder read-only") {
            continue;  // the superuser writes into any folder
        }
        Profile profile(FixtureJson());
        Viewer viewer(profile);
        EnterName(viewer, QStringLiteral("SILVER DAWN"));
        const TextGrid good = viewer.glass().grid();
        QVERIFY(good == GridOf(ExpectedReport(profile, "SILVER DAWN")));

        fault.cause(profile);
        EnterName(viewer, QStringLiteral("alpine lad"));
        QVERIFY2(viewer.box.messages.size() == 1, fault.name);
        QVERIFY2(!viewer.box.messages[0].isEmpty(), fault.name);
        QVERIFY2(viewer.glass().grid() == good, fault.name);
        QCOMPARE(viewer.nameEdit().text(), QStringLiteral("ALPINE LAD"));
        QVERIFY2(viewer.nameEdit().hasFocus(), fault.name);
        // Kept and selected: typing replaces it, Enter alone tries it again.
        QCOMPARE(viewer.nameEdit().selectedText(), QStringLiteral("ALPINE LAD"));

        fault.mend(profile);
        QTest::keyClick(&viewer.nameEdit(), Qt::Key_Return);
        QVERIFY2(viewer.box.messages.size() == 1, fault.name);
        QCOMPARE(FileText(profile.reportPath()), ExpectedReport(profile, "ALPINE LAD"));
        QVERIFY(viewer.glass().grid() == GridOf(ExpectedReport(profile, "ALPINE LAD")));
        QCOMPARE(viewer.nameEdit().text(), QString());
    }
}

// A new set renamed over the open one, file by file as stalvo-data does, while the window stays
// open: the next lookup shows the new set's report, with no error and no restart.
void FaultsTest::aSetRenamedInIsWhatTheNextLookupShows() {
    Profile profile(FixtureJson());
    Viewer viewer(profile);
    EnterName(viewer, QStringLiteral("SILVER DAWN"));
    QVERIFY(viewer.glass().grid() == GridOf(ExpectedReport(profile, "SILVER DAWN")));

    const std::string staging = profile.home() + "/Staging/";
    datatool::BuildDataSetFromFile(
        std::string(STALVO_SOURCE_DIR) + "/tests/fixtures/twelve_races.json", staging);
    for (const char* file : {"CHART.IDX", "CHART.MAP", "HORSE.IDX", "HORSE.MAP", "jockey.IDX",
                             "jockey.MAP", "trainer.IDX", "trainer.MAP"}) {
        std::filesystem::rename(staging + file, profile.dataFile(file));
    }
    EnterName(viewer, QStringLiteral("LONG CAREER"));
    QCOMPARE(viewer.box.messages.size(), 0u);
    const std::string expected = ExpectedReport(profile, "LONG CAREER");
    QVERIFY(expected.find("LONG CAREER") != std::string::npos);
    QCOMPARE(FileText(profile.reportPath()), expected);
    QVERIFY(viewer.glass().grid() == GridOf(expected));
}

void FaultsTest::secondInstanceIsRefusedUntilTheFirstDies() {
    Profile profile(FixtureJson());
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // This process and the child look for the lock in the same private folder.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), QString::fromStdString(profile.home()));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                       QString::fromStdString(profile.home() + "/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
    QProcess first;
    first.setProcessEnvironment(environment);
    first.start(QStringLiteral(STALVO32_PROGRAM), {});
    QVERIFY(first.waitForStarted());
    // The shortcut is written after the lock is taken.
    const QString shortcut =
        QString::fromStdString(profile.home() + "/Desktop/") + kViewerShortcutTitle + ".desktop";
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(shortcut), 20000);

    // The second program tells why it ends, on its box and on stderr, and ends with 0 once the
    // unattended box has closed itself.
    QProcess second;
    QProcessEnvironment secondEnvironment = environment;
    secondEnvironment.insert(QStringLiteral("STALVO_MESSAGE_TIMEOUT_MS"), QStringLiteral("200"));
    second.setProcessEnvironment(secondEnvironment);
    second.start(QStringLiteral(STALVO32_PROGRAM), {});
    QVERIFY(second.waitForFinished(20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY2(second.readAllStandardError().contains(
                 "Stalvo32: Whoa!  Only one instance of Stalvo32.EXE at a time."),
             "the refusal on stderr");

    // Started from a terminal with a reduced environment on the same profile: no runtime
    // folder, another temp folder. The two meet in the profile's exec folder.
    QTemporaryDir otherTemp;
    QVERIFY(otherTemp.isValid());
    QProcess reduced;
    QProcessEnvironment reducedEnvironment = secondEnvironment;
    reducedEnvironment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    reducedEnvironment.insert(QStringLiteral("TMPDIR"), otherTemp.path());
    reduced.setProcessEnvironment(reducedEnvironment);
    reduced.start(QStringLiteral(STALVO32_PROGRAM), {});
    QVERIFY(reduced.waitForFinished(20000));
    QCOMPARE(reduced.exitCode(), 0);
    QVERIFY2(reduced.readAllStandardError().contains(
                 "Stalvo32: Whoa!  Only one instance of Stalvo32.EXE at a time."),
             "the refusal on stderr, in the reduced environment");
    QVERIFY(platform::AcquireInstanceLock(kInstanceMutexName, 0) == nullptr);
    QCOMPARE(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    QVERIFY(first.waitForFinished(10000));
    QVERIFY(platform::AcquireInstanceLock(kInstanceMutexName, 0) != nullptr);
}

QTEST_MAIN(FaultsTest)
#include "faults_test.moc"

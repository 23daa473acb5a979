// What the viewer's widget tests share: a profile folder with a data set built from JSON, the
// five windows made as the program makes them, a recording error box, and a way to act on a
// modal window from inside its loop without ever hanging the test.
#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "viewer/qt/error_box.h"
#include "viewer/qt/viewer_start.h"

namespace stalvo::viewer::testing {

inline constexpr CalendarDate kToday{2018, 8, 1};

class RecordingBox final : public ErrorBox {
  public:
    void Show(const ErrorMessage& message) override {
        messages.push_back(QString::fromStdString(message.text));
        details.push_back(QString::fromStdString(message.detail));
    }
    QStringList messages;  // main texts
    QStringList details;   // second lines
};

// The JSON of the viewer's fixture data set, with `fillers` extra horses without races
// ("FILLER AA", "FILLER AB", …) so that the picker has names all round.
std::string FixtureJson(int fillers = 0);

class Profile {
  public:
    // A profile folder with QuillmereData/Stalvo/{Data,Exec} and a Desktop folder; the data
    // set is built from `json` unless it is empty.
    explicit Profile(const std::string& json);

    std::string home() const { return dir_.path().toStdString(); }
    std::string dataFolder() const;
    std::string execFolder() const;
    std::string reportPath() const;
    std::string dataFile(const char* name) const { return dataFolder() + name; }

  private:
    QTemporaryDir dir_;
};

// The windows of one viewer start on `profile`, shown and active, with its records.
struct Viewer {
    explicit Viewer(const Profile& profile);
    ~Viewer();

    TMainForm& main() { return *windows.MainForm; }
    NameEdit& nameEdit() { return *windows.MainForm->nameEdit(); }
    Glass& glass() { return *windows.MainForm->glass(); }

    RecordingBox box;
    std::vector<std::pair<std::string, std::string>> shortcuts;  // target, title
    ViewerWindows windows;
};

// Calls `act` with the modal window once one shows (within a deadline), from inside its loop.
// A modal window still open some time after `act` is closed, so a failed check cannot hang.
void WhenModal(std::function<void(QWidget* modal)> act);

// Types `text` into the name box and presses Enter.
void EnterName(Viewer& viewer, const QString& text);

// The pane's grid for a report's bytes.
inline TextGrid GridOf(const std::string& report) {
    return TextGrid::FromReport(report);
}

// The whole file, or nullopt-like empty with `exists` false.
std::string FileText(const std::string& path, bool* exists = nullptr);
void WriteFileText(const std::string& path, const std::string& bytes);

// The report the run writes for `name` on the profile's data, with the picker never asked.
std::string ExpectedReport(const Profile& profile, const std::string& name);

}  // namespace stalvo::viewer::testing

// The viewer's main window `MainForm`: the name box, the text pane and the three labels. It
// owns the four data file pairs, open from its creation to its closing.
#pragma once

#include <QWidget>
#include <string>

#include "data/data_set.h"
#include "viewer/qt/click_label.h"
#include "viewer/qt/error_box.h"
#include "viewer/qt/glass.h"
#include "viewer/qt/name_edit.h"
#include "viewer/qt/viewer_setup.h"
#include "viewer/run/picker.h"

namespace stalvo::viewer {

class TNoSuchHORSE;
class TNoSuchTRAINER;
class TNoSuchJOCKEY;
class TPixelDump;

inline constexpr int kMainClientWidth = 804;
inline constexpr int kMainClientHeight = 622;

// The windows the main window opens; they are created after it.
struct SecondaryWindows {
    TNoSuchHORSE* horses = nullptr;
    TNoSuchTRAINER* trainers = nullptr;
    TNoSuchJOCKEY* jockeys = nullptr;
    TPixelDump* pixels = nullptr;
};

class TMainForm final : public QWidget {
    Q_OBJECT
  public:
    // Runs `FormCreate`: an error there is shown in `box` and skips the remaining steps.
    TMainForm(ViewerSetup setup, ErrorBox& box);
    ~TMainForm() override;

    void setSecondaryWindows(const SecondaryWindows& windows) { windows_ = windows; }

    NameEdit* nameEdit() const { return nameEdit_; }
    Glass* glass() const { return glass_; }
    DataSet& data() { return data_; }
    const std::string& reportPath() const { return reportPath_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void NameEditEnter();
    void NameEditExit();
    void GLASSClick();
    void GLASSDblClick();
    void TrainerLabelClick();
    void JockeyLabelClick();
    void FormClose();

    bool ReportFileExists() const;
    void LoadReportFile();
    void SetNameBackground(const QColor& colour);

    ViewerSetup setup_;
    ErrorBox& box_;
    DataSet data_;
    NeighbourData neighbours_;
    std::string dataFolder_;
    std::string reportPath_;
    SecondaryWindows windows_;
    NameEdit* nameEdit_;
    Glass* glass_;
    ClickLabel* chartLabel_;
    ClickLabel* trainerLabel_;
    ClickLabel* jockeyLabel_;
    bool shownBefore_ = false;
    bool inExit_ = false;
    bool closed_ = false;
};

}  // namespace stalvo::viewer

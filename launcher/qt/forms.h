// The launcher's two windows in Qt: the splash shown while the main window is made, and the
// main window, whose timer starts the viewer and then ends the launcher. What they do is
// launcher/launcher_window.h's; these only lay out, keep the timer and show the boxes.
#pragma once

#include <QWidget>
#include <memory>

#include "common/qt/message_box.h"
#include "launcher/launcher_window.h"

class QTimer;

namespace stalvo::launcher {

class TSplash : public QWidget {
    Q_OBJECT
  public:
    TSplash();

  protected:
    void showEvent(QShowEvent* event) override;
};

class TMainForm : public QWidget, public LauncherView {
    Q_OBJECT
  public:
    // Runs the creation steps (FormCreate); an error among them is shown before this returns.
    TMainForm(LauncherCalls calls, std::string profile, bool isWin64,
              qt::ShowMessageFunction showMessage);
    ~TMainForm() override;

    const LauncherTimeline& timeline() const { return window_->timeline(); }

    // LauncherView
    void SetCaption(const std::string& caption) override;
    void StartTimer(int intervalMs) override;
    void StopTimer() override;
    bool TimerRunning() const override;
    void ShowError(const ErrorMessage& message) override;
    void Quit() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    qt::ShowMessageFunction showMessage_;
    QTimer* Timer1;
    std::unique_ptr<LauncherWindow> window_;
};

}  // namespace stalvo::launcher

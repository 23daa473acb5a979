// The launcher's two windows: the splash shown while the main window is made, and the main
// window, whose timer starts the viewer and then ends the launcher.
#pragma once

#include <QRect>
#include <QWidget>
#include <memory>

#include "launcher/main_form_logic.h"
#include "launcher/qt/message_box.h"

class QTimer;

namespace stalvo::launcher {

class TSplash : public QWidget {
    Q_OBJECT
  public:
    TSplash();

  protected:
    void showEvent(QShowEvent* event) override;
};

class TMainForm : public QWidget {
    Q_OBJECT
  public:
    // Runs the creation steps (FormCreate); an error among them is shown before this returns.
    TMainForm(LauncherCalls calls, std::string profile, bool isWin64,
              ShowMessageFunction showMessage);
    ~TMainForm() override;

    const MainFormLogic& logic() const { return *logic_; }

  protected:
    void showEvent(QShowEvent* event) override;

  private slots:
    void Timer1Timer();

  private:
    void FormCreate();
    void ShowError(const char* text);

    std::unique_ptr<MainFormLogic> logic_;
    ShowMessageFunction showMessage_;
    QTimer* Timer1;
};

}  // namespace stalvo::launcher

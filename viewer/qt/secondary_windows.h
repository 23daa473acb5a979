// The Qt shells of the trainer index, jockey index and pixels/dpi windows and of the splash
// window (viewer/secondary_windows_logic.h).
#pragma once

#include <QDialog>
#include <QLabel>
#include <QWidget>

#include "viewer/qt/qt_window.h"
#include "viewer/secondary_windows_logic.h"

namespace stalvo::viewer {

// A modal window created once, hidden until shown and hidden again when closed.
class ModalWindow : public QtWindow<QDialog, WindowView> {
  public:
    ModalWindow(const char* caption, QWidget* owner);
};

class TNoSuchTRAINER final : public ModalWindow {
  public:
    explicit TNoSuchTRAINER(QWidget* owner = nullptr);
    IndexWindowLogic& logic() { return logic_; }

  private:
    IndexWindowLogic logic_;
};

class TNoSuchJOCKEY final : public ModalWindow {
  public:
    explicit TNoSuchJOCKEY(QWidget* owner = nullptr);
    IndexWindowLogic& logic() { return logic_; }

  private:
    IndexWindowLogic logic_;
};

class TPixelDump final : public QtWindow<QDialog, PixelsView> {
  public:
    explicit TPixelDump(QWidget* owner = nullptr);
    PixelDumpLogic& logic() { return logic_; }

    void SetPixelsText(const std::string& text) override;
    void SetDpiText(const std::string& text) override;

  private:
    QLabel* pixels_;
    QLabel* dpi_;
    PixelDumpLogic logic_;
};

class TSplash final : public QtWindow<QWidget, SplashView> {
  public:
    TSplash();
    void SetTitle(const std::string& title) override;
    void ShowNow() override;
    void Hide() override { hide(); }
};

}  // namespace stalvo::viewer

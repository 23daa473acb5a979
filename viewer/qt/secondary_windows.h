// The Qt shells of the trainer index, jockey index and pixels/dpi windows and of the splash
// window (viewer/secondary_windows_logic.h), laid out from the design table.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QWidget>
#include <memory>

#include "viewer/design.h"
#include "viewer/qt/window.h"
#include "viewer/secondary_windows_logic.h"

namespace stalvo::viewer {

// A window of two (empty) index lists, shown only modally, hidden again when closed.
class IndexWindow final : public QtModalWindow<ModalView> {
  public:
    IndexWindow(const IndexWindowDesign& design, IndexWindowLogic::Placement placement,
                QWidget* owner);
    IndexWindowLogic& logic() { return logic_; }

  private:
    IndexWindowLogic logic_;
};

// `NoSuchTRAINER`: centred when shown. `NoSuchJOCKEY`: where it was designed.
std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(QWidget* owner);
std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(QWidget* owner);

class TPixelDump final : public QtModalWindow<PixelsView> {
  public:
    explicit TPixelDump(QWidget* owner = nullptr);
    PixelDumpLogic& logic() { return logic_; }

    void SetTexts(const std::string& pixels, const std::string& dpi) override;

  private:
    QLabel* pixels_;
    QLabel* dpi_;
    PixelDumpLogic logic_;
};

class TSplash final : public QtWindow<QWidget, SplashView> {
  public:
    TSplash();
    void ShowNow(const std::string& title) override;
};

}  // namespace stalvo::viewer

// The Win32 shells of the trainer index, jockey index and pixels/dpi windows and of the splash
// (viewer/secondary_windows_logic.h), laid out from the design table.
#pragma once

#include <memory>
#include <vector>

#include "viewer/design.h"
#include "viewer/secondary_windows_logic.h"
#include "viewer/win32/click_label.h"
#include "viewer/win32/window.h"

namespace stalvo::viewer {

// A window of two (empty) index lists, shown only modally.
class IndexWindow final : public Win32ModalView<ModalView> {
  public:
    // Its design at a dpi: TrainerDesign or JockeyDesign.
    using DesignAt = IndexWindowDesign (*)(int dpi);
    IndexWindow(HWND owner, DesignAt designAt, IndexWindowLogic::Placement placement);

    IndexWindowLogic& logic() { return logic_; }

  protected:
    void Rescale(int dpi) override;

  private:
    DesignAt designAt_;
    IndexWindowLogic logic_;
    Font font_;
    std::vector<HWND> lists_;
};

// `NoSuchTRAINER`: centred when shown. `NoSuchJOCKEY`: where it was designed.
std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(HWND owner);
std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(HWND owner);

class TPixelDump final : public Win32ModalView<PixelsView> {
  public:
    explicit TPixelDump(HWND owner);

    PixelDumpLogic& logic() { return logic_; }

    void SetTexts(const std::string& pixels, const std::string& dpi) override;

  protected:
    void Rescale(int dpi) override;

  private:
    std::unique_ptr<ClickLabel> pixels_;
    std::unique_ptr<ClickLabel> dpi_;
    PixelDumpLogic logic_;
};

class TSplash final : public Win32View<SplashView> {
  public:
    TSplash();
    void ShowNow(const std::string& title) override;
    // Once the windows exist (ViewerStart::HideSplash).
    void Hide();
};

}  // namespace stalvo::viewer

// The Win32 shells of the trainer index, jockey index and pixels/dpi windows and of the splash.
#pragma once

#include <memory>

#include "viewer/secondary_windows_logic.h"
#include "viewer/win32/click_label.h"
#include "viewer/win32/window_view.h"

namespace stalvo::viewer {

// A window of two (empty) index lists, shown only modally.
class IndexWindow final : public Win32View<WindowView> {
  public:
    struct Design {
        const char* className;
        const char* title;
        Size clientSize;
        Rect lists[2];
        IndexWindowLogic::Placement placement;
    };
    IndexWindow(HWND owner, const Design& design);

    IndexWindowLogic& logic() { return logic_; }

  private:
    IndexWindowLogic logic_;
};

// `NoSuchTRAINER`: 800 × 600, two lists side by side, centred when shown.
std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(HWND owner);
// `NoSuchJOCKEY`: outer 1088 × 563, two small lists, where it was designed.
std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(HWND owner);

class TPixelDump final : public Win32View<PixelsView> {
  public:
    explicit TPixelDump(HWND owner);

    PixelDumpLogic& logic() { return logic_; }
    const std::string& pixelsText() const { return pixels_->caption(); }
    const std::string& dpiText() const { return dpi_->caption(); }

    void SetPixelsText(const std::string& text) override { pixels_->SetCaption(text); }
    void SetDpiText(const std::string& text) override { dpi_->SetCaption(text); }

  private:
    std::unique_ptr<ClickLabel> pixels_;
    std::unique_ptr<ClickLabel> dpi_;
    PixelDumpLogic logic_;
};

class TSplash final : public Win32View<SplashView> {
  public:
    TSplash();
    void SetTitle(const std::string& title) override;
    void ShowNow() override;
    void Hide() override;
};

}  // namespace stalvo::viewer

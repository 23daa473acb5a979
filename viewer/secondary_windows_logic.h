// The trainer index, jockey index and pixels/dpi windows and the splash window, without a
// toolkit: where each goes when shown and what the pixels/dpi window says. Their sizes and
// controls are the constants below; the shells lay them out.
#pragma once

#include <string>

#include "viewer/view.h"

namespace stalvo::viewer {

inline constexpr char kTrainerTitle[] = "NoSuchTRAINER";
inline constexpr char kJockeyTitle[] = "NoSuchJOCKEY";
inline constexpr char kPixelsTitle[] = "pixels / dpi";
inline constexpr char kSplashTitle[] = "    initializing...";
inline constexpr Point kDesignedPlace{192, 124};  // all three, as designed
inline constexpr Size kTrainerClientSize{800, 600};
inline constexpr Size kJockeyOuterSize{1088, 563};
inline constexpr Size kPixelsClientSize{600, 200};
inline constexpr Size kSplashClientSize{384, 262};
inline constexpr int kIndexItemHeight = 13;
inline constexpr int kPixelsFontHeight = 48;  // Lucida Console, regular, yellow on grey text
inline constexpr char kPixelsDesignText[] = "0000 x 0000 pixels";
inline constexpr char kDpiDesignText[] = "000 dpi";

// A window shown only modally: the trainer index (centred on the screen when shown) and the
// jockey index (left where it was designed).
class IndexWindowLogic {
  public:
    enum class Placement { kCentred, kAsDesigned };
    IndexWindowLogic(WindowView& view, Placement placement) : view_(view), placement_(placement) {}

    void FormCreate() { view_.MoveTo(kDesignedPlace); }
    void ShowModal();

  private:
    WindowView& view_;
    Placement placement_;
};

class PixelsView : public WindowView {
  public:
    virtual void SetPixelsText(const std::string& text) = 0;  // `XYpixels`
    virtual void SetDpiText(const std::string& text) = 0;     // `Zdpi`
};

class PixelDumpLogic {
  public:
    explicit PixelDumpLogic(PixelsView& view) : view_(view) {}

    void FormCreate();
    // `GLASSDblClick`'s steps: the screen's size now and the dots per inch of the start, in
    // plain decimals ("1920 x 1080", "96 dpi"), then shown centred, modally.
    void FillAndShow();

  private:
    PixelsView& view_;
};

class SplashView : public WindowView {
  public:
    virtual void SetTitle(const std::string& title) = 0;
    // Shows the window and has it paint at once (no message loop runs yet).
    virtual void ShowNow() = 0;
    virtual void Hide() = 0;
};

// The splash: titled, centred, shown and painted at once; hidden once the windows exist.
void ShowSplash(SplashView& view);

}  // namespace stalvo::viewer

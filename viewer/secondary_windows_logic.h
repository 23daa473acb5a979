// The trainer index, jockey index and pixels/dpi windows and the splash window, without a
// toolkit: where each goes when shown and what the pixels/dpi window says. How they look is in
// design.h; the shells lay them out from it.
#pragma once

#include <string>

#include "viewer/view.h"

namespace stalvo::viewer {

// Where the trainer, jockey and pixels windows stand before they are first shown.
inline constexpr Point kDesignedPlace{192, 124};

// A window shown only modally: the trainer index (centred on the screen when shown) and the
// jockey index (left where it was designed).
class IndexWindowLogic {
  public:
    enum class Placement { kCentred, kAsDesigned };
    IndexWindowLogic(ModalView& view, Placement placement) : view_(view), placement_(placement) {}

    void FormCreate() { view_.MoveTo(kDesignedPlace); }
    void ShowModal();

  private:
    ModalView& view_;
    Placement placement_;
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

// The splash: titled, centred, shown and painted at once; hidden once the windows exist.
void ShowSplash(SplashView& view);

}  // namespace stalvo::viewer

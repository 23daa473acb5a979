/*
 * Places the secondary windows and the splash and sets their texts, all through the view
 * interfaces, with centring worked out afresh at each showing.
 */
#include "viewer/secondary_windows_logic.h"

#include "viewer/design.h"

namespace stalvo::viewer {

void IndexWindowLogic::ShowModal() {
    if (placement_ == Placement::kCentred) {
        // A window 400 wide in a work area 1920 wide from x = 0 goes to x = 760.
        view_.MoveTo(CentredIn(view_.OuterSize(), view_.Screen().workArea));
    }
    view_.ShowModal();
}

void PixelDumpLogic::FormCreate() {
    view_.MoveTo(kDesignedPlace);
    const PixelsDesign design = PixelsDesignAt(kDesignDpi);
    view_.SetTexts(std::string(design.labels[0].caption), std::string(design.labels[1].caption));
}

void PixelDumpLogic::FillAndShow() {
    const ScreenInfo screen = view_.Screen();
    // Texts and place come before ShowModal, which returns only once the window has closed.
    view_.SetTexts(
        std::to_string(screen.pixels.width) + " x " + std::to_string(screen.pixels.height),
        std::to_string(screen.dpi) + " dpi");
    view_.MoveTo(CentredIn(view_.OuterSize(), screen.workArea));
    view_.ShowModal();
}

void ShowSplash(SplashView& view) {
    view.MoveTo(CentredIn(view.OuterSize(), view.Screen().workArea));
    view.ShowNow(std::string(SplashDesignAt(kDesignDpi).title));
}

}  // namespace stalvo::viewer

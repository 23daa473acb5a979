#include "viewer/secondary_windows_logic.h"

namespace stalvo::viewer {

void IndexWindowLogic::ShowModal() {
    if (placement_ == Placement::kCentred) {
        view_.MoveTo(CentredIn(view_.OuterSize(), view_.Screen().workArea));
    }
    view_.ShowModal();
}

void PixelDumpLogic::FormCreate() {
    view_.MoveTo(kDesignedPlace);
    view_.SetPixelsText(kPixelsDesignText);
    view_.SetDpiText(kDpiDesignText);
}

void PixelDumpLogic::FillAndShow() {
    const ScreenInfo screen = view_.Screen();
    view_.SetPixelsText(std::to_string(screen.pixels.width) + " x " +
                        std::to_string(screen.pixels.height));
    view_.SetDpiText(std::to_string(screen.dpi) + " dpi");
    view_.MoveTo(CentredIn(view_.OuterSize(), screen.workArea));
    view_.ShowModal();
}

void ShowSplash(SplashView& view) {
    view.SetTitle(kSplashTitle);
    view.MoveTo(CentredIn(view.OuterSize(), view.Screen().workArea));
    view.ShowNow();
}

}  // namespace stalvo::viewer

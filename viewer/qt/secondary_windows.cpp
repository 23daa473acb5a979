/*
 * Builds the index windows, the pixel window and the splash from their designs. The first two
 * kinds block the rest of the application while open, and each has a logic object that uses the
 * window as its view. Their constructors therefore make the child widgets first and call
 * FormCreate last. The splash has no logic and only has to appear while the program is still
 * starting.
 */
#include "viewer/qt/secondary_windows.h"

#include <QListWidget>

#include "viewer/qt/display_text.h"
#include "viewer/qt/style.h"

namespace stalvo::viewer {
namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QString Text(std::string_view text) {
    // Design texts are read as Latin-1 here, so each byte becomes one character.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QLabel* PixelLabel(const LabelDesign& design, const PixelsDesign& window, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(Text(design.id));
    label->setGeometry(ToQRect(design.place));
    label->setAlignment(Qt::AlignCenter);
    SetLabelColours(label, window.colours);
    label->setFont(FontOf(window.font));
    return label;
}

}  // namespace

IndexWindow::IndexWindow(const IndexWindowDesign& design, IndexWindowLogic::Placement placement,
                         QWidget* owner)
    : QtModalWindow(owner, kDialogFlags), logic_(*this, placement) {
    setObjectName(Text(design.id));
    setWindowTitle(Text(design.title));
    setWindowModality(Qt::ApplicationModal);
    SetWindowColour(this, design.background);
    setFixedSize(ToQSize(design.client));
    // No pointer to the lists is kept: the window owns them as their parent, and they can be found
    // by object name.
    for (const LabelDesign& place : design.lists) {
        auto* list = new QListWidget(this);
        list->setObjectName(Text(place.id));
        list->setGeometry(ToQRect(place.place));
        list->setUniformItemSizes(true);
        list->setFont(FontOf(design.font));
    }
    logic_.FormCreate();
}

std::unique_ptr<IndexWindow> MakeNoSuchTRAINER(QWidget* owner) {
    // This window is centred, while the jockey one below stays where its design places it.
    return std::make_unique<IndexWindow>(TrainerDesign(kDesignDpi),
                                         IndexWindowLogic::Placement::kCentred, owner);
}

std::unique_ptr<IndexWindow> MakeNoSuchJOCKEY(QWidget* owner) {
    return std::make_unique<IndexWindow>(JockeyDesign(kDesignDpi),
                                         IndexWindowLogic::Placement::kAsDesigned, owner);
}

TPixelDump::TPixelDump(QWidget* owner)
    : QtModalWindow(owner, kDialogFlags),
      pixels_(PixelLabel(PixelsDesignAt(kDesignDpi).labels[0], PixelsDesignAt(kDesignDpi), this)),
      dpi_(PixelLabel(PixelsDesignAt(kDesignDpi).labels[1], PixelsDesignAt(kDesignDpi), this)),
      logic_(*this) {
    const PixelsDesign design = PixelsDesignAt(kDesignDpi);
    setObjectName(QStringLiteral("PixelDump"));
    setWindowTitle(Text(design.title));
    setWindowModality(Qt::ApplicationModal);
    SetWindowColour(this, design.background);
    setFixedSize(ToQSize(design.client));
    logic_.FormCreate();
}

void TPixelDump::SetTexts(const std::string& pixels, const std::string& dpi) {
    pixels_->setText(Latin1Text(pixels));
    dpi_->setText(Latin1Text(dpi));
}

// It has no owner, so it can be shown before there is a main window.
TSplash::TSplash() : QtWindow(nullptr, Qt::Window | Qt::WindowTitleHint) {
    const SplashDesign design = SplashDesignAt(kDesignDpi);
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(ToQSize(design.client));
    SetWindowColour(this, design.background);
}

void TSplash::ShowNow(const std::string& title) {
    setWindowTitle(Latin1Text(title));
    show();
    // show() alone leaves the painting to the event loop, which may not run during the start.
    // repaint() draws at once, and processEvents() lets the window system's events through so that
    // the splash really appears. User input is held back and stays queued, so no click or key is
    // acted on in the middle of the start.
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace stalvo::viewer

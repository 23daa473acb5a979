#include "viewer/qt/secondary_windows.h"

#include <QListWidget>

#include "viewer/qt/display_text.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr Qt::WindowFlags kDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
// The jockey window's outer size as designed, less the frame and title bar of the system it
// was drawn on.
constexpr int kDesignFrameWidth = 16;
constexpr int kDesignFrameHeight = 39;

QListWidget* IndexList(const QString& name, const QRect& geometry, QWidget* parent) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setGeometry(geometry);
    list->setUniformItemSizes(true);
    QFont font = list->font();
    font.setPixelSize(kIndexItemHeight - 2);
    list->setFont(font);
    return list;
}

QLabel* PixelLabel(const QString& name, const QRect& geometry, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    SetWindowColour(label, kGreyText);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, Colour(kYellow));
    label->setPalette(colours);
    label->setFont(FixedFont(kPixelsFontHeight));
    return label;
}

}  // namespace

ModalWindow::ModalWindow(const char* caption, QWidget* owner) : QtWindow(owner, kDialogFlags) {
    setWindowTitle(QString::fromLatin1(caption));
    setWindowModality(Qt::ApplicationModal);
    SetWindowColour(this, kButtonFace);
}

TNoSuchTRAINER::TNoSuchTRAINER(QWidget* owner)
    : ModalWindow(kTrainerTitle, owner), logic_(*this, IndexWindowLogic::Placement::kCentred) {
    setObjectName(QStringLiteral("NoSuchTRAINER"));
    setFixedSize(kTrainerClientSize.width, kTrainerClientSize.height);
    IndexList(QStringLiteral("TrainerList"), QRect(0, 0, 400, 600), this);
    IndexList(QStringLiteral("HorseList"), QRect(400, 0, 400, 600), this);
    logic_.FormCreate();
}

TNoSuchJOCKEY::TNoSuchJOCKEY(QWidget* owner)
    : ModalWindow(kJockeyTitle, owner), logic_(*this, IndexWindowLogic::Placement::kAsDesigned) {
    setObjectName(QStringLiteral("NoSuchJOCKEY"));
    setFixedSize(kJockeyOuterSize.width - kDesignFrameWidth,
                 kJockeyOuterSize.height - kDesignFrameHeight);
    IndexList(QStringLiteral("JockeyList"), QRect(248, 224, 121, 97), this);
    IndexList(QStringLiteral("HorseList"), QRect(672, 248, 121, 97), this);
    logic_.FormCreate();
}

TPixelDump::TPixelDump(QWidget* owner)
    : QtWindow(owner, kDialogFlags),
      pixels_(PixelLabel(QStringLiteral("XYpixels"), QRect(0, 0, 600, 100), this)),
      dpi_(PixelLabel(QStringLiteral("Zdpi"), QRect(0, 100, 600, 100), this)),
      logic_(*this) {
    setObjectName(QStringLiteral("PixelDump"));
    setWindowTitle(QString::fromLatin1(kPixelsTitle));
    setWindowModality(Qt::ApplicationModal);
    SetWindowColour(this, kButtonFace);
    setFixedSize(kPixelsClientSize.width, kPixelsClientSize.height);
    logic_.FormCreate();
}

void TPixelDump::SetPixelsText(const std::string& text) {
    pixels_->setText(Latin1Text(text));
}

void TPixelDump::SetDpiText(const std::string& text) {
    dpi_->setText(Latin1Text(text));
}

TSplash::TSplash() : QtWindow(nullptr, Qt::Window | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Splash"));
    setFixedSize(kSplashClientSize.width, kSplashClientSize.height);
    SetWindowColour(this, kButtonFace);
}

void TSplash::SetTitle(const std::string& title) {
    setWindowTitle(Latin1Text(title));
}

void TSplash::ShowNow() {
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace stalvo::viewer

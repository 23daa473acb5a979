#include "viewer/qt/secondary_windows.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <cmath>

#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

constexpr int kIndexItemHeight = 13;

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

void ButtonFaceBackground(QWidget* window) {
    QPalette colours = window->palette();
    colours.setColor(QPalette::Window, kButtonFace);
    window->setPalette(colours);
    window->setAutoFillBackground(true);
}

QLabel* PixelLabel(const QString& name, const QString& text, const QRect& geometry,
                   QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette colours = label->palette();
    colours.setColor(QPalette::Window, kGreyText);
    colours.setColor(QPalette::WindowText, kYellow);
    label->setPalette(colours);
    label->setFont(FixedFont(48));
    return label;
}

int Rounded(double value) {
    return static_cast<int>(std::lround(value));
}

}  // namespace

ModalWindow::ModalWindow(const QString& caption, QWidget* parent) : QDialog(parent) {
    setWindowTitle(caption);
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    ButtonFaceBackground(this);
}

void ModalWindow::ShowModal() {
    // The window that was active gets the keyboard back when this one closes, with or without
    // a window manager to hand it back.
    const QPointer<QWidget> before = QApplication::activeWindow();
    PlaceForShow();
    exec();
    if (before != nullptr && before->isVisible()) {
        before->activateWindow();
    }
}

void ModalWindow::CentreOnScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

TNoSuchTRAINER::TNoSuchTRAINER(QWidget* parent)
    : ModalWindow(QStringLiteral("NoSuchTRAINER"), parent) {
    setObjectName(QStringLiteral("NoSuchTRAINER"));
    setFixedSize(800, 600);
    move(192, 124);
    IndexList(QStringLiteral("TrainerList"), QRect(0, 0, 400, 600), this);
    IndexList(QStringLiteral("HorseList"), QRect(400, 0, 400, 600), this);
}

// The window's outer size is 1088 × 563 as designed; the client area is that less the frame
// and title bar of the system it was drawn on.
TNoSuchJOCKEY::TNoSuchJOCKEY(QWidget* parent)
    : ModalWindow(QStringLiteral("NoSuchJOCKEY"), parent) {
    setObjectName(QStringLiteral("NoSuchJOCKEY"));
    setFixedSize(1088 - 16, 563 - 39);
    move(192, 124);
    IndexList(QStringLiteral("JockeyList"), QRect(248, 224, 121, 97), this);
    IndexList(QStringLiteral("HorseList"), QRect(672, 248, 121, 97), this);
}

TPixelDump::TPixelDump(QWidget* parent) : ModalWindow(QStringLiteral("pixels / dpi"), parent) {
    setObjectName(QStringLiteral("PixelDump"));
    setFixedSize(600, 200);
    move(192, 124);
    pixels_ = PixelLabel(QStringLiteral("XYpixels"), QStringLiteral("0000 x 0000 pixels"),
                         QRect(0, 0, 600, 100), this);
    dpi_ = PixelLabel(QStringLiteral("Zdpi"), QStringLiteral("000 dpi"), QRect(0, 100, 600, 100),
                      this);
    QScreen* screen = QGuiApplication::primaryScreen();
    startDpi_ = screen == nullptr
                    ? 96
                    : Rounded(screen->logicalDotsPerInchY() * screen->devicePixelRatio());
}

void TPixelDump::Fill() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const double ratio = screen->devicePixelRatio();
        const QSize size = screen->geometry().size();
        pixels_->setText(QStringLiteral("%1 x %2")
                             .arg(Rounded(size.width() * ratio))
                             .arg(Rounded(size.height() * ratio)));
    }
    dpi_->setText(QStringLiteral("%1 dpi").arg(startDpi_));
}

TSplash::TSplash() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("    initializing..."));
    setFixedSize(384, 262);
    ButtonFaceBackground(this);
}

void TSplash::ShowNow() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        screen->availableGeometry()));
    }
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace stalvo::viewer

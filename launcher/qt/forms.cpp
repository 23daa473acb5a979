/*
 * Lays out the splash and the main window at their designed places and lends the main window's
 * timer, caption and boxes to the launcher's logic. TMainForm passes itself as the view to a
 * LauncherWindow it owns: timer signals go in through Timer1Timer, and the logic calls back to
 * stop the timer, show an error or quit. Both windows are resized again when shown, to make room
 * for the frame.
 */
#include "launcher/qt/forms.h"

#include <QApplication>
#include <QFont>
#include <QShowEvent>
#include <QTimer>

namespace stalvo::launcher {

namespace {

const QRect kSplashPlace(kSplashLeft, kLauncherTop, kLauncherOuterWidth, kLauncherOuterHeight);
const QRect kMainFormPlace(kLauncherLeft, kLauncherTop, kLauncherOuterWidth, kLauncherOuterHeight);

QFont DesignFont(int pixelHeight) {
    QFont font("MS Sans Serif");
    font.setPixelSize(pixelHeight);
    return font;
}

// The designed size is the outer size, frame included; the frame is known once shown.
void FitOuterSize(QWidget* window, const QRect& place) {
    // With a frame that adds 2 by 28, a place of 336 by 278 leaves 334 by 250 for the inside.
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(place.size() - frame);
}

}  // namespace

TSplash::TSplash() {
    setObjectName("Splash");
    setWindowTitle(kSplashCaption);
    setFont(DesignFont(10));
    move(kSplashPlace.topLeft());
    resize(kSplashPlace.size());
}

void TSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitOuterSize(this, kSplashPlace);
}

TMainForm::TMainForm(LauncherCalls calls, std::string profile, bool isWin64,
                     qt::ShowMessageFunction showMessage)
    : showMessage_(std::move(showMessage)), Timer1(new QTimer(this)) {
    setObjectName("MainForm");
    setFont(DesignFont(11));
    move(kMainFormPlace.topLeft());
    resize(kMainFormPlace.size());
    Timer1->setObjectName("Timer1");
    // Timer1 is idle until FormCreate starts it below, so a tick finds window_ already set.
    connect(Timer1, &QTimer::timeout, this, [this] { window_->Timer1Timer(); });
    window_ =
        std::make_unique<LauncherWindow>(*this, std::move(calls), std::move(profile), isWin64);
    window_->FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::SetCaption(const std::string& caption) {
    setWindowTitle(QString::fromLocal8Bit(caption.data(), static_cast<qsizetype>(caption.size())));
}

void TMainForm::StartTimer(int intervalMs) {
    Timer1->start(intervalMs);
}

void TMainForm::StopTimer() {
    Timer1->stop();
}

bool TMainForm::TimerRunning() const {
    return Timer1->isActive();
}

void TMainForm::ShowError(const ErrorMessage& message) {
    showMessage_(this, qt::MessageKind::kError, message);
}

void TMainForm::Quit() {
    QCoreApplication::quit();
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitOuterSize(this, kMainFormPlace);
}

}  // namespace stalvo::launcher

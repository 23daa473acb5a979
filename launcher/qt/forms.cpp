#include "launcher/qt/forms.h"

#include <QApplication>
#include <QFont>
#include <QShowEvent>
#include <QTimer>
#include <exception>

namespace stalvo::launcher {

namespace {

const QRect kSplashPlace(720, 240, 336, 278);
const QRect kMainFormPlace(640, 240, 336, 278);

QFont DesignFont(int pixelHeight) {
    QFont font("MS Sans Serif");
    font.setPixelSize(pixelHeight);
    return font;
}

// The designed size is the outer size, frame included; the frame is known once shown.
void FitOuterSize(QWidget* window, const QRect& place) {
    const QSize frame = window->frameGeometry().size() - window->size();
    window->resize(place.size() - frame);
}

}  // namespace

TSplash::TSplash() {
    setObjectName("Splash");
    setWindowTitle("    initializing...");
    setFont(DesignFont(10));
    move(kSplashPlace.topLeft());
    resize(kSplashPlace.size());
}

void TSplash::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitOuterSize(this, kSplashPlace);
}

TMainForm::TMainForm(LauncherCalls calls, std::string profile, bool isWin64,
                     ShowMessageFunction showMessage)
    : showMessage_(std::move(showMessage)), Timer1(new QTimer(this)) {
    setObjectName("MainForm");
    setFont(DesignFont(11));
    move(kMainFormPlace.topLeft());
    resize(kMainFormPlace.size());
    calls.setCaption = [this](const std::string& caption) {
        setWindowTitle(
            QString::fromLocal8Bit(caption.data(), static_cast<qsizetype>(caption.size())));
    };
    logic_ = std::make_unique<MainFormLogic>(std::move(calls), std::move(profile), isWin64);

    Timer1->setObjectName("Timer1");
    Timer1->setInterval(kTimerIntervalMs);
    connect(Timer1, &QTimer::timeout, this, &TMainForm::Timer1Timer);
    FormCreate();
    Timer1->start();
}

TMainForm::~TMainForm() = default;

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FitOuterSize(this, kMainFormPlace);
}

void TMainForm::FormCreate() {
    try {
        logic_->FormCreate();
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
}

void TMainForm::Timer1Timer() {
    try {
        if (logic_->Timer1Timer() == MainFormLogic::Tick::kEnd) {
            Timer1->stop();
            QCoreApplication::quit();
        }
    } catch (const std::exception& error) {
        ShowError(error.what());
    }
}

// The timer waits while the error box is open, so the box stays until it is read and closed.
void TMainForm::ShowError(const char* text) {
    const bool running = Timer1->isActive();
    Timer1->stop();
    showMessage_(this, MessageKind::kError, QString::fromLocal8Bit(text));
    if (running) {
        Timer1->start();
    }
}

}  // namespace stalvo::launcher

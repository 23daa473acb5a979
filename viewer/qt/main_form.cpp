#include "viewer/qt/main_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "common/layout.h"
#include "data/names.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/horse_index.h"
#include "viewer/qt/report_text.h"
#include "viewer/qt/secondary_windows.h"
#include "viewer/qt/viewer_style.h"
#include "viewer/run/run_report.h"

namespace stalvo::viewer {
namespace {

constexpr int kNameFontPixels = 32;

ClickLabel* MainLabel(const QString& caption, const QString& name, int left, QWidget* parent) {
    auto* label = new ClickLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(left, 525, 240, 80);
    return label;
}

}  // namespace

TMainForm::TMainForm(ViewerSetup setup, ErrorBox& box)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      setup_(std::move(setup)),
      box_(box),
      reportPath_(ReportFilePath(setup_.profile)),
      nameEdit_(new NameEdit(this)),
      glass_(new Glass(this)),
      chartLabel_(MainLabel(QStringLiteral("CHART"), QStringLiteral("ChartLabel"), 20, this)),
      trainerLabel_(
          MainLabel(QStringLiteral("TRAINER"), QStringLiteral("TrainerLabel"), 280, this)),
      jockeyLabel_(MainLabel(QStringLiteral("JOCKEY"), QStringLiteral("JockeyLabel"), 540, this)) {
    setObjectName(QStringLiteral("MainForm"));
    setFixedSize(kMainClientWidth, kMainClientHeight);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, kButtonFace);
    setPalette(colours);
    setAutoFillBackground(true);

    nameEdit_->setObjectName(QStringLiteral("NameEdit"));
    nameEdit_->setGeometry(0, 3, 546, 43);
    nameEdit_->setFont(FixedFont(kNameFontPixels));
    SetNameBackground(kDesktopColour);
    nameEdit_->setEnterTarget(glass_);

    glass_->setObjectName(QStringLiteral("GLASS"));
    glass_->setGeometry(0, 51, 806, 456);
    glass_->FitFont();

    setTabOrder(nameEdit_, glass_);
    nameEdit_->setFocus(Qt::OtherFocusReason);

    connect(nameEdit_, &NameEdit::entered, this, &TMainForm::NameEditEnter);
    connect(nameEdit_, &NameEdit::exited, this, &TMainForm::NameEditExit);
    connect(glass_, &Glass::clicked, this, [this] { RunGuarded(box_, [this] { GLASSClick(); }); });
    connect(glass_, &Glass::doubleClicked, this,
            [this] { RunGuarded(box_, [this] { GLASSDblClick(); }); });
    // `ChartLabelClick` does nothing.
    connect(trainerLabel_, &ClickLabel::clicked, this,
            [this] { RunGuarded(box_, [this] { TrainerLabelClick(); }); });
    connect(jockeyLabel_, &ClickLabel::clicked, this,
            [this] { RunGuarded(box_, [this] { JockeyLabelClick(); }); });

    RunGuarded(box_, [this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    FormClose();
}

void TMainForm::FormCreate() {
    const std::string folder = DataFolder(setup_.profile);
    dataFolder_ = folder.substr(0, std::min(folder.size(), kDataFolderCapacity));
    setWindowTitle(QString::fromLocal8Bit(setup_.ownPath.c_str()));
    if (setup_.createShortcut) {
        setup_.createShortcut(setup_.ownPath, kViewerShortcutTitle);
    }
    data_.OpenAll(dataFolder_);
    if (ReportFileExists()) {
        LoadReportFile();
    }
}

void TMainForm::NameEditEnter() {
    nameEdit_->clear();
}

void TMainForm::NameEditExit() {
    if (inExit_ || closed_) {
        return;
    }
    inExit_ = true;
    SetNameBackground(Qt::black);
    const std::string name = UpperName(NameBytes(nameEdit_->text()));
    nameEdit_->setText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    const bool done = RunGuarded(box_, [this, &name] {
        RunReport(data_, name, setup_.today ? setup_.today() : LocalDateNow(), reportPath_,
                  *windows_.horses, neighbours_);
        if (ReportFileExists()) {
            LoadReportFile();
        } else {
            windows_.horses->ShowUnfilled(neighbours_);
        }
        nameEdit_->clear();
        nameEdit_->setFocus(Qt::OtherFocusReason);
        nameEdit_->ShowBlockCaret();
        nameEdit_->setFocus(Qt::OtherFocusReason);
    });
    if (!done && !closed_) {
        // The pane keeps the last good report; the name stays in the box, ready for another
        // try once the fault is mended.
        nameEdit_->keepTextOnNextEnter();
        nameEdit_->setFocus(Qt::OtherFocusReason);
        nameEdit_->ShowBlockCaret();
    }
    inExit_ = false;
}

void TMainForm::GLASSClick() {
    const QScreen* screen = this->screen();
    move(x(), screen != nullptr ? screen->geometry().top() : 0);
}

void TMainForm::GLASSDblClick() {
    windows_.pixels->Fill();
    windows_.pixels->ShowModal();
}

void TMainForm::TrainerLabelClick() {
    windows_.trainers->ShowModal();
}

void TMainForm::JockeyLabelClick() {
    windows_.jockeys->ShowModal();
}

void TMainForm::FormClose() {
    if (!closed_) {
        closed_ = true;
        RunGuarded(box_, [this] { data_.CloseAll(); });
    }
}

bool TMainForm::ReportFileExists() const {
    return viewer::ReportFileExists(reportPath_);
}

void TMainForm::LoadReportFile() {
    glass_->ShowReport(ReadReportFile(reportPath_));
}

void TMainForm::SetNameBackground(const QColor& colour) {
    QPalette colours = nameEdit_->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, colour);
        colours.setColor(group, QPalette::Text, kAqua);
    }
    nameEdit_->setPalette(colours);
}

void TMainForm::showEvent(QShowEvent* event) {
    if (!shownBefore_) {
        shownBefore_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                     screen->availableGeometry())
                     .topLeft());
        }
    }
    QWidget::showEvent(event);
}

void TMainForm::closeEvent(QCloseEvent* event) {
    FormClose();
    QWidget::closeEvent(event);
}

}  // namespace stalvo::viewer

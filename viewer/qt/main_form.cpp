#include "viewer/qt/main_form.h"

#include <QCloseEvent>

#include "viewer/name_rules.h"
#include "viewer/qt/display_text.h"
#include "viewer/qt/viewer_style.h"

namespace stalvo::viewer {
namespace {

// The box's frame-less margins; every one of the 30 characters shows.
constexpr int kNameEditTextMargin = 4;

ClickLabel* MainLabel(const QString& caption, const QString& name, Rect place, QWidget* parent) {
    auto* label = new ClickLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(place.left, place.top, place.width, place.height);
    return label;
}

QRect ToQRect(Rect r) {
    return QRect(r.left, r.top, r.width, r.height);
}

}  // namespace

TMainForm::TMainForm(ViewerSetup setup, ErrorBox& box)
    : QtWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                            Qt::WindowCloseButtonHint),
      box_(box),
      nameEdit_(new NameEdit(this)),
      glass_(new Glass(this)),
      chartLabel_(
          MainLabel(QStringLiteral("CHART"), QStringLiteral("ChartLabel"), kChartLabelPlace, this)),
      trainerLabel_(MainLabel(QStringLiteral("TRAINER"), QStringLiteral("TrainerLabel"),
                              kTrainerLabelPlace, this)),
      jockeyLabel_(MainLabel(QStringLiteral("JOCKEY"), QStringLiteral("JockeyLabel"),
                             kJockeyLabelPlace, this)),
      logic_(std::make_unique<MainFormLogic>(*this, std::move(setup))) {
    setObjectName(QStringLiteral("MainForm"));
    setFixedSize(kMainClientWidth, kMainClientHeight);
    SetWindowColour(this, kButtonFace);

    nameEdit_->setObjectName(QStringLiteral("NameEdit"));
    nameEdit_->setGeometry(ToQRect(kNameEditPlace));
    nameEdit_->setTextMargins(kNameEditTextMargin, 0, kNameEditTextMargin, 0);
    nameEdit_->setFont(FixedFont(FittingPixelSize(kNameEditMaxLength + 1, 1,
                                                  kNameEditPlace.width - 4 * kNameEditTextMargin,
                                                  kNameEditPlace.height, false, kNameFontHeight)));
    nameEdit_->setLogic(logic_.get());

    glass_->setObjectName(QStringLiteral("GLASS"));
    glass_->setGeometry(ToQRect(kGlassPlace));
    setTabOrder(nameEdit_, glass_);

    connect(glass_, &Glass::clicked, this, [this] { logic_->GLASSClick(); });
    connect(glass_, &Glass::doubleClicked, this, [this] { logic_->GLASSDblClick(); });
    connect(chartLabel_, &ClickLabel::clicked, this, [this] { logic_->ChartLabelClick(); });
    connect(trainerLabel_, &ClickLabel::clicked, this, [this] { logic_->TrainerLabelClick(); });
    connect(jockeyLabel_, &ClickLabel::clicked, this, [this] { logic_->JockeyLabelClick(); });

    extras_ = std::make_unique<MainFormExtras>(this, nameEdit_, box_, *logic_);
    logic_->FormCreate();
}

TMainForm::~TMainForm() {
    logic_->FormClose();
    extras_.reset();
    nameEdit_->setLogic(nullptr);
}

void TMainForm::SetTitle(const std::string& title) {
    setWindowTitle(LocalText(title));
}

std::string TMainForm::NameText() const {
    return NameBytes(nameEdit_->text());
}

void TMainForm::SetNameText(const std::string& text) {
    nameEdit_->setText(Latin1Text(text));
}

void TMainForm::SelectNameText() {
    nameEdit_->selectAll();
}

void TMainForm::SetNameBackground(Rgb colour) {
    SetTextColours(nameEdit_, colour, kAqua);
}

void TMainForm::ShowNameCaret(Size size) {
    nameEdit_->ShowBlockCaret(QSize(size.width, size.height));
}

void TMainForm::FocusNameBox() {
    nameEdit_->setFocus(Qt::OtherFocusReason);
}

void TMainForm::FocusPane() {
    glass_->setFocus(Qt::OtherFocusReason);
}

void TMainForm::ShowPane(const TextGrid& grid) {
    glass_->ShowGrid(grid);
}

void TMainForm::ShowError(const ErrorMessage& message) {
    box_.Show(message);
}

void TMainForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    logic_->FormShow();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    logic_->FormClose();
    QWidget::closeEvent(event);
}

}  // namespace stalvo::viewer

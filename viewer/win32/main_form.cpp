#include "viewer/win32/main_form.h"

#include "common/win32/message_box.h"

namespace stalvo::viewer {

namespace {

// Single fixed border, title bar with the system menu and the minimise button only.
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr LabelStyle kMainLabelStyle{kMoneyGreen, kBlack, Face::kLucidaConsole, kLabelFontHeight,
                                     true};

}  // namespace

TMainForm::TMainForm(ViewerSetup setup) {
    const SIZE outer =
        win32::OuterSizeFor(kMainClientSize.width, kMainClientSize.height, kMainStyle);
    Create("TMainForm", kMainStyle | WS_CLIPCHILDREN, 0, {0, 0, outer.cx, outer.cy});
    nameEdit_ = std::make_unique<NameEdit>(handle(), kNameEditPlace);
    glass_ = std::make_unique<Glass>(handle(), kGlassPlace);
    chartLabel_ =
        std::make_unique<ClickLabel>(handle(), kChartLabelPlace, kMainLabelStyle, "CHART");
    trainerLabel_ =
        std::make_unique<ClickLabel>(handle(), kTrainerLabelPlace, kMainLabelStyle, "TRAINER");
    jockeyLabel_ =
        std::make_unique<ClickLabel>(handle(), kJockeyLabelPlace, kMainLabelStyle, "JOCKEY");
    logic_ = std::make_unique<MainFormLogic>(*this, std::move(setup));
    nameEdit_->SetLogic(logic_.get());
    glass_->onClick = [this] { logic_->GLASSClick(); };
    glass_->onDoubleClick = [this] { logic_->GLASSDblClick(); };
    chartLabel_->onClick = [this] { logic_->ChartLabelClick(); };
    trainerLabel_->onClick = [this] { logic_->TrainerLabelClick(); };
    jockeyLabel_->onClick = [this] { logic_->JockeyLabelClick(); };
    extras_ = std::make_unique<MainFormExtras>(handle(), *nameEdit_, *logic_);
    logic_->FormCreate();
}

TMainForm::~TMainForm() {
    logic_->FormClose();
    extras_.reset();
    nameEdit_->SetLogic(nullptr);
}

// Painted once it stands where the first showing puts it.
void TMainForm::Show() {
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    logic_->FormShow();
    ::UpdateWindow(handle());
}

void TMainForm::SetTitle(const std::string& title) {
    ::SetWindowTextA(handle(), title.c_str());
}

std::string TMainForm::NameText() const {
    return nameEdit_->Text();
}

void TMainForm::SetNameText(const std::string& text) {
    nameEdit_->SetText(text);
}

void TMainForm::SelectNameText() {
    nameEdit_->SelectAll();
}

void TMainForm::SetNameBackground(Rgb colour) {
    nameEdit_->SetBackground(colour);
}

void TMainForm::ShowNameCaret(Size size) {
    nameEdit_->ShowBlockCaret(size);
}

void TMainForm::FocusNameBox() {
    nameEdit_->Focus();
}

void TMainForm::FocusPane() {
    ::SetFocus(glass_->handle());
}

void TMainForm::ShowPane(const TextGrid& grid) {
    glass_->ShowGrid(grid);
    ::UpdateWindow(glass_->handle());
}

void TMainForm::ShowError(const ErrorMessage& message) {
    win32::ShowErrorBox(handle(), message);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kWorkerWokeMessage:
            if (extras_ != nullptr) {
                extras_->WorkerWoke();
            }
            return 0;
        case NameEdit::kExitMessage:
            logic_->NameEditFocusOut(FocusCause::kWithinWindow);
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == nameEdit_->handle() &&
                HIWORD(wParam) == EN_CHANGE) {
                nameEdit_->Changed();
                return 0;
            }
            break;
        case WM_CTLCOLOREDIT:
            if (reinterpret_cast<HWND>(lParam) == nameEdit_->handle()) {
                return nameEdit_->Colours(reinterpret_cast<HDC>(wParam));
            }
            break;
        case WM_ACTIVATE:
            // A window of its own has no dialog manager to keep the focused control: the
            // control that had the focus gets it back when the window is active again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(handle(), focus)) {
                    lastFocus_ = focus;
                }
            } else if (HIWORD(wParam) == 0) {
                ::SetFocus(lastFocus_ != nullptr ? lastFocus_ : nameEdit_->handle());
            }
            return 0;
        case WM_CLOSE:
            logic_->FormClose();
            ::DestroyWindow(handle());
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return Default(message, wParam, lParam);
}

}  // namespace stalvo::viewer

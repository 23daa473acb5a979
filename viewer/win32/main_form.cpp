/*
 * Builds the main window, its controls and the tool windows beside it, and connects them to
 * MainFormLogic. Input reaches the logic through the callbacks set in the constructor, through
 * WindowKey and through Handle. The logic acts on the screen through the view methods, many of
 * which just pass the call to one control. The windows have to exist before the logic is made, and
 * FormCreate runs only when the callbacks are in place. A dpi change passes through RescaleTo,
 * which lays out this window first and then the hidden ones it owns.
 */
#include "viewer/win32/main_form.h"

#include <commdlg.h>

#include <optional>

#include "viewer/win32/display_text.h"
#include "viewer/win32/error_box.h"
#include "viewer/win32/report_printing.h"

namespace stalvo::viewer {

namespace {

// Single fixed border, title bar with the system menu and the minimise button only.
constexpr DWORD kMainStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// Whether the system has a default printer, asked without showing anything.
bool HasDefaultPrinter() {
    // With PD_RETURNDEFAULT the call fills in the two handles for the default printer and opens no
    // dialog. Both must be null on entry, and the caller has to free them, which happens as soon
    // as the answer is known.
    PRINTDLGW probe{};
    probe.lStructSize = sizeof probe;
    probe.Flags = PD_RETURNDEFAULT;
    if (!::PrintDlgW(&probe)) {
        return false;
    }
    ::GlobalFree(probe.hDevMode);
    ::GlobalFree(probe.hDevNames);
    return true;
}

}  // namespace

TMainForm::TMainForm(ViewerSetup setup) : design_(MainDesign(StartDpi())) {
    const SIZE outer = win32::OuterSizeFor(design_.client.width, design_.client.height, kMainStyle);
    // WS_CLIPCHILDREN keeps the window's own painting off its controls. It does not affect the
    // frame, so the outer size is worked out without it.
    Create("TMainForm", kMainStyle | WS_CLIPCHILDREN, 0, {0, 0, outer.cx, outer.cy});
    nameEdit_ = std::make_unique<NameEdit>(handle(), design_);
    glass_ = std::make_unique<Glass>(handle(), design_.pane, design_.paneColours);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        const LabelDesign& label = design_.labels[i];
        labels_[i] = std::make_unique<ClickLabel>(handle(), label.place, design_.labelFont,
                                                  design_.labelColours, std::string(label.caption));
    }
    suggestions_ =
        std::make_unique<SuggestionList>(handle(), nameEdit_->handle(), design_.suggestions);
    legend_ = std::make_unique<LegendWindow>(handle());
    graph_ = std::make_unique<GraphWindow>(handle());
    chart_ = std::make_unique<LinesWindow>(handle(), &ChartDesignAt);
    records_ = std::make_unique<LinesWindow>(handle(), &RecordsDesignAt);
    field_ = std::make_unique<FieldWindow>(handle());
    // From here on the logic can call back into this view, whose controls and tool windows now
    // exist. Until this line logic_ is null, which the worker message in Handle tests for.
    logic_ = std::make_unique<MainFormLogic>(*this, std::move(setup));
    background_ = logic_->MakeBackgroundWork(*this);
    field_->SetFeatures(&logic_->features());
    nameEdit_->SetLogic(logic_.get());
    glass_->onClick = [this] { logic_->GLASSClick(); };
    glass_->onDoubleClick = [this] { logic_->GLASSDblClick(); };
    for (const auto& label : labels_) {
        label->pointer = kPointers.labels;
    }
    // The handlers are tied to labels by index, so a new order in design_.labels has to be
    // followed here.
    labels_[1]->onClick = [this] { logic_->TrainerLabelClick(); };
    labels_[2]->onClick = [this] { logic_->JockeyLabelClick(); };
    suggestions_->onPick = [this](int line) { logic_->OnSuggestionClicked(line); };
    chart_->onLinePress = [this](int line) { logic_->OnLinePressed(ViewerWindow::kChart, line); };
    records_->onLinePress = [this](int line) {
        logic_->OnLinePressed(ViewerWindow::kRecords, line);
    };
    logic_->FormCreate();
}

TMainForm::~TMainForm() {
    // The background work was made by the logic and holds this view, so it goes before either of
    // them. The field window and the name box then let go of their plain pointers into the logic,
    // so that neither can reach it while the members are destroyed one by one. FormClose also runs
    // on WM_CLOSE, so it has to bear a second call.
    background_.reset();
    logic_->FormClose();
    field_->SetFeatures(nullptr);
    nameEdit_->SetLogic(nullptr);
}

// Painted once it stands where the first showing puts it.
void TMainForm::Show() {
    ::ShowWindow(handle(), SW_SHOWNORMAL);
    logic_->FormShow();
    ::UpdateWindow(handle());
}

bool TMainForm::WindowKey(const MSG& message) {
    // True tells the caller that the key is used up. Keys for the name box are left to the box
    // itself, so they pass through here untouched.
    if (message.message != WM_KEYDOWN || message.hwnd == nameEdit_->handle()) {
        return false;
    }
    // A window waiting for a modal one takes no keys.
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    // The root window stands for all its children, so a key in any control counts for the window
    // around it; only the field window tells its box apart from the rest. A disabled main window
    // matches none of the tests and ends as kOther.
    const ViewerWindow where =
        root == handle() && ::IsWindowEnabled(handle()) ? ViewerWindow::kMain
        : root == legend_->handle()                     ? ViewerWindow::kLegend
        : root == graph_->handle()                      ? ViewerWindow::kGraph
        : root == chart_->handle()                      ? ViewerWindow::kChart
        : root == records_->handle()                    ? ViewerWindow::kRecords
        : root == field_->handle()
            ? (message.hwnd == field_->box() ? ViewerWindow::kFieldBox : ViewerWindow::kField)
            : ViewerWindow::kOther;
    if (where == ViewerWindow::kOther) {
        return false;
    }
    return logic_->OnKeyDown(where, StrokeOf(message.wParam)) != KeyAnswer::kPass;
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
    ShowErrorBox(handle(), message);
}

void TMainForm::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    suggestions_->ShowNames(names, selected);
}

void TMainForm::CopyToClipboard(const std::string& utf8) {
    const std::wstring text = WideText(utf8, true);
    // Another program may hold the clipboard open; the copy is then dropped without a message.
    if (!::OpenClipboard(handle())) {
        return;
    }
    ::EmptyClipboard();
    // The closing null needs room as well: 5 characters take (5 + 1) * 2 = 12 bytes. The clipboard
    // requires movable memory, which is why the block is locked for writing.
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory != nullptr) {
        auto* target = static_cast<wchar_t*>(::GlobalLock(memory));
        text.copy(target, text.size());
        target[text.size()] = L'\0';
        ::GlobalUnlock(memory);
        // Once SetClipboardData succeeds the system owns the block, and freeing it here would
        // damage the clipboard. Only after a failure is it still ours to free.
        if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

std::optional<SaveChoice> TMainForm::AskSavePath(const SaveRequest& request) {
    char path[MAX_PATH] = "";
    // Copies at most MAX_PATH - 1 characters and always adds the null, so a longer proposed path
    // is cut short. The dialog writes the chosen path into this same buffer.
    lstrcpynA(path, request.path.c_str(), sizeof path);
    // Kept in a local because the dialog structure only points at the text, which has to live
    // until the call returns.
    const std::string filter = FilterOf(request.types);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = request.title.c_str();
    dialog.lpstrDefExt = request.extension.c_str();
    // OFN_NOCHANGEDIR puts the current directory back after the user has browsed elsewhere, so
    // relative paths keep their meaning.
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    if (!::GetSaveFileNameA(&dialog)) {
        // A cancelled dialog and a failed one give the same empty answer.
        return std::nullopt;
    }
    // The dialog counts file types from 1 and the request's list counts from 0: the second type
    // comes back as 2 and is returned as 1.
    return SaveChoice{path, static_cast<int>(dialog.nFilterIndex) - 1};
}

PrintAnswer TMainForm::PrintReport(std::string_view report, const PrintRequest& request) {
    // Without a printer the dialog would only say that one must be installed (some systems
    // say so whatever the flags ask); the logic offers the PDF file instead.
    if (!HasDefaultPrinter()) {
        return PrintEnd::kNoPrinter;
    }
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = handle();
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS | PD_NOWARNING;
    if (!::PrintDlgW(&dialog)) {
        // Closed by the user, or it failed before offering a printer (none set up, none that
        // answers): there is nothing to print on.
        return ::CommDlgExtendedError() == 0 ? PrintEnd::kCancelled : PrintEnd::kNoPrinter;
    }
    // Releases the printer's device context and both memory blocks on each return below. It is set
    // up only after the dialog has succeeded, and it refers to `dialog`, which therefore has to be
    // declared before it.
    struct Released {
        PRINTDLGW& dialog;
        ~Released() {
            ::DeleteDC(dialog.hDC);
            ::GlobalFree(dialog.hDevMode);
            ::GlobalFree(dialog.hDevNames);
        }
    } released{dialog};
    // Tested before anything is drawn, so a request to print to a file leaves no half-made output.
    if ((dialog.Flags & PD_PRINTTOFILE) != 0) {
        return PrintEnd::kToFile;
    }
    PrintReportOn(dialog.hDC, report, request);
    return PrintEnd::kPrinted;
}

void TMainForm::RescaleTo(int dpi, LPARAM suggested) {
    // The dpi and the design come first, since the layout calls below read their places and fonts
    // from the new design.
    SetDpi(dpi);
    design_ = MainDesign(dpi);
    TakeSuggestedFrame(handle(), suggested);
    nameEdit_->Layout(design_);
    glass_->Place(design_.pane);
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->Layout(design_.labels[i].place, design_.labelFont);
    }
    suggestions_->Layout(nameEdit_->handle(), design_.suggestions);
    // The caret was made for the old design's size, so it is made again at the new one.
    nameEdit_->ShowBlockCaret(design_.caret);
    // The tool windows it shows beside it: those hidden now open at its dpi (an open one stands
    // on its own screen and answers its own change).
    if (!legend_->IsOpen()) {
        legend_->Rescale(dpi);
    }
    if (!graph_->IsOpen()) {
        graph_->Rescale(dpi);
    }
    if (!chart_->IsOpen()) {
        chart_->Rescale(dpi);
    }
    if (!records_->IsOpen()) {
        records_->Rescale(dpi);
    }
    // So do the hidden windows it shows modally (the picker, the index and pixels windows).
    struct Owned {
        HWND owner;
        int dpi;
    } owned{handle(), dpi};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            // A lambda used as a system callback cannot capture, so the owner and the dpi travel
            // through the LPARAM. `owned` can live on the stack because the enumeration ends
            // before this method goes on.
            const auto& o = *reinterpret_cast<const Owned*>(data);
            if (::GetWindow(window, GW_OWNER) == o.owner && !::IsWindowVisible(window)) {
                ::SendMessageW(window, kFollowDpiMessage, static_cast<WPARAM>(o.dpi), 0);
            }
            // Continues with the next window; FALSE would stop at the first.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&owned));
    // Called when the windows above have their new measures.
    logic_->features().OnWindowsRescaled();
    ::InvalidateRect(handle(), nullptr, TRUE);
}

// Posting only queues the message and does not wait, so a worker thread can call this. Handle then
// calls OnWorkerWoke on the window's own thread, and the message carries no data.
void TMainForm::WakeWindowThread() {
    ::PostMessageA(handle(), kWorkerWokeMessage, 0, 0);
}

LRESULT TMainForm::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETCURSOR:
            // Its own ground only: a control asks its parent first.
            if (reinterpret_cast<HWND>(wParam) == handle() &&
                SetPointer(lParam, kPointers.mainWindow)) {
                return TRUE;
            }
            break;
        case kWorkerWokeMessage:
            if (logic_ != nullptr) {
                logic_->features().OnWorkerWoke();
            }
            return 0;
        case NameEdit::kExitMessage:
            logic_->OnNameBoxFocusLost(FocusCause::kWithinWindow);
            return 0;
        case WM_COMMAND:
            if (reinterpret_cast<HWND>(lParam) == nameEdit_->handle() &&
                HIWORD(wParam) == EN_CHANGE) {
                // Only a change of text in the name box is handled; other commands take the
                // default path.
                nameEdit_->Changed();
                return 0;
            }
            break;
        case WM_CTLCOLOREDIT:
            if (reinterpret_cast<HWND>(lParam) == nameEdit_->handle()) {
                return nameEdit_->Colours(reinterpret_cast<HDC>(wParam));
            }
            break;
        case WM_CTLCOLORLISTBOX:
            // The list box can ask for its colours while SuggestionList is still being
            // constructed, before the pointer is set.
            if (suggestions_ != nullptr &&
                reinterpret_cast<HWND>(lParam) == suggestions_->handle()) {
                return suggestions_->Colours(reinterpret_cast<HDC>(wParam));
            }
            break;
        case WM_ACTIVATE:
            // A window of its own has no dialog manager to keep the focused control: the
            // control that had the focus gets it back when the window is active again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                // A focus outside this window's children leaves the remembered control as it was.
                // On activation, a high word other than 0 means the window is minimised, and the
                // focus is then left alone. With nothing remembered yet, the name box gets it.
                const HWND focus = ::GetFocus();
                if (focus != nullptr && ::IsChild(handle(), focus)) {
                    lastFocus_ = focus;
                }
            } else if (HIWORD(wParam) == 0) {
                ::SetFocus(lastFocus_ != nullptr ? lastFocus_ : nameEdit_->handle());
            }
            return 0;
        case WM_DPICHANGED:
            RescaleTo(DpiOf(wParam), lParam);
            return 0;
        case WM_CLOSE:
            // The logic closes while the controls still exist. DestroyWindow then brings
            // WM_DESTROY, which posts the quit message that ends the message loop.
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

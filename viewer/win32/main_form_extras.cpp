/*
 * Connects the main window's features to Win32: it shows the suggestion list and the legend,
 * graph, chart and records windows, and carries out copying, saving and printing. Keys enter
 * through WindowKey and presses on the list through ListProcedure; both lead to MainFormFeatures,
 * which calls back into the view methods here. Names to be run go on to MainFormLogic, and the
 * worker's wake-up is posted to the main window. The constructor registers the features with the
 * logic and the name box, and the destructor withdraws them after stopping the worker.
 */
#include "viewer/win32/main_form_extras.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "common/io_error.h"
#include "common/layout.h"
#include "common/win32/message_box.h"
#include "data/race_map_file.h"
#include "viewer/print_layout.h"
#include "viewer/recent_lookups.h"
#include "viewer/win32/grid_painter.h"

namespace stalvo::viewer {

namespace {

constexpr int kSuggestionHeight = 24;  // a line of the list under the name box
// Limits the height of the list, not the number of names in it: 8 lines of 24 and 4 for the border
// make 196.
constexpr int kSuggestionsShown = 8;

// GetKeyState is negative while a key is held, as of the message being handled. Alt rules out
// every key, which matters for AltGr: Windows reports it as Ctrl and Alt together, and AltGr+C
// must not count as Ctrl+C. Shift is not looked at, so Shift+F1 acts as F1.
std::optional<ViewerKey> WindowKeyOf(WPARAM key) {
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    const bool alt = ::GetKeyState(VK_MENU) < 0;
    if (alt) {
        return std::nullopt;
    }
    if (!control && key == VK_F1) {
        return ViewerKey::kLegend;
    }
    if (!control && key == VK_F2) {
        return ViewerKey::kGraph;
    }
    if (!control && key == VK_F3) {
        return ViewerKey::kChart;
    }
    if (!control && key == VK_F4) {
        return ViewerKey::kRecords;
    }
    if (control && key == 'C') {
        return ViewerKey::kCopy;
    }
    if (control && key == 'S') {
        return ViewerKey::kSave;
    }
    if (control && key == 'P') {
        return ViewerKey::kPrint;
    }
    return std::nullopt;
}

// A key in the chart or records window; nullopt for any other.
std::optional<stalvo::viewer::WindowKey> LinesWindowKeyOf(WPARAM key) {
    using Key = stalvo::viewer::WindowKey;
    const bool control = ::GetKeyState(VK_CONTROL) < 0;
    if (::GetKeyState(VK_MENU) < 0) {
        return std::nullopt;
    }
    // With Ctrl held only the three letters count: Ctrl+Down gives nullopt, not kDown.
    if (control) {
        switch (key) {
            case 'C':
                return Key::kCopy;
            case 'S':
                return Key::kSave;
            case 'P':
                return Key::kPrint;
            default:
                return std::nullopt;
        }
    }
    switch (key) {
        case VK_PRIOR:
            return Key::kPageUp;
        case VK_NEXT:
            return Key::kPageDown;
        case VK_UP:
            return Key::kUp;
        case VK_DOWN:
            return Key::kDown;
        case VK_RETURN:
            return Key::kEnter;
        case VK_ESCAPE:
            return Key::kEscape;
        default:
            return std::nullopt;
    }
}

// The printed page: a header line, then the report's rows, black on white, the box pieces as
// strokes.
void PrintOn(HDC printer, std::string_view report, const PrintTitle& title) {
    const TextGrid grid = TextGrid::FromReport(report);
    const int width = ::GetDeviceCaps(printer, HORZRES);
    const int height = ::GetDeviceCaps(printer, VERTRES);
    // The layout needs the font's proportions before the cell size is known, so a trial font is
    // measured on the printer itself. A tmHeight of 100 over a tmAveCharWidth of 50 gives 2.0, the
    // same ratio that is assumed when no width comes back.
    Font probe(FixedFont(Face::kConsolas, 100, false));
    const HGDIOBJ before = ::SelectObject(printer, probe.get());
    TEXTMETRICA metrics{};
    ::GetTextMetricsA(printer, &metrics);
    ::SelectObject(printer, before);
    const double aspect = metrics.tmAveCharWidth > 0
                              ? static_cast<double>(metrics.tmHeight) / metrics.tmAveCharWidth
                              : 2.0;
    const PrintLayout layout = LayOutPrint(width, height, aspect, grid.RowCount());
    const Size cell{layout.cellWidth, layout.cellHeight};
    const Font font(CellFont(printer, cell));
    const Brush black(::CreateSolidBrush(RGB(0, 0, 0)));
    const std::wstring name =
        WideText(title.horseName.empty() ? "Stalvo report" : title.horseName, false);
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = name.c_str();
    // No document is open when this fails, so leaving by exception needs no EndDoc.
    if (::StartDocW(printer, &document) <= 0) {
        throw IoError(static_cast<int>(::GetLastError()));
    }
    for (int page = 0; page < layout.pages; ++page) {
        ::StartPage(printer);
        const PageHeader header = PageHeaderOf(title, page, layout.pages);
        // The old font is put back after the header, because GDI does not delete a font that is
        // still selected and this one goes when the function ends, before the caller deletes the
        // device context.
        const HGDIOBJ old = ::SelectObject(printer, font.get());
        ::SetTextColor(printer, RGB(0, 0, 0));
        ::SetBkMode(printer, TRANSPARENT);
        RECT line{0, 0, width, layout.cellHeight};
        const std::wstring right = WideText(header.right, false);
        const std::wstring left(header.left.begin(), header.left.end());
        ::DrawTextW(printer, right.c_str(), static_cast<int>(right.size()), &line,
                    DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SIZE rightSize{};
        ::GetTextExtentPoint32W(printer, right.c_str(), static_cast<int>(right.size()), &rightSize);
        // The left text gets what the right text leaves, less one cell as a gap. On a width of
        // 4800, with a right text of 600 and cells 40 wide, it ends at 4160, and anything longer
        // is cut with an ellipsis.
        line.right -= rightSize.cx + layout.cellWidth;
        ::DrawTextW(printer, left.c_str(), static_cast<int>(left.size()), &line,
                    DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        ::SelectObject(printer, old);
        // The rows are painted from an origin kPrintHeaderRows cells down the page, which keeps
        // them clear of the header.
        const RowRange rows = PageRows(layout, page, grid.RowCount());
        PaintGridRows(printer, grid, rows.first, rows.end,
                      {font.get(),
                       RGB(0, 0, 0),
                       black.get(),
                       cell,
                       {0, kPrintHeaderRows * layout.cellHeight}});
        ::EndPage(printer);
    }
    if (::EndDoc(printer) <= 0) {
        throw IoError(static_cast<int>(::GetLastError()));
    }
}

}  // namespace

// The features and the worker receive this object while it is still being built. A wake-up needs
// only form_, which is set first, and the worker is made after the windows. Registration with the
// logic and the name box waits until the list exists and the features have started, so neither can
// call into a half-made object.
MainFormExtras::MainFormExtras(HWND form, NameEdit& box, MainFormLogic& logic)
    : form_(form),
      box_(box),
      logic_(logic),
      features_(*this, logic.data(), RecentLookupsPath(logic.setup().profile),
                DataFolder(logic.setup().profile), logic.setup().documentsFolder),
      listFont_(FixedFont(Face::kConsolas, kSuggestionHeight - 4, false)),
      legend_(form),
      graph_(form),
      chart_(form),
      records_(form),
      background_(std::make_unique<BackgroundWork>(
          DataFolder(logic.setup().profile),
          ExecFolder(logic.setup().profile) + std::string(kRunnerMapFileName), *this)) {
    chart_.SetClosedHandler([this] { features_.ChartClosed(); });
    records_.SetClosedHandler([this] { features_.RecordsClosed(); });
    // GetWindowRect answers in screen coordinates, while a child is placed in those of its parent.
    // Given two points, MapWindowPoints converts the whole rectangle, and the list can start at
    // the box's bottom edge.
    RECT place{};
    ::GetWindowRect(box.handle(), &place);
    ::MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&place), 2);
    list_ = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "", WS_CHILD | LBS_NOINTEGRALHEIGHT,
                              place.left, place.bottom, place.right - place.left,
                              kSuggestionHeight * kSuggestionsShown + 4, form, nullptr,
                              ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(list_, WM_SETFONT, reinterpret_cast<WPARAM>(listFont_.get()), FALSE);
    ::SendMessageA(list_, LB_SETITEMHEIGHT, 0, kSuggestionHeight);
    ::SetWindowSubclass(list_, ListProcedure, 0, reinterpret_cast<DWORD_PTR>(this));
    features_.Start();
    features_.SetBackground(background_.get());
    logic.SetFeatures(&features_);
    box.SetFeatures(&features_);
}

// With the worker stopped first, it posts nothing during the rest. The logic and the name box are
// not owned here and must not keep a pointer to features_. The list may already be gone with its
// parent window, hence the check before the subclass is removed.
MainFormExtras::~MainFormExtras() {
    background_.reset();
    box_.SetFeatures(nullptr);
    logic_.SetFeatures(nullptr);
    if (::IsWindow(list_)) {
        ::RemoveWindowSubclass(list_, ListProcedure, 0);
    }
}

// Sorts a key by the window it was pressed in. From the chart and records windows, F1 to F4 fall
// through to the common part, while everything else is looked up as a key of that window: Ctrl+C
// there goes to ChartKey or RecordsKey as kCopy and does not reach KeyDown.
bool MainFormExtras::WindowKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    const std::optional<ViewerKey> key = WindowKeyOf(message.wParam);
    const bool fromChart = root == chart_.handle();
    if ((fromChart || root == records_.handle()) &&
        !(key && *key != ViewerKey::kCopy && *key != ViewerKey::kSave &&
          *key != ViewerKey::kPrint)) {
        // The chart's and the records' own keys, copy, save and print of their text included.
        const auto lineKey = LinesWindowKeyOf(message.wParam);
        if (!lineKey) {
            return false;
        }
        if (fromChart) {
            features_.ChartKey(*lineKey);
        } else {
            features_.RecordsKey(*lineKey);
        }
        return true;
    }
    if (!key) {
        return false;
    }
    // The legend, the graph, the chart and the records also come up from each other's
    // windows; copy, save and print belong to each window.
    const bool fromMain = root == form_ && ::IsWindowEnabled(form_);
    const bool fromTool = root == legend_.handle() || root == graph_.handle() || fromChart ||
                          root == records_.handle();
    const bool anyWindow = *key == ViewerKey::kLegend || *key == ViewerKey::kGraph ||
                           *key == ViewerKey::kChart || *key == ViewerKey::kRecords;
    // F2 in the legend passes this test and reaches KeyDown. Ctrl+C in the legend does not, since
    // copying is not one of the keys shared between windows, so it is dispatched to the legend
    // itself. While a modal dialog disables the main window, keys from the main window are refused
    // as well.
    if (!fromMain && !(anyWindow && fromTool)) {
        return false;
    }
    return features_.KeyDown(*key);
}

void MainFormExtras::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    ::SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    // Redrawing is switched off around the refill, so the list does not flicker as each name is
    // added.
    for (const std::string& name : names) {
        ::SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    ::SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    RECT place{};
    ::GetWindowRect(list_, &place);
    // Three names make the list 3 * 24 + 4 = 76 high. From eight names on it stays at 196, and
    // with none it keeps the height of one line, 28.
    const int lines = std::min(static_cast<int>(names.size()), kSuggestionsShown);
    ::SetWindowPos(list_, HWND_TOP, 0, 0, place.right - place.left,
                   kSuggestionHeight * std::max(lines, 1) + 4, SWP_NOMOVE | SWP_SHOWWINDOW);
    ::InvalidateRect(list_, nullptr, TRUE);
}

void MainFormExtras::HideSuggestions() {
    ::ShowWindow(list_, SW_HIDE);
}

void MainFormExtras::SetNameText(const std::string& text) {
    box_.SetText(text);
    ::SendMessageW(box_.handle(), EM_SETSEL, text.size(), text.size());
}

void MainFormExtras::RunNameInBox() {
    // As Enter in the box: the focus moves to the pane, and leaving the box runs the name.
    logic_.NameEditKeyPress('\r');
}

void MainFormExtras::RunName(const std::string& name) {
    logic_.RunTypedName(name);
}

void MainFormExtras::ShowLegend(const std::string& text) {
    legend_.ShowText(text);
}

void MainFormExtras::ShowGraph(const FigureGraph& graph) {
    graph_.ShowGraph(graph);
}

void MainFormExtras::CopyToClipboard(const std::string& utf8) {
    const std::wstring text = WideText(utf8, true);
    // Opening fails while another program holds the clipboard; the copy is then dropped without a
    // message and the old content stays.
    if (!::OpenClipboard(form_)) {
        return;
    }
    ::EmptyClipboard();
    // CF_UNICODETEXT has to end in a zero, so the block is one character longer than the text.
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory != nullptr) {
        auto* target = static_cast<wchar_t*>(::GlobalLock(memory));
        text.copy(target, text.size());
        target[text.size()] = L'\0';
        ::GlobalUnlock(memory);
        // On success the block belongs to the system and must not be freed or written to again.
        if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

std::optional<SaveChoice> MainFormExtras::AskSaveReport(const std::string& suggested) {
    char path[MAX_PATH] = "";
    lstrcpynA(path, suggested.c_str(), sizeof path);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = form_;
    // Labels and patterns alternate, each ended by a zero, and the literal's own final zero closes
    // the list. Both patterns are *.txt, so the extension cannot show which form was chosen; only
    // nFilterIndex, counted from 1, does.
    dialog.lpstrFilter =
        "UTF-8 text (*.txt)\0*.txt\0The report file's own bytes, code page 437 (*.txt)\0*.txt\0";
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = path;
    dialog.nMaxFile = sizeof path;
    dialog.lpstrTitle = "Save the report";
    dialog.lpstrDefExt = "txt";
    dialog.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (!::GetSaveFileNameA(&dialog)) {
        return std::nullopt;
    }
    return SaveChoice{path,
                      dialog.nFilterIndex == 2 ? SaveForm::kReportBytes : SaveForm::kUtf8Text};
}

void MainFormExtras::PrintReport(std::string_view report, const PrintTitle& title,
                                 const std::string& pdfPath) {
    // The system's print dialog asks for a file itself when "print to a file" is chosen; the
    // name offered is for the dialogs that ask.
    (void)pdfPath;
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = form_;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    if (!::PrintDlgW(&dialog)) {
        return;
    }
    // The destructor also runs when PrintOn throws, so the device context and both memory blocks
    // are released then too.
    struct Released {
        PRINTDLGW& dialog;
        ~Released() {
            ::DeleteDC(dialog.hDC);
            ::GlobalFree(dialog.hDevMode);
            ::GlobalFree(dialog.hDevNames);
        }
    } released{dialog};
    PrintOn(dialog.hDC, report, title);
}

void MainFormExtras::ShowChart(const std::vector<std::string>& lines, int selected, bool activate) {
    chart_.ShowLines(lines, selected, activate);
}

void MainFormExtras::ShowRecords(const std::vector<std::string>& lines, bool activate) {
    records_.ShowLines(lines, -1, activate);
}

void MainFormExtras::CloseChart() {
    chart_.Hide();
}

void MainFormExtras::CloseRecords() {
    records_.Hide();
}

// Runs on the worker thread. Posting returns at once, whereas sending would wait for the window
// thread, which may itself be waiting for the worker to end.
void MainFormExtras::WakeWindowThread() {
    ::PostMessageA(form_, kWorkerWokeMessage, 0, 0);
}

void MainFormExtras::ShowError(const ErrorMessage& message) {
    win32::ShowErrorBox(form_, message);
}

// A press on a suggestion picks it; the list never takes the focus from the name box.
LRESULT CALLBACK MainFormExtras::ListProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    if (message == WM_LBUTTONDOWN) {
        // A high word of 0 means the point lies in the list's client area, and the low word then
        // holds the line. The press is not passed on in either case, because a list box takes the
        // focus when pressed and the name box would report that as being left.
        const LRESULT hit = ::SendMessageA(window, LB_ITEMFROMPOINT, 0, lParam);
        if (HIWORD(hit) == 0) {
            reinterpret_cast<MainFormExtras*>(self)->features_.SuggestionClicked(LOWORD(hit));
        }
        return 0;
    }
    if (message == WM_MOUSEACTIVATE) {
        return MA_NOACTIVATE;
    }
    return ::DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace stalvo::viewer

#include "viewer/win32/main_form_extras.h"

#include <commctrl.h>
#include <commdlg.h>

#include <algorithm>

#include "common/io_error.h"
#include "common/win32/message_box.h"
#include "viewer/print_layout.h"
#include "viewer/recent_lookups.h"
#include "viewer/win32/grid_painter.h"

namespace stalvo::viewer {

namespace {

constexpr int kSuggestionHeight = 24;  // a line of the list under the name box
constexpr int kSuggestionsShown = 8;

// Next to the report file: where the user finds what the viewer writes.
std::string BesideReport(const MainFormLogic& logic, const char* name) {
    const std::string& report = logic.reportPath();
    return report.substr(0, report.find_last_of("/\\") + 1) + name;
}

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

// The printed page: the report's rows, black on white, the box pieces as strokes.
void PrintOn(HDC printer, std::string_view report) {
    const TextGrid grid = TextGrid::FromReport(report);
    const int width = ::GetDeviceCaps(printer, HORZRES);
    const int height = ::GetDeviceCaps(printer, VERTRES);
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
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = L"F1Memo";
    if (::StartDocW(printer, &document) <= 0) {
        throw IoError(static_cast<int>(::GetLastError()));
    }
    for (int page = 0; page < layout.pages; ++page) {
        ::StartPage(printer);
        const RowRange rows = PageRows(layout, page, grid.RowCount());
        PaintGridRows(printer, grid, rows.first, rows.end,
                      {font.get(), RGB(0, 0, 0), black.get(), cell, {0, 0}});
        ::EndPage(printer);
    }
    if (::EndDoc(printer) <= 0) {
        throw IoError(static_cast<int>(::GetLastError()));
    }
}

}  // namespace

MainFormExtras::MainFormExtras(HWND form, NameEdit& box, MainFormLogic& logic)
    : form_(form),
      box_(box),
      logic_(logic),
      features_(*this, logic.data().horses, RecentLookupsPath(logic.setup().profile)),
      listFont_(FixedFont(Face::kConsolas, kSuggestionHeight - 4, false)),
      legend_(form),
      graph_(form) {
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
    logic.SetFeatures(&features_);
    box.SetFeatures(&features_);
}

MainFormExtras::~MainFormExtras() {
    box_.SetFeatures(nullptr);
    logic_.SetFeatures(nullptr);
    if (::IsWindow(list_)) {
        ::RemoveWindowSubclass(list_, ListProcedure, 0);
    }
}

bool MainFormExtras::WindowKey(const MSG& message) {
    if (message.message != WM_KEYDOWN) {
        return false;
    }
    const std::optional<ViewerKey> key = WindowKeyOf(message.wParam);
    if (!key) {
        return false;
    }
    // The legend and the graph also come up from each other's windows; copy, save and print
    // belong to the main window.
    const HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
    const bool fromMain = root == form_ && ::IsWindowEnabled(form_);
    const bool fromTool = root == legend_.handle() || root == graph_.handle();
    const bool anyWindow = *key == ViewerKey::kLegend || *key == ViewerKey::kGraph;
    if (!fromMain && !(anyWindow && fromTool)) {
        return false;
    }
    return features_.KeyDown(*key);
}

void MainFormExtras::ShowSuggestions(const std::vector<std::string>& names, int selected) {
    ::SendMessageA(list_, WM_SETREDRAW, FALSE, 0);
    ::SendMessageA(list_, LB_RESETCONTENT, 0, 0);
    for (const std::string& name : names) {
        ::SendMessageA(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    ::SendMessageA(list_, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ::SendMessageA(list_, WM_SETREDRAW, TRUE, 0);
    RECT place{};
    ::GetWindowRect(list_, &place);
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

void MainFormExtras::ShowLegend(const std::string& text) {
    legend_.ShowText(text);
}

void MainFormExtras::ShowGraph(const FigureGraph& graph) {
    graph_.ShowGraph(graph);
}

void MainFormExtras::CopyToClipboard(const std::string& utf8) {
    const std::wstring text = WideText(utf8, true);
    if (!::OpenClipboard(form_)) {
        return;
    }
    ::EmptyClipboard();
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory != nullptr) {
        auto* target = static_cast<wchar_t*>(::GlobalLock(memory));
        text.copy(target, text.size());
        target[text.size()] = L'\0';
        ::GlobalUnlock(memory);
        if (::SetClipboardData(CF_UNICODETEXT, memory) == nullptr) {
            ::GlobalFree(memory);
        }
    }
    ::CloseClipboard();
}

std::optional<SaveChoice> MainFormExtras::AskSaveReport() {
    char path[MAX_PATH] = "";
    const std::string suggested = BesideReport(logic_, "report.txt");
    lstrcpynA(path, suggested.c_str(), sizeof path);
    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = form_;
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

void MainFormExtras::PrintReport(std::string_view report) {
    PRINTDLGW dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = form_;
    dialog.Flags = PD_RETURNDC | PD_NOSELECTION | PD_NOPAGENUMS;
    if (!::PrintDlgW(&dialog)) {
        return;
    }
    struct Released {
        PRINTDLGW& dialog;
        ~Released() {
            ::DeleteDC(dialog.hDC);
            ::GlobalFree(dialog.hDevMode);
            ::GlobalFree(dialog.hDevNames);
        }
    } released{dialog};
    PrintOn(dialog.hDC, report);
}

void MainFormExtras::ShowError(const ErrorMessage& message) {
    win32::ShowErrorBox(form_, message);
}

// A press on a suggestion picks it; the list never takes the focus from the name box.
LRESULT CALLBACK MainFormExtras::ListProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR, DWORD_PTR self) {
    if (message == WM_LBUTTONDOWN) {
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

// The shell cases on the Win32 windows, in this program's own process: each case makes the
// viewer's windows as Stalvo32.EXE makes them, on a profile of its own, posts them the messages
// a keyboard and a mouse would, runs their messages as the program's loop does, and reads back
// control texts, geometry and painted pixels. Dialogs and message boxes are answered from a
// timer of the thread, which also runs inside their loops.
//
//   win32_shell_cases [--screen=WxH] [--dpi=N] [--printer] [filter]   runs the cases of the
//   screen its windows are on (1920 × 1080 at 96 dpi unless given; the prefix's LogPixels gives
//   the dpi) whose name holds `filter` (all without one); with --printer a default printer is
//   set up first, so that the print dialog offers one as on a user's system
#include <windows.h>

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>

#include "common/layout.h"
#include "tests/shells/shell_cases.h"
#include "viewer/win32/grid_painter.h"
#include "viewer/win32/horse_index.h"
#include "viewer/win32/main_form.h"
#include "viewer/win32/name_edit.h"
#include "viewer/win32/secondary_windows.h"
#include "viewer/win32/style.h"

namespace stalvo::shells {
namespace {

using Clock = std::chrono::steady_clock;

// A WM_TIMER message is made only when the queue holds nothing more pressing, so this is the
// shortest gap between two looks at open dialogs, not a fixed beat.
constexpr UINT kTimerMs = 20;
constexpr auto kModalLimit = std::chrono::seconds(20);  // a modal window left open is closed
// Bounds a single call of Pump; a step that posts several messages gets this limit afresh for each
// one.
constexpr auto kPumpLimit = std::chrono::seconds(20);

// The conversion is asked twice: first for the byte count, then for the bytes. An explicit length
// is passed, so no terminator is counted: "é" is one wide character and gives a length of 2. Empty
// text returns early because the call treats a length of zero as an error.
std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                             nullptr, 0, nullptr, nullptr);
    // A failed count is 0 and gives an empty string, never a negative size turned into a huge one.
    std::string text(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(),
                          length, nullptr, nullptr);
    return text;
}

// Edit controls and clipboard text end lines with a carriage return and a line feed. With the
// first one gone, the cases can compare against plain line feeds.
std::string WithoutCarriageReturns(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    return text;
}

// The buffer has one place more than the text for the terminator, and the count returned by the
// second call cuts it off again: "ABC" is read into 4 characters and resized to 3. That count also
// corrects the first call, which may report more than the text really has.
std::wstring WindowTextW(HWND window) {
    std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Edges become a corner and a size: left 10, top 20, right 110, bottom 50 gives {10, 20, 100, 30}.
Rect RectOf(const RECT& r) {
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

// A child's window rectangle in its parent's client pixels.
Rect PlaceInParent(HWND child) {
    // GetWindowRect answers in screen pixels. The null source window in the mapping stands for the
    // screen, and the count of 2 treats the rectangle as its two corner points.
    RECT frame{};
    ::GetWindowRect(child, &frame);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&frame), 2);
    return RectOf(frame);
}

// Finds direct children, not grandchildren, in z-order; class names match whatever their case, so
// "LISTBOX" and "ListBox" ask for the same. Each search goes on after the child found last. A null
// `parent` would search the top-level windows of the desktop instead, so the caller must have a
// real window.
std::vector<HWND> Children(HWND parent, const char* className) {
    std::vector<HWND> found;
    for (HWND child = ::FindWindowExA(parent, nullptr, className, nullptr); child != nullptr;
         child = ::FindWindowExA(parent, child, className, nullptr)) {
        found.push_back(child);
    }
    return found;
}

// 32-bit pixels, top row first, for a bitmap `width` × `height` that is read back pixel by pixel.
BITMAPINFO PixelFormat(int width, int height) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = width;
    // The negative height puts the top row first in memory. With 32 bits a pixel a row needs no
    // padding either, so the readers can find pixel (x, y) at y * width + x.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    return format;
}

// The visible windows of this thread of `className` (dialogs: "#32770").
std::vector<HWND> ThreadWindows(const char* className) {
    // The callback must be a plain function, so its lambda captures nothing and gets at the wanted
    // class and the result list through the LPARAM.
    struct Search {
        const char* className;
        std::vector<HWND> found;
    } search{className, {}};
    ::EnumThreadWindows(
        ::GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(data);
            char name[64] = "";
            ::GetClassNameA(window, name, sizeof name);
            // The comparison is case-sensitive here. Hidden windows are passed over, so a dialog
            // that has been created but not yet shown is left for a later look.
            if (::IsWindowVisible(window) && lstrcmpA(name, s.className) == 0) {
                s.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The virtual key the viewer's name box takes for `key` (viewer/win32/name_edit.h), the other
// way round.
WPARAM VirtualKeyOf(Key key) {
    // Windows uses the ASCII codes of capital letters and digits as their virtual keys, so a Key
    // in these ranges passes through unchanged.
    const int code = static_cast<int>(key);
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return static_cast<WPARAM>(code);
    }
    // The function keys are taken as one unbroken run from kF1: a key two places after it has
    // `function` 2 and becomes VK_F1 + 2, which is VK_F3.
    const int function = code - static_cast<int>(Key::kF1);
    if (function >= 0 && function < viewer::kFunctionKeys) {
        return static_cast<WPARAM>(VK_F1 + function);
    }
    for (const viewer::NamedKey& named : viewer::NamedKeys()) {
        if (named.key == key) {
            return named.virtualKey;
        }
    }
    // A key without a mapping fails the case by name; posting a made-up key would let the case go
    // on and fail somewhere less clear.
    throw std::runtime_error("no virtual key for key " + std::to_string(code));
}

// The character the keyboard's translation adds to `stroke` (0: none): Ctrl with a letter is
// its control character, the rest the key's own unshifted character.
wchar_t CharacterOf(KeyStroke stroke, WPARAM virtualKey) {
    // For a letter key this call gives the capital, whatever the Shift state. The mask drops the
    // marker for dead keys in the top bit. Keys without a character, such as the arrows, give 0,
    // which Translate takes as nothing to post.
    const auto plain = static_cast<wchar_t>(
        ::MapVirtualKeyW(static_cast<UINT>(virtualKey), MAPVK_VK_TO_CHAR) & 0x7FFF);
    if (stroke.alt) {
        return 0;
    }
    if (stroke.control) {
        // '@' comes just before 'A', so Ctrl+C is 67 - 64 = 3, the control character an edit
        // control takes for copying. Ctrl with any other key adds no character.
        return plain >= L'A' && plain <= L'Z' ? static_cast<wchar_t>(plain - L'@') : 0;
    }
    // No Shift is modelled, so the capital that the mapping returned is turned back into its small
    // letter.
    return plain >= L'A' && plain <= L'Z' ? static_cast<wchar_t>(plain - L'A' + L'a') : plain;
}

// Ctrl and Alt held down or not, as the thread's keyboard state tells them.
void SetModifiersDown(bool control, bool alt) {
    // The table belongs to this thread and is what GetKeyState reads, so posted keys see the
    // modifiers without a real key being touched. The high bit, 0x80, means down. The general and
    // the left-hand entry are set together so that code asking for either one gets the same
    // answer; the other keys keep their state.
    BYTE state[256]{};
    ::GetKeyboardState(state);
    state[VK_CONTROL] = state[VK_LCONTROL] = control ? 0x80 : 0;
    state[VK_MENU] = state[VK_LMENU] = alt ? 0x80 : 0;
    ::SetKeyboardState(state);
}

class Win32Shell;
// A timer callback gets no pointer of its owner, so Tick finds the shell here. There is room for
// one shell at a time: the constructor sets it and the destructor clears it.
Win32Shell* active = nullptr;  // the shell the thread's timer serves

// A font as the shell got it: measured as its windows measure one, its weight as the font mapper
// made it.
FontShot ShotOf(HFONT font) {
    LOGFONTW asked{};
    ::GetObjectW(font, sizeof asked, &asked);
    const HDC screen = ::GetDC(nullptr);
    // The screen's context is shared, so the font it had is selected again before it is released;
    // `font` itself stays its owner's.
    const HGDIOBJ before = ::SelectObject(screen, font);
    TEXTMETRICW got{};
    ::GetTextMetricsW(screen, &got);
    ::SelectObject(screen, before);
    ::ReleaseDC(nullptr, screen);
    // A font height may be given as negative (character height) or positive (cell height); the
    // size asked for is reported without the sign. Weight is taken from the font actually found:
    // 400 is not bold, 700 is, and the line is drawn above 500.
    return {static_cast<int>(asked.lfHeight < 0 ? -asked.lfHeight : asked.lfHeight),
            viewer::CharacterSize(font), got.tmWeight > FW_MEDIUM};
}

// Everything runs on one thread. A step posts messages and pumps until the queue is quiet, so the
// viewer's handlers run inside the step. When a handler opens a modal window or dialog, the step
// stays blocked in that window's loop, and only the timer's Tick can answer it. Answers therefore
// have to be given (WhenModal, AnswerSave, AnswerPrint) before the step that needs them.
class Win32Shell final : public Shell {
  public:
    // The order matters: the profile has to be on disk before Start builds the viewer on it, and
    // the timer has to tick by then, because a message box raised while starting would otherwise
    // wait for an answer that never comes.
    explicit Win32Shell(const ShellCase& c) {
        namespace fs = std::filesystem;
        // The process id keeps runs side by side apart, the clock's count the cases within one
        // run.
        const auto stamp = Clock::now().time_since_epoch().count();
        home_ = (fs::temp_directory_path() /
                 ("stalvo-shell-" + std::to_string(::GetCurrentProcessId()) + "-" +
                  std::to_string(stamp)))
                    .string();
        MakeProfile(home_, c.fillers);
        active = this;
        // With no window and an id of 0 the system picks the id, which must be kept for KillTimer.
        // The callback is run by DispatchMessage, so a dialog's own loop runs it as well as Pump.
        timer_ = ::SetTimer(nullptr, 0, kTimerMs, &Win32Shell::Tick);
        Start();
    }

    ~Win32Shell() override {
        // The viewer goes first, while the timer can still answer a box it raises on closing; its
        // files are then free for the folder to be removed.
        Stop();
        ::KillTimer(nullptr, timer_);
        // KillTimer leaves a WM_TIMER that is already queued; with no active shell, Tick does
        // nothing for it.
        active = nullptr;
        // This overload reports a failure in the error code and does not throw, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(home_, ignored);
    }

    std::string Home() const override { return home_; }

    // The profile folder stays as the first run left it, so the second start reads what was saved.
    // `whileClosed` runs when the viewer's windows are gone and may change those files; it may be
    // empty. Errors recorded so far are kept.
    void Restart(const std::function<void()>& whileClosed) override {
        Stop();
        if (whileClosed) {
            whileClosed();
        }
        Start();
    }

    void Type(std::string_view text) override {
        for (const char c : text) {
            // Focus is looked up for each character, since the one before may have moved it. The
            // cast to unsigned keeps a byte such as 0xE9 at 233; as a signed char it would arrive
            // as a negative number. The 1 is the repeat count.
            Post(FocusOr(nameBox()), WM_CHAR, static_cast<unsigned char>(c), 1);
        }
    }

    // Goes to the name box even when the focus is elsewhere, and leaves the text on the clipboard
    // for later steps.
    void Paste(std::string_view utf8) override {
        SetClipboard(utf8);
        // Ctrl+V in an edit control is WM_PASTE.
        Post(nameBox(), WM_PASTE, 0, 0);
    }

    void SetClipboard(std::string_view utf8) override {
        const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                                 static_cast<int>(utf8.size()), nullptr, 0);
        // The clipboard accepts only movable memory. `length` counts no terminator, because the
        // source length was given, so one place is added and filled by hand.
        const HGLOBAL data =
            ::GlobalAlloc(GMEM_MOVEABLE, (static_cast<std::size_t>(length) + 1) * sizeof(wchar_t));
        auto* wide = static_cast<wchar_t*>(::GlobalLock(data));
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide, length);
        wide[length] = L'\0';
        ::GlobalUnlock(data);
        // The clipboard is opened for a real window because EmptyClipboard makes that window its
        // owner, and without an owner SetClipboardData fails. Until the block is handed over it is
        // this method's to free, as on this path; once the clipboard has taken it, it belongs to
        // the system.
        if (!::OpenClipboard(main_->handle())) {
            ::GlobalFree(data);
            throw std::runtime_error("the clipboard cannot be opened");
        }
        ::EmptyClipboard();
        ::SetClipboardData(CF_UNICODETEXT, data);
        ::CloseClipboard();
    }

    void Press(KeyStroke stroke) override {
        const WPARAM key = VirtualKeyOf(stroke.key);
        // Taken before the key is posted: the key-down goes to whoever has the focus now.
        const HWND target = FocusOr(nameBox());
        // The modifiers have to be down while the posts are pumped, since that is when the
        // handlers ask for them, and up again afterwards, or the next step would run with Ctrl or
        // Alt still held.
        SetModifiersDown(stroke.control, stroke.alt);
        const UINT scan = ::MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
        // As the keyboard's translation does: the character is queued before the key is handled.
        // With Alt down the system has the key (and its "context" bit is set).
        pendingChar_ = CharacterOf(stroke, key);
        // The low word is the repeat count and the scan code starts at bit 16: Enter, scan code
        // 0x1C, gives 0x001C0001. Bit 29 says Alt is down.
        const LPARAM down = 1 | (scan << 16) | (stroke.alt ? 1u << 29 : 0u);
        Post(target, stroke.alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key, down);
        // The key-down may have moved the focus, so the key-up looks for it again, as a real
        // release would. The 3 in the top bits says that the key was down before and is now being
        // released.
        Post(FocusOr(target), stroke.alt ? WM_SYSKEYUP : WM_KEYUP, key, down | (3u << 30));
        SetModifiersDown(false, false);
    }

    // Nothing is posted. StrokeOf is given the virtual key alone, so Ctrl and Alt can reach it
    // only through the keyboard state set around the call.
    KeyStroke StrokeSeen(KeyStroke stroke) const override {
        SetModifiersDown(stroke.control, stroke.alt);
        const KeyStroke seen = viewer::StrokeOf(VirtualKeyOf(stroke.key));
        SetModifiersDown(false, false);
        return seen;
    }

    void ClickFieldLine(int line, int column) override {
        const HWND list = main_->fieldWindow().list();
        RECT place{};
        // The rectangle is in the list's client pixels, which is also what a mouse message
        // carries, so no mapping is needed. LB_ERR is the answer to an index outside the list.
        if (::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(line),
                           reinterpret_cast<LPARAM>(&place)) == LB_ERR) {
            throw std::runtime_error("no such line of the field");
        }
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
        const int cell = viewer::CharacterSize(font).width;
        // Aims at the middle of a character cell, so that rounding cannot tip the click into a
        // neighbour: column 3 with cells 8 pixels wide is 3 * 8 + 4 = 28 pixels from the line's
        // left edge.
        const LPARAM at =
            MAKELPARAM(place.left + column * cell + cell / 2, (place.top + place.bottom) / 2);
        Post(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Post(list, WM_LBUTTONUP, 0, at);
    }

    // Clicks the middle of the row. The row is an index into the whole list, not a count from the
    // first line in view.
    void ClickSuggestion(int row) override {
        const HWND list = suggestionList();
        RECT line{};
        if (::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(row),
                           reinterpret_cast<LPARAM>(&line)) == LB_ERR) {
            throw std::runtime_error("no such suggestion");
        }
        const LPARAM at = MAKELPARAM((line.left + line.right) / 2, (line.top + line.bottom) / 2);
        Post(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Post(list, WM_LBUTTONUP, 0, at);
    }

    void Drag(MainPoint from, MainPoint to) override {
        const HWND form = main_->handle();
        POINT down = PointOf(from);
        // The press goes to the control under the pointer; the release to the control that took
        // the mouse, if one did, else again to the one under the pointer.
        HWND target = ::ChildWindowFromPointEx(form, down, CWP_SKIPINVISIBLE);
        ::MapWindowPoints(form, target, &down, 1);
        Post(target, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
        // Worked out after the press has been handled, so a suggestion is looked up where it is
        // now, not where it was before the press.
        POINT up = PointOf(to);
        // Capture sends the mouse to one window wherever the pointer is, as when a button is held
        // down and dragged off it. Without capture the form itself is found where no child lies
        // under the point.
        target = ::GetCapture() != nullptr ? ::GetCapture()
                                           : ::ChildWindowFromPointEx(form, up, CWP_SKIPINVISIBLE);
        ::MapWindowPoints(form, target, &up, 1);
        Post(target, WM_LBUTTONUP, 0, MAKELPARAM(up.x, up.y));
    }

    // Where `point` is in the main window's client area.
    POINT PointOf(MainPoint point) const {
        // Labels and pane are placed from the design at the window's present dpi, so the points
        // stay right after ChangeDpi; suggestions are asked of the list itself.
        const viewer::MainWindowDesign design = viewer::MainDesign(main_->dpi());
        switch (point.over) {
            case MainPoint::Over::kSuggestion: {
                const HWND list = suggestionList();
                RECT line{};
                if (::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(point.index),
                                   reinterpret_cast<LPARAM>(&line)) == LB_ERR) {
                    throw std::runtime_error("no such suggestion");
                }
                POINT at{(line.left + line.right) / 2, (line.top + line.bottom) / 2};
                ::MapWindowPoints(list, main_->handle(), &at, 1);
                return at;
            }
            case MainPoint::Over::kLabel: {
                // A label index outside the design throws here, through at().
                const viewer::Rect place =
                    design.labels.at(static_cast<std::size_t>(point.index)).place;
                return {place.left + place.width / 2, place.top + place.height / 2};
            }
            case MainPoint::Over::kPane:
                return {design.pane.left + design.pane.width / 2,
                        design.pane.top + design.pane.height / 2};
            case MainPoint::Over::kBackground:
                break;
        }
        // Between the CHART and TRAINER labels.
        const viewer::Rect chart = design.labels[0].place;
        return {
            chart.left + chart.width + (design.labels[1].place.left - chart.left - chart.width) / 2,
            chart.top + chart.height / 2};
    }

    void ClickLine(Window window, int line) override {
        // Two windows are served here: anything other than kChart is taken to mean the records
        // window. ListColumns and ListFont choose in the same way.
        const HWND list =
            window == Window::kChart ? main_->chartWindow().list() : main_->recordsWindow().list();
        RECT place{};
        if (::SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(line),
                           reinterpret_cast<LPARAM>(&place)) == LB_ERR) {
            throw std::runtime_error("no such line");
        }
        const LPARAM at =
            MAKELPARAM((place.left + place.right) / 2, (place.top + place.bottom) / 2);
        Post(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Post(list, WM_LBUTTONUP, 0, at);
    }

    viewer::Pointer PointerOver(Area area) const override {
        HWND window = nullptr;
        switch (area) {
            case Area::kMainWindow:
                window = main_->handle();
                break;
            case Area::kNameBox:
                window = nameBox();
                break;
            case Area::kPane:
                window = OnlyChild(main_->handle(), "TGlass");
                break;
            case Area::kLabel: {
                // The labels share one window class, so the wanted one is known by its left edge,
                // compared in the form's client pixels with the design at the same dpi.
                const int left = viewer::MainDesign(main_->dpi()).labels[1].place.left;
                for (const HWND label : Children(main_->handle(), "TLabel")) {
                    if (PlaceInParent(label).left == left) {
                        window = label;
                    }
                }
                break;
            }
            case Area::kSuggestions:
                window = suggestionList();
                break;
            case Area::kPickerList:
                window = pickerList();
                break;
            case Area::kChartLines:
                window = main_->chartWindow().list();
                break;
            case Area::kRecordsLines:
                window = main_->recordsWindow().list();
                break;
            case Area::kGraph:
                window = HandleOf(Window::kGraph);
                break;
        }
        // As the system asks when the pointer moves over the window's client area.
        ::SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
                       MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        // The handler's choice is read back from the thread's current cursor. Cursors are compared
        // by handle, so this works as long as CursorOf gives the same handle as the one the window
        // set.
        const HCURSOR shown = ::GetCursor();
        for (const viewer::Pointer pointer :
             {viewer::Pointer::kArrow, viewer::Pointer::kHand, viewer::Pointer::kNoEntry}) {
            if (shown == viewer::CursorOf(pointer)) {
                return pointer;
            }
        }
        throw std::runtime_error("a pointer the design has not");
    }

    void ClickLabel(Window target) override {
        const auto& labels = viewer::MainDesign(main_->dpi()).labels;  // chart, trainer, jockey
        // Any target other than the trainer's or the jockey's window falls to the first label, the
        // chart's.
        const std::size_t label = target == Window::kTrainer  ? 1
                                  : target == Window::kJockey ? 2
                                                              : 0;
        const int left = labels[label].place.left;
        for (const HWND label : Children(main_->handle(), "TLabel")) {
            if (PlaceInParent(label).left == left) {
                // The point is in the label's own client pixels. If the click opens a modal
                // window, Post does not return until that window has been closed, which is why a
                // WhenModal callback is set beforehand.
                Post(label, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
                Post(label, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
                return;
            }
        }
        throw std::runtime_error("no such label");
    }

    // Activation is asked for directly rather than posted; the pump then lets the windows handle
    // the focus and activation messages that follow.
    void Activate(Window window) override {
        ::SetForegroundWindow(HandleOf(window));
        Pump();
    }

    void Close(Window window) override { Post(HandleOf(window), WM_CLOSE, 0, 0); }

    // Used for one modal window: Serve takes the function away before calling it, so a second
    // window needs a second call.
    void WhenModal(std::function<void(Window)> inside) override { onModal_ = std::move(inside); }

    // Without a path the dialog is cancelled. `type` is the zero-based row of the dialog's list of
    // file types. The answer serves one dialog.
    void AnswerSave(std::optional<std::string> path, int type) override {
        saveAnswer_ = SaveAnswer{std::move(path), type};
    }

    void AnswerPrint(bool print) override { printAnswer_ = print; }

    // What the box shows, a character beyond Latin-1 as '?' (the box's bytes would leave it out).
    std::string NameText() const override {
        std::string bytes;
        for (const wchar_t c : WindowTextW(nameBox())) {
            // One byte for each character, not UTF-8: U+00E9 becomes the single byte 0xE9, while
            // U+20AC lies above 0xFF and becomes '?'.
            bytes += c <= 0xFF ? static_cast<char>(c) : '?';
        }
        return bytes;
    }

    NameFit NameBoxFit() const override {
        const HWND box = nameBox();
        RECT format{};
        ::SendMessageA(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
        // For a single-line edit control this message gives the first visible character, so 0
        // means the text is not scrolled. The caret's right edge and the formatting rectangle are
        // both in the box's client pixels and can be compared; -1 says the caret is in another
        // window or there is none.
        return {static_cast<int>(::SendMessageA(box, EM_GETFIRSTVISIBLELINE, 0, 0)),
                info.hwndCaret == box ? static_cast<int>(info.rcCaret.right) : -1,
                static_cast<int>(format.right)};
    }

    Rect NameCaret() const override {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        ::GetGUIThreadInfo(::GetCurrentThreadId(), &info);
        // An empty rectangle means that the caret is not in the name box.
        return info.hwndCaret == nameBox() ? RectOf(info.rcCaret) : Rect{};
    }

    bool Shows(Window window) const override {
        const HWND shown = HandleOf(window);
        return shown != nullptr && ::IsWindowVisible(shown);
    }

    Rect Frame(Window window) const override {
        RECT frame{};
        ::GetWindowRect(HandleOf(window), &frame);
        return RectOf(frame);
    }

    Rect NameBoxFrame() const override {
        RECT frame{};
        ::GetWindowRect(nameBox(), &frame);
        return RectOf(frame);
    }

    Rect WorkArea() const override {
        RECT area{};
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
        return RectOf(area);
    }

    std::vector<std::string> Suggestions() const override {
        const HWND list = suggestionList();
        std::vector<std::string> shown;
        // A hidden list may still hold its last lines, so it is checked first and counts as no
        // suggestions. Of a visible one, lines cut off by its edge or scrolled away are left out.
        if (::IsWindowVisible(list)) {
            const std::vector<std::string> texts = ListTexts(list);
            for (const int line : WholeLines(list)) {
                shown.push_back(texts[static_cast<std::size_t>(line)]);
            }
        }
        return shown;
    }

    int SuggestionSelected() const override {
        const LRESULT selected = ::SendMessageA(suggestionList(), LB_GETCURSEL, 0, 0);
        return selected == LB_ERR ? -1 : static_cast<int>(selected);
    }

    std::vector<std::string> PickerLines() const override { return ListTexts(pickerList()); }

    int PickerSelected() const override {
        const LRESULT selected = ::SendMessageA(pickerList(), LB_GETCURSEL, 0, 0);
        return selected == LB_ERR ? -1 : static_cast<int>(selected);
    }

    std::vector<int> PickerWholeLines() const override { return WholeLines(pickerList()); }

    Rect ClientOf(Window window) const override {
        RECT client{};
        ::GetClientRect(HandleOf(window), &client);
        return RectOf(client);
    }

    Rect LegendPane() const override { return PlaceInParent(legendText()); }

    std::vector<Rect> TrainerLists() const override {
        std::vector<Rect> lists;
        for (const HWND list : Children(HandleOf(Window::kTrainer), "LISTBOX")) {
            lists.push_back(PlaceInParent(list));
        }
        // Children come in z-order, which says nothing about where they stand; sorting gives the
        // cases the lists from left to right.
        std::sort(lists.begin(), lists.end(),
                  [](const Rect& a, const Rect& b) { return a.left < b.left; });
        return lists;
    }

    std::string LegendText() const override {
        return WithoutCarriageReturns(Utf8(WindowTextW(legendText())));
    }

    std::string GraphHorse() const override { return main_->graphWindow().graph().horseName; }

    std::string Clipboard() const override {
        std::string text;
        // Reading needs no owner window. The data handle stays the clipboard's, so it is unlocked
        // but not freed. A clipboard that cannot be opened or holds no text gives an empty string.
        if (::OpenClipboard(nullptr)) {
            if (const HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
                if (const auto* wide = static_cast<const wchar_t*>(::GlobalLock(data))) {
                    text = Utf8(wide);
                    ::GlobalUnlock(data);
                }
            }
            ::CloseClipboard();
        }
        return WithoutCarriageReturns(text);
    }

    // Gathered since the shell was made, across restarts. The two lists need not match place by
    // place: a modal window closed for staying open too long adds an error without a title.
    std::vector<std::string> Errors() const override { return errors_; }
    std::vector<std::string> ErrorTitles() const override { return errorTitles_; }

    std::vector<std::string> ChartLines() const override {
        return ListLines(main_->chartWindow().list());
    }
    int ChartSelected() const override {
        // With nothing selected the list box answers LB_ERR, which is -1, and it is passed on as
        // it is. The records and field lists do the same.
        return static_cast<int>(::SendMessageW(main_->chartWindow().list(), LB_GETCURSEL, 0, 0));
    }
    int RecordsSelected() const override {
        return static_cast<int>(::SendMessageW(main_->recordsWindow().list(), LB_GETCURSEL, 0, 0));
    }
    std::vector<std::string> RecordsLines() const override {
        return ListLines(main_->recordsWindow().list());
    }
    std::vector<std::string> FieldLines() const override {
        return ListLines(main_->fieldWindow().list());
    }
    int FieldSelected() const override {
        return static_cast<int>(::SendMessageW(main_->fieldWindow().list(), LB_GETCURSEL, 0, 0));
    }
    std::string Title(Window window) const override {
        const HWND handle = HandleOf(window);
        std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(handle)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            ::GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
        return Utf8(text);
    }
    int ListColumns(Window window) const override {
        const HWND list =
            window == Window::kChart ? main_->chartWindow().list() : main_->recordsWindow().list();
        RECT client{};
        ::GetClientRect(list, &client);
        const auto font = reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0));
        const int width = viewer::CharacterSize(font).width;
        // Whole columns only: a client area 650 pixels wide with characters of 8 holds 81, and the
        // 2 pixels over are dropped. A width of 0 is kept out of the division.
        return width > 0 ? client.right / width : 0;
    }
    Size LegendCell() const override {
        return viewer::CharacterSize(
            reinterpret_cast<HFONT>(::SendMessageW(legendText(), WM_GETFONT, 0, 0)));
    }
    Size LegendCells() const override {
        // The edit control's formatting rectangle: its client less its margins.
        RECT area{};
        ::SendMessageW(legendText(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&area));
        // Rounded down to cells that fit completely: 403 pixels at 8 a character are 50 cells.
        const Size character = LegendCell();
        return {character.width > 0 ? (area.right - area.left) / character.width : 0,
                character.height > 0 ? (area.bottom - area.top) / character.height : 0};
    }
    std::pair<bool, bool> LegendScrollBars() const override {
        const auto shown = [this](LONG bar) {
            SCROLLBARINFO info{};
            info.cbSize = sizeof info;
            // The first state entry describes the bar as a whole, the later ones its arrows and
            // shaft. A control that cannot report on the bar counts as not showing it.
            return ::GetScrollBarInfo(legendText(), bar, &info) != FALSE &&
                   (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
        };
        return {shown(OBJID_HSCROLL), shown(OBJID_VSCROLL)};
    }
    // Under Wine a Linux program starts as a Windows one does, but its process cannot be waited
    // for: its output goes to a file beside it, named once it is whole, and the case waits for
    // that name.
    std::string ToolOutput(const std::vector<std::string>& before, const std::string& path,
                           const std::vector<std::string>& after) override {
        using ToUnix = char*(CDECL*)(LPCWSTR);
        // Wine adds this function to kernel32; on Windows itself the lookup gives null and the
        // method returns an empty string. The step through a plain function pointer keeps the
        // compiler from warning about the change of type.
        const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void (*)()>(
            ::GetProcAddress(::GetModuleHandleA("kernel32"), "wine_get_unix_file_name")));
        if (toUnix == nullptr || before.empty()) {
            return {};
        }
        // Names are widened character by character, which is right for ASCII paths. The converted
        // name is allocated on the process heap and has to be freed there once it has been copied.
        const auto unixName = [toUnix](const std::string& name) {
            const std::wstring wide(name.begin(), name.end());
            char* converted = toUnix(wide.c_str());
            std::string text = converted != nullptr ? converted : "";
            ::HeapFree(::GetProcessHeap(), 0, converted);
            return text;
        };
        const std::string output = home_ + "\\tool-output.txt";
        std::error_code error;
        // An output left from an earlier call would satisfy the wait below at once, before the new
        // tool had written anything.
        std::filesystem::remove(output, error);
        // Wraps an argument in quotes for a Windows command line and escapes quotes inside it: a"b
        // becomes "a\"b". This keeps the script, which has quotes and blanks of its own, one
        // argument.
        const auto quoted = [](const std::string& text) {
            std::string q = "\"";
            for (const char c : text) {
                q += c == '"' ? std::string("\\\"") : std::string(1, c);
            }
            return q + "\"";
        };
        // sh -c SCRIPT OUT PROGRAM ARGUMENTS... FILE
        std::string command =
            "/bin/sh -c " + quoted("out=$0; \"$@\" > \"$out.part\" && mv \"$out.part\" \"$out\"") +
            " " + quoted(unixName(output));
        for (const std::string& argument : before) {
            command += " " + quoted(argument);
        }
        command += " " + quoted(unixName(path));
        for (const std::string& argument : after) {
            command += " " + quoted(argument);
        }
        // CreateProcessW may write into its command line, so it gets a buffer of its own and not a
        // constant.
        std::wstring line(command.begin(), command.end());
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (!::CreateProcessW(L"/bin/sh", line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                              &startup, &started)) {
            return {};
        }
        ::CloseHandle(started.hThread);
        ::CloseHandle(started.hProcess);
        bool exists = false;
        // Waiting goes through WaitFor, so the viewer's messages keep running meanwhile. Ten
        // seconds without the file give an empty string, the same as a tool that could not be
        // started.
        if (!WaitFor([&] { return std::filesystem::exists(output, error); })) {
            return {};
        }
        std::string text = FileText(output, &exists);
        std::filesystem::remove(output, error);
        return text;
    }

    // The condition is tested after each pump and before the clock, so it is tested at least once
    // and a result that arrives right at the limit still counts. The short wait at the end returns
    // early when a message comes in.
    bool WaitFor(const std::function<bool()>& done) override {
        const auto until = Clock::now() + std::chrono::seconds(10);
        for (;;) {
            Pump();
            if (done()) {
                return true;
            }
            if (Clock::now() >= until) {
                return false;
            }
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }

    // GDI's window pixels are the screen's own: the windows are laid out at the screen's dpi.
    ShellScale Scale() const override {
        const viewer::ScreenInfo screen = main_->Screen();
        return {screen.dpi, screen.layoutDpi, 1.0};
    }

    Rect ChangeDpi(Window window, int dpi) override {
        const HWND target = HandleOf(window);
        // The window's present dpi is the base for the scaling, so it is read before the change is
        // sent. Windows not named here take the records window's dpi.
        const int before = window == Window::kMain     ? main_->dpi()
                           : window == Window::kLegend ? main_->legendWindow().dpi()
                           : window == Window::kGraph  ? main_->graphWindow().dpi()
                           : window == Window::kChart  ? main_->chartWindow().dpi()
                                                       : main_->recordsWindow().dpi();
        RECT frame{};
        RECT client{};
        ::GetWindowRect(target, &frame);
        ::GetClientRect(target, &client);
        // As the system suggests: the client area scaled, the frame around it again.
        const SIZE outer = win32::OuterSizeFor(
            ::MulDiv(client.right, dpi, before), ::MulDiv(client.bottom, dpi, before),
            static_cast<DWORD>(::GetWindowLongPtrW(target, GWL_STYLE)),
            static_cast<DWORD>(::GetWindowLongPtrW(target, GWL_EXSTYLE)));
        // The top left corner stays where it is. The message is sent, not posted, because it
        // carries a pointer to this local rectangle, which must still be there when the window
        // reads it.
        RECT suggested{frame.left, frame.top, frame.left + outer.cx, frame.top + outer.cy};
        ::SendMessageW(target, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        Pump();
        // This is the frame that was offered; the caller can compare it with Frame to see whether
        // the window took it.
        return RectOf(suggested);
    }

    // Read back from the pane's window as it is painted on the screen.
    FontShot PaneFont() const override { return ShotOf(main_->glass().cellFont()); }
    FontShot ListFont(Window window) const override {
        const HWND list =
            window == Window::kChart ? main_->chartWindow().list() : main_->recordsWindow().list();
        return ShotOf(reinterpret_cast<HFONT>(::SendMessageW(list, WM_GETFONT, 0, 0)));
    }
    Size Measure(const viewer::FontDesign& font) const override {
        return viewer::MeasureOf(font)(font.height);
    }

    PaneShot Pane() const override {
        // Painting still outstanding is forced in the next call, otherwise the copy could show the
        // pane as it was before the last step.
        const HWND glass = OnlyChild(main_->handle(), "TGlass");
        ::UpdateWindow(glass);
        RECT client{};
        ::GetClientRect(glass, &client);
        const int width = client.right;
        const int height = client.bottom;
        const BITMAPINFO format = PixelFormat(width, height);
        void* bits = nullptr;
        const HDC source = ::GetDC(glass);
        const HDC target = ::CreateCompatibleDC(source);
        // The section gives direct access to the pixels through `bits`. That memory belongs to the
        // bitmap, so it has to be read before the bitmap is deleted.
        const HBITMAP bitmap =
            ::CreateDIBSection(target, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        // GDI may hold drawing calls back in a batch, so the flush after the copy is needed before
        // the memory is read directly.
        const HGDIOBJ before = ::SelectObject(target, bitmap);
        ::BitBlt(target, 0, 0, width, height, source, 0, 0, SRCCOPY);
        ::GdiFlush();
        const viewer::Rgb text = viewer::MainDesign(viewer::kDesignDpi).paneColours.text;
        // A pixel of the section has blue in the lowest byte, the reverse of a COLORREF, so RGB()
        // would not match: red 0x12, green 0x34 and blue 0x56 have to give 0x123456.
        const std::uint32_t textPixel =
            (std::uint32_t{text.red} << 16) | (std::uint32_t{text.green} << 8) | text.blue;
        PaneShot shot{PlaceInParent(glass), main_->glass().Grid().cell, {}};
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        // If no bitmap could be made there are no pixels, and the shot comes back without rows.
        for (int y = 0; y < height && pixels != nullptr; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // The fourth byte means nothing in this format and is masked off. The match is
                // exact, so a pixel of a blended shade counts as background.
                row += (pixels[y * width + x] & 0xFFFFFF) == textPixel ? '#' : '.';
            }
            shot.pixels.push_back(row);
        }
        ::SelectObject(target, before);
        ::DeleteObject(bitmap);
        ::DeleteDC(target);
        ::ReleaseDC(glass, source);
        return shot;
    }

    // Paints the grid on a bitmap of its own, with no window involved, so any grid and cell size
    // can be checked whatever is on the screen. Each returned string is one row of pixels, not one
    // row of text.
    std::vector<std::string> PaintedGrid(const viewer::TextGrid& grid, Size cell) const override {
        const int width = cell.width * viewer::kGridColumns;
        const int height = cell.height * grid.RowCount();
        const BITMAPINFO format = PixelFormat(width, height);
        void* bits = nullptr;
        const HDC target = ::CreateCompatibleDC(nullptr);
        const HBITMAP bitmap =
            ::CreateDIBSection(target, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ before = ::SelectObject(target, bitmap);
        const COLORREF text = RGB(0, 255, 255);
        const viewer::Brush background(::CreateSolidBrush(RGB(0, 78, 152)));
        const viewer::Brush strokes(::CreateSolidBrush(text));
        // The bitmap is filled first so that pixels the painter does not touch have a known colour
        // that differs from the text's.
        const RECT all{0, 0, width, height};
        ::FillRect(target, &all, background.get());
        const viewer::Font font(viewer::CellFont(target, cell));
        // Every row is painted, from 0 up to the row count, with the grid's corner at the bitmap's
        // own.
        viewer::PaintGridRows(target, grid, 0, grid.RowCount(),
                              {font.get(), text, strokes.get(), cell, {0, 0}});
        ::GdiFlush();
        std::vector<std::string> rows;
        const auto* pixels = static_cast<const std::uint32_t*>(bits);
        for (int y = 0; y < height; ++y) {
            std::string row;
            for (int x = 0; x < width; ++x) {
                // The cyan asked for as RGB(0, 255, 255) lies in memory with blue lowest, as
                // 0x00FFFF.
                row += (pixels[y * width + x] & 0xFFFFFF) == 0x00FFFF ? '#' : '.';
            }
            rows.push_back(row);
        }
        ::SelectObject(target, before);
        ::DeleteObject(bitmap);
        ::DeleteDC(target);
        return rows;
    }

  private:
    struct SaveAnswer {
        std::optional<std::string> path;
        int type = 0;
    };

    void Start() {
        viewer::ViewerSetup setup;
        setup.profile = home_;
        setup.ownPath = ExecFolder(home_) + "Stalvo32.EXE";
        // The shortcut does nothing and the day is fixed, so a run leaves nothing behind on the
        // desktop and its results do not depend on the date.
        setup.createShortcut = [](const std::string&, const std::string&) {};
        setup.today = [] { return CalendarDate{2018, 8, 1}; };
        setup.documentsFolder = home_ + "\\Documents";
        // In the program's order (viewer/viewer_start_logic.h).
        main_.emplace(setup);
        // The other windows are made with the main window's handle, so the main window has to
        // exist first. The logic then gets pointers to all of them before anything is shown or any
        // input can reach it.
        picker_.emplace(main_->handle());
        trainer_ = viewer::MakeNoSuchTRAINER(main_->handle());
        jockey_ = viewer::MakeNoSuchJOCKEY(main_->handle());
        pixels_.emplace(main_->handle());
        main_->logic().SetSecondaryWindows(
            {&picker_->logic(), &trainer_->logic(), &jockey_->logic(), &pixels_->logic(),
             &main_->legendWindow(), &main_->graphWindow(), &main_->chartWindow(),
             &main_->recordsWindow(), &main_->fieldWindow()});
        main_->Show();
        ::SetForegroundWindow(main_->handle());
        Pump();
        // The system may refuse to bring a window to the front, and then no control gets the focus
        // by itself. Type and Press send to the focused control, so a case must begin with the
        // name box focused.
        if (::GetFocus() != nameBox()) {
            ::SetFocus(nameBox());
            Pump();
        }
    }

    void Stop() {
        // The reverse of Start: the windows made with the main window's handle go before it, since
        // destroying an owner would destroy its owned windows under the objects that hold them.
        // The pump at the end clears the messages this leaves, so that a new start does not meet
        // them.
        pixels_.reset();
        jockey_.reset();
        trainer_.reset();
        picker_.reset();
        main_.reset();
        Pump();
    }

    HWND FocusOr(HWND fallback) const {
        // Null when no window of this thread has the focus, for instance because another program
        // is in front; the fallback keeps the keys going to a sensible control.
        const HWND focus = ::GetFocus();
        return focus != nullptr ? focus : fallback;
    }

    // Posts one message and runs the thread's messages until none is left, as the program's
    // loop would: its window keys first.
    void Post(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
        ::PostMessageA(target, message, wParam, lParam);
        Pump();
    }

    void Pump() {
        MSG message{};
        // Counts empty looks in a row, each followed by a wait of up to 10 ms, and five end the
        // step. With a tick every 20 ms, counting timer messages as work would keep setting it
        // back, and each step would last until the limit.
        int idle = 0;
        // 50 ms with nothing to do: what the step brought about is done. Windows that never
        // stop sending themselves messages end the step after a while all the same.
        const auto until = Clock::now() + kPumpLimit;
        while (idle < 5 && Clock::now() < until) {
            if (!::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                ++idle;
                ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
                continue;
            }
            // The timers tick on by themselves: only other messages are work still going on.
            if (message.message != WM_TIMER) {
                idle = 0;
            }
            if (message.message == WM_QUIT) {
                continue;  // the main window's end when a start is taken down
            }
            // The window's keys come before translation and dispatch, as in the program. `main_`
            // is empty while Stop takes the viewer down, and messages still arrive then.
            if (main_ && main_->WindowKey(message)) {
                pendingChar_ = 0;  // a key taken there is never translated
                continue;
            }
            // The character is queued before the key is dispatched, so it stands ahead of whatever
            // the key's handler posts.
            Translate(message);
            ::DispatchMessageA(&message);
        }
    }

    // The character of a posted key, queued behind it as TranslateMessage would.
    void Translate(const MSG& message) {
        if (message.message == WM_KEYDOWN && pendingChar_ != 0) {
            ::PostMessageW(message.hwnd, WM_CHAR, pendingChar_, message.lParam);
            // Cleared at once, so one stroke gives one character even if another key-down follows
            // in the queue.
            pendingChar_ = 0;
        }
    }

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        // Serve sends messages and pumps, and the timer fires again inside those calls; the flag
        // makes such inner ticks return at once. While it is set no dialog is answered, so a
        // WhenModal function must not open one that waits for an answer.
        if (active != nullptr && !active->ticking_) {
            active->ticking_ = true;
            active->Serve();
            active->ticking_ = false;
        }
    }

    // Answers what is up: a modal window of the viewer, a dialog, a message box.
    void Serve() {
        // These windows run loops of their own. The first one that is up gets this tick to itself,
        // and the dialogs are looked at only when none of the three is showing.
        for (const Window window : {Window::kHorseIndex, Window::kTrainer, Window::kJockey}) {
            const HWND shown = HandleOf(window);
            if (shown == nullptr || !::IsWindowVisible(shown)) {
                continue;
            }
            if (onModal_) {
                // Taken out and cleared before the call, so that the function may itself call
                // WhenModal for the next window. The explicit null is needed because a moved-from
                // function is in no particular state.
                const auto inside = std::move(onModal_);
                onModal_ = nullptr;
                inside(window);
                Pump();
                // The function may already have closed the window; if not, it is closed here, so
                // the step blocked in its loop can return.
                if (::IsWindowVisible(shown)) {
                    ::PostMessageA(shown, WM_CLOSE, 0, 0);
                }
                modalSince_.reset();
            } else if (!modalSince_) {
                // No function was given, so the clock starts at the first tick that sees the
                // window. After 20 seconds it is recorded as an error and closed, and the run goes
                // on instead of hanging.
                modalSince_ = Clock::now();
            } else if (Clock::now() - *modalSince_ > kModalLimit) {
                errors_.push_back("a modal window stayed open");
                ::PostMessageA(shown, WM_CLOSE, 0, 0);
                modalSince_.reset();
            }
            return;
        }
        for (const HWND dialog : ThreadWindows("#32770")) {
            Answer(dialog);
        }
    }

    void Answer(HWND dialog) {
        // A dialog answered is left to close.
        if (std::find(answered_.begin(), answered_.end(), dialog) != answered_.end()) {
            return;
        }
        // Noted before anything is done to it: the commands that close it are posted and take
        // effect later, and the next tick would otherwise answer it twice. They are posted so that
        // Tick has finished first; a dialog that opens another one in response then finds the
        // timer free to answer that too.
        answered_.push_back(dialog);
        constexpr int kFileNameCombo = 0x47C;  // cmb13
        constexpr int kFileNameEdit = 0x480;   // edt1
        constexpr int kTypeCombo = 0x470;      // cmb1
        // A save dialog is known by its file name control, a combo box or an edit box depending on
        // its style. The test needs a waiting save answer; without one the dialog falls through to
        // the cases below.
        if (saveAnswer_ && (::GetDlgItem(dialog, kFileNameCombo) != nullptr ||
                            ::GetDlgItem(dialog, kFileNameEdit) != nullptr)) {
            const SaveAnswer answer = *saveAnswer_;
            // Cleared before use, so a second save dialog does not get the same answer.
            saveAnswer_.reset();
            if (!answer.path) {
                ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
                return;
            }
            // CB_SETCURSEL changes the row without telling the parent, so the dialog would keep
            // its old file type if the notices were not sent by hand.
            const HWND types = ::GetDlgItem(dialog, kTypeCombo);
            ::SendMessageA(types, CB_SETCURSEL, static_cast<WPARAM>(answer.type), 0);
            // As a choice in the list does: the selection changes, then it is confirmed.
            for (const WORD notice : {CBN_SELCHANGE, CBN_SELENDOK}) {
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kTypeCombo, notice),
                               reinterpret_cast<LPARAM>(types));
            }
            const HWND name = ::GetDlgItem(dialog, kFileNameCombo) != nullptr
                                  ? ::GetDlgItem(dialog, kFileNameCombo)
                                  : ::GetDlgItem(dialog, kFileNameEdit);
            ::SetWindowTextA(name, answer.path->c_str());
            ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
            return;
        }
        if (printAnswer_) {
            const bool print = *printAnswer_;
            // Printing to what the dialogs offer is the PDF file: in the print dialog (shown
            // where a printer is set up) "Print to file", then the save dialog that offers the
            // file, as accepting the Qt print dialog without choosing a printer writes it.
            constexpr int kPrinterCombo = 0x473;    // cmb4
            constexpr int kPrintToFileBox = 0x410;  // chx1
            const HWND toFile = ::GetDlgItem(dialog, kPrintToFileBox);
            // Both controls must be there for this to be taken as the print dialog. `printAnswer_`
            // is kept on this path: the dialog that follows has a handle of its own, comes through
            // Answer again, and is confirmed further down, where the answer is used up.
            if (print && ::GetDlgItem(dialog, kPrinterCombo) != nullptr && toFile != nullptr) {
                ::SendMessageA(toFile, BM_SETCHECK, BST_CHECKED, 0);
                ::SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kPrintToFileBox, BN_CLICKED),
                               reinterpret_cast<LPARAM>(toFile));
                ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
                return;
            }
            printAnswer_.reset();
            ::PostMessageA(dialog, WM_COMMAND, print ? IDOK : IDCANCEL, 0);
            return;
        }
        // Any other box is the error box: its text is recorded, its lines one line feed apart
        // (the blank line under the message left out), and it is closed.
        std::string text;
        // The icon of a message box is a static control too, but has no text and so adds nothing.
        // Several texts are joined with " / ".
        for (const HWND label : Children(dialog, "Static")) {
            const std::string part = Utf8(WindowTextW(label));
            if (!part.empty()) {
                text += (text.empty() ? "" : " / ") + part;
            }
        }
        std::string lines;
        for (const char c : text) {
            // Drops carriage returns and every line feed that follows another: "A\r\n\r\nB"
            // becomes "A\nB".
            if (c != '\r' && !(c == '\n' && !lines.empty() && lines.back() == '\n')) {
                lines += c;
            }
        }
        errors_.push_back(lines);
        // The title is read while the box still exists. Both commands are then posted because a
        // box may have either button; once the first has closed it, the second finds no window.
        errorTitles_.push_back(Utf8(WindowTextW(dialog)));
        ::PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        ::PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    }

    // Null means that the window does not exist at present, which Shows turns into "not shown".
    // The legend and the graph are searched for on the desktop by class, the others are asked of
    // their objects.
    HWND HandleOf(Window window) const {
        switch (window) {
            case Window::kMain:
                return main_ ? main_->handle() : nullptr;
            case Window::kHorseIndex:
                return picker_ ? picker_->handle() : nullptr;
            case Window::kLegend:
                return OwnedWindow("TLegend");
            case Window::kGraph:
                return OwnedWindow("TFigureGraph");
            case Window::kTrainer:
                return trainer_ ? trainer_->handle() : nullptr;
            case Window::kJockey:
                return jockey_ ? jockey_->handle() : nullptr;
            case Window::kChart:
                return main_ ? main_->chartWindow().handle() : nullptr;
            case Window::kRecords:
                return main_ ? main_->recordsWindow().handle() : nullptr;
            case Window::kField:
                return main_ ? main_->fieldWindow().handle() : nullptr;
        }
        return nullptr;
    }

    // The lines of a list box, UTF-8.
    static std::vector<std::string> ListLines(HWND list) {
        std::vector<std::string> lines;
        // An error comes back as -1 and the loop does not run, giving an empty list.
        const LRESULT count = ::SendMessageW(list, LB_GETCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            const LRESULT length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
            // The list box writes a terminator too, so the buffer needs one place more than the
            // length. A length of LB_ERR counts as 0.
            std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
            ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
            lines.push_back(Utf8(text));
        }
        return lines;
    }

    HWND OwnedWindow(const char* className) const {
        for (HWND window = ::FindWindowExA(nullptr, nullptr, className, nullptr); window != nullptr;
             window = ::FindWindowExA(nullptr, window, className, nullptr)) {
            // The search covers the top-level windows of every program on the desktop, so another
            // running viewer has windows of the same class; the owner tells which one belongs to
            // this shell.
            if (main_ && ::GetWindow(window, GW_OWNER) == main_->handle()) {
                return window;
            }
        }
        return nullptr;
    }

    // Looked up on each call and not kept, because Restart makes new controls and an old handle
    // would be dead. The viewer has to be running.
    HWND nameBox() const { return OnlyChild(main_->handle(), "Edit"); }
    HWND suggestionList() const { return OnlyChild(main_->handle(), "ListBox"); }
    HWND pickerList() const { return OnlyChild(picker_->handle(), "ListBox"); }
    HWND legendText() const { return OnlyChild(HandleOf(Window::kLegend), "Edit"); }

    static HWND OnlyChild(HWND parent, const char* className) {
        const std::vector<HWND> found = Children(parent, className);
        // None or several would mean that the layout is not what the cases expect; the class name
        // in the error says which control was looked for.
        if (found.size() != 1) {
            throw std::runtime_error(std::string("not one ") + className + " control");
        }
        return found.front();
    }

    // The lines of a list box its client area shows whole.
    static std::vector<int> WholeLines(HWND list) {
        RECT client{};
        ::GetClientRect(list, &client);
        std::vector<int> whole;
        const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            RECT line{};
            ::SendMessageA(list, LB_GETITEMRECT, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(&line));
            if (line.top >= client.top && line.bottom <= client.bottom && line.bottom > line.top) {
                whole.push_back(i);
            }
        }
        return whole;
    }

    // A list box's lines in UTF-8.
    static std::vector<std::string> WideListTexts(HWND list) {
        std::vector<std::string> texts;
        const int count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::wstring text(
                static_cast<std::size_t>(::SendMessageW(list, LB_GETTEXTLEN, i, 0)) + 1, L'\0');
            text.resize(static_cast<std::size_t>(
                ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            texts.push_back(Utf8(text));
        }
        return texts;
    }

    // Reads through the ANSI calls, so each text is in the system's code page, one string for each
    // line, hidden lines included; ListLines is the one that gives UTF-8.
    static std::vector<std::string> ListTexts(HWND list) {
        std::vector<std::string> texts;
        const int count = static_cast<int>(::SendMessageA(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            std::string text(
                static_cast<std::size_t>(::SendMessageA(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
            text.resize(static_cast<std::size_t>(
                ::SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
            texts.push_back(text);
        }
        return texts;
    }

    std::string home_;
    UINT_PTR timer_ = 0;
    bool ticking_ = false;
    // Set by Press and used up by Translate; 0 means that no character is waiting.
    wchar_t pendingChar_ = 0;
    std::function<void(Window)> onModal_;
    std::optional<Clock::time_point> modalSince_;
    std::optional<SaveAnswer> saveAnswer_;
    std::optional<bool> printAnswer_;
    std::vector<std::string> errors_;
    std::vector<std::string> errorTitles_;
    std::vector<HWND> answered_;
    mutable std::optional<viewer::TMainForm> main_;  // its accessors are not const
    std::optional<viewer::TNoSuchHORSE> picker_;
    std::unique_ptr<viewer::IndexWindow> trainer_;
    std::unique_ptr<viewer::IndexWindow> jockey_;
    std::optional<viewer::TPixelDump> pixels_;
};

// What the test printer's PostScript driver reads of its printer: a Letter page and nothing
// more.
constexpr char kTestPrinterDescription[] =
    "*PPD-Adobe: \"4.3\"\n"
    "*FormatVersion: \"4.3\"\n"
    "*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n"
    "*PCFileName: \"STALVO.PPD\"\n"
    "*Manufacturer: \"Stalvo\"\n"
    "*Product: \"(Stalvo test printer)\"\n"
    "*ModelName: \"Stalvo test printer\"\n"
    "*NickName: \"Stalvo test printer\"\n"
    "*PSVersion: \"(3010) 0\"\n"
    "*ColorDevice: False\n"
    "*DefaultPageSize: Letter\n"
    "*PageSize Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*DefaultPageRegion: Letter\n"
    "*PageRegion Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*DefaultImageableArea: Letter\n"
    "*ImageableArea Letter: \"18 18 594 774\"\n"
    "*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter: \"612 792\"\n";

// A default printer, as a user's system has: Wine's PostScript driver, printing to a file port.
// A fresh Wine prefix has no printer at all; a prefix that has this one keeps it.
void SetUpTestPrinter() {
    wchar_t folder[MAX_PATH] = L"";
    DWORD needed = 0;
    // The size is given in bytes, not characters, so sizeof is right for this wide buffer.
    if (!::GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(folder),
                                      sizeof folder, &needed)) {
        throw std::runtime_error("no printer driver folder");
    }
    // The printing structures take pointers to writable text, so the names are kept in strings of
    // their own, which have to live until the calls are done.
    std::wstring driverName = L"Wine PostScript Driver";
    std::wstring driverFile = L"wineps.drv";
    std::wstring description = L"stalvo-test.ppd";
    DRIVER_INFO_3W driver{};
    // Version 3 is the user-mode driver model, and the driver's files live in a subfolder named
    // after it, which is why the description goes into folder "3" below.
    driver.cVersion = 3;
    driver.pName = driverName.data();
    driver.pDriverPath = driverFile.data();
    driver.pDataFile = description.data();
    driver.pConfigFile = driverFile.data();
    if (!::AddPrinterDriverW(nullptr, 3, reinterpret_cast<BYTE*>(&driver))) {
        throw std::runtime_error("the PostScript driver cannot be added");
    }
    const std::filesystem::path versionFolder = std::filesystem::path(folder) / L"3";
    std::filesystem::create_directories(versionFolder);
    // The stream is a temporary and is closed at the end of this statement, so the file is
    // complete before the printer that depends on it is added.
    std::ofstream(versionFolder / description, std::ios::binary) << kTestPrinterDescription;
    std::wstring printerName = L"Stalvo test printer";
    std::wstring port = L"FILE:";
    std::wstring processor = L"WinPrint";
    std::wstring dataType = L"RAW";
    PRINTER_INFO_2W printer{};
    printer.pPrinterName = printerName.data();
    printer.pPortName = port.data();
    printer.pDriverName = driverName.data();
    printer.pPrintProcessor = processor.data();
    printer.pDatatype = dataType.data();
    printer.Attributes = PRINTER_ATTRIBUTE_LOCAL;
    const HANDLE added = ::AddPrinterW(nullptr, 2, reinterpret_cast<BYTE*>(&printer));
    // A printer left by an earlier run is accepted, any other failure stops the setup. The error
    // has to be read straight after the failed call, before another one can replace it.
    if (added != nullptr) {
        ::ClosePrinter(added);
    } else if (::GetLastError() != ERROR_PRINTER_ALREADY_EXISTS) {
        throw std::runtime_error("the test printer cannot be added");
    }
    if (!::SetDefaultPrinterW(printerName.c_str())) {
        throw std::runtime_error("the test printer cannot be made the default");
    }
    // The print dialog offers it only if its driver can make a device context for it.
    PRINTDLGW probe{};
    probe.lStructSize = sizeof probe;
    // With these flags no dialog appears: the call fills in the default printer and makes a device
    // context for it. The context and both memory blocks then belong to the caller and are
    // released below.
    probe.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    if (!::PrintDlgW(&probe) || probe.hDC == nullptr) {
        throw std::runtime_error("the test printer gives no device context");
    }
    ::DeleteDC(probe.hDC);
    ::GlobalFree(probe.hDevMode);
    ::GlobalFree(probe.hDevNames);
}

}  // namespace
}  // namespace stalvo::shells

int main(int argc, char** argv) {
    ::InitCommonControls();
    stalvo::viewer::StartDpi();
    // A copy of the argument list, so that --printer can be taken out before the general parser
    // sees it, with argv left alone.
    std::vector<char*> arguments(argv, argv + argc);
    const auto printer = std::find_if(arguments.begin(), arguments.end(), [](const char* a) {
        return std::string_view(a) == "--printer";
    });
    if (printer != arguments.end()) {
        arguments.erase(printer);
        // Done once before the first case, so every shell finds the default printer in place. A
        // failure here throws and no case is run.
        stalvo::shells::SetUpTestPrinter();
    }
    // The runner gets a function that makes shells, not a shell, so a case can have a fresh viewer
    // and profile of its own. Its result is the exit code of the program.
    return stalvo::shells::RunShellCases(
        stalvo::shells::ShellKind::kWin32,
        [](const stalvo::shells::ShellCase& c) {
            return std::make_unique<stalvo::shells::Win32Shell>(c);
        },
        stalvo::shells::ParseRunnerArguments(static_cast<int>(arguments.size()), arguments.data()));
}

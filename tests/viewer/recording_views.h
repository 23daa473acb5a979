// Views of the viewer's windows that record what the logic asks of them, for tests without a
// display. A modal showing runs the test's `whenShown` step, which acts as the user would.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/io_error.h"
#include "viewer/figure_graph.h"
#include "viewer/horse_index_logic.h"
#include "viewer/main_form_logic.h"
#include "viewer/secondary_windows_logic.h"

namespace stalvo::viewer::testing {

// Stores what the logic passes to its windows in public fields, which a test reads afterwards or
// fills beforehand to choose the answers. Most setters keep just the last value, while the error
// list and the counters grow with each call. RecordingWindow holds what the windows share,
// RecordingToolWindow adds opening at a frame, and the classes below them add the calls of one
// window each. Control also runs the other way: the main view and the horse list feed keys to the
// logic, which may call back into the same view before its handler returns.
inline constexpr ScreenInfo kTestScreen{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {1920, 1080}, 96};

template <class View>
class RecordingWindow : public View {
  public:
    Point Position() const override { return position; }
    Size OuterSize() const override { return size; }
    void MoveTo(Point where) override { position = where; }
    ScreenInfo Screen() const override { return kTestScreen; }

    Point position{10, 20};
    Size size{100, 50};
};

// A window shown only modally: its showing runs `whenShown`, as the user would act.
template <class View>
class RecordingModalWindow : public RecordingWindow<View> {
  public:
    void ShowModal() override {
        ++showings;
        open = true;
        if (whenShown) {
            whenShown();
        }
        open = false;
    }
    void Close() override { open = false; }

    int showings = 0;
    bool open = false;
    // Stays set after a showing, so it runs again at each later one unless the test replaces it.
    std::function<void()> whenShown;
};

class RecordingMainView final : public RecordingWindow<MainView> {
  public:
    void SetTitle(const std::string& text) override { title = text; }
    std::string NameText() const override { return name; }
    void SetNameText(const std::string& text) override {
        name = text;
        selected = false;
    }
    void SelectNameText() override { selected = true; }
    void SetNameBackground(Rgb colour) override { background = colour; }
    void ShowNameCaret(Size s) override { caret = s; }
    // The focus moves as a toolkit moves it: the box's handlers run at once.
    void FocusNameBox() override {
        if (focus != kNameBox) {
            focus = kNameBox;
            if (logic != nullptr) {
                logic->OnNameBoxFocused(FocusCause::kWithinWindow);
            }
        }
    }
    void FocusPane() override {
        if (focus == kNameBox) {
            focus = kPane;
            caret = {};
            if (logic != nullptr) {
                logic->OnNameBoxFocusLost(FocusCause::kWithinWindow);
            }
        }
    }
    void ShowPane(const TextGrid& g) override { grid = g; }
    void ShowError(const ErrorMessage& message) override { errors.push_back(message); }
    void ShowSuggestions(const std::vector<std::string>& names, int chosen) override {
        suggestions = names;
        suggestion = chosen;
    }
    void CopyToClipboard(const std::string& utf8) override { clipboard = utf8; }
    std::optional<SaveChoice> AskSavePath(const SaveRequest& request) override {
        saveRequest = request;
        return save;
    }
    PrintAnswer PrintReport(std::string_view report, const PrintRequest& request) override {
        printRequest = request;
        if (printFails) {
            throw IoError(io_code::kAccessDenied);
        }
        printed = std::string(report);
        return PrintEnd::kPrinted;
    }

    // Types `text` into the box as a user does, key by key: a character the logic lets pass
    // goes into the box, and the box reports the edit.
    void Type(const std::string& text) {
        for (const char c : text) {
            const Key key = c == '\r'              ? Key::kEnter
                            : c == '\x1b'          ? Key::kEscape
                            : c >= 'A' && c <= 'Z' ? LetterKey(c)
                            : c >= 'a' && c <= 'z' ? LetterKey(static_cast<char>(c - 'a' + 'A'))
                                                   : Key::kOther;
            if (logic->OnKeyDown(ViewerWindow::kNameBox, {key}) != KeyAnswer::kPass) {
                continue;
            }
            if (logic->OnNameChar(c) == KeyAnswer::kPass) {
                name = logic->OnNameChanged((selected ? "" : name) + c);
                selected = false;
                logic->OnNameEdited(name);
            }
        }
    }
    // A key down in the name box; Enter and the like.
    KeyAnswer Press(Key key, bool control = false) {
        return logic->OnKeyDown(ViewerWindow::kNameBox, {key, control});
    }

    static constexpr int kNone = 0;
    static constexpr int kNameBox = 1;
    static constexpr int kPane = 2;

    // Not owned. The focus calls do without it, but Type and Press need it set first.
    MainFormLogic* logic = nullptr;
    std::string title;
    std::string name;
    bool selected = false;
    Rgb background;
    Size caret;
    int focus = kNone;
    TextGrid grid;
    std::vector<ErrorMessage> errors;
    std::vector<std::string> suggestions;
    int suggestion = -1;
    std::string clipboard;
    std::optional<SaveChoice> save;
    std::optional<SaveRequest> saveRequest;
    std::optional<std::string> printed;
    std::optional<PrintRequest> printRequest;
    bool printFails = false;
};

// A window beside the main window: open or not, where it was opened.
template <class View>
class RecordingToolWindow : public RecordingWindow<View> {
  public:
    bool IsOpen() const override { return opened; }
    // `opens` also counts a call for a window that is already open. `this->` is needed because the
    // base class depends on the template parameter.
    void Open(Rect frame) override {
        opened = true;
        ++opens;
        this->position = {frame.left, frame.top};
        this->size = {frame.width, frame.height};
    }
    bool opened = false;
    int opens = 0;
};

class RecordingLegendView final : public RecordingToolWindow<LegendView> {
  public:
    void SetText(const std::string& utf8) override { text = utf8; }
    std::string text;
};

class RecordingGraphView final : public RecordingToolWindow<GraphView> {
  public:
    void SetGraph(const FigureGraph& g) override {
        graph = g;
        // Lets a test tell a redraw with an equal graph from no redraw at all.
        ++drawn;
    }
    std::optional<FigureGraph> graph;
    int drawn = 0;
};

// The chart or records window: its lines and the marked one.
class RecordingLinesView final : public RecordingToolWindow<LinesView> {
  public:
    void SetLines(const std::vector<std::string>& shown, int line) override {
        lines = shown;
        selected = line;
    }
    void Close() override { opened = false; }
    std::vector<std::string> lines;
    int selected = -2;  // never set
};

// The field window: its caption, its table's lines and the marked one.
class RecordingFieldView final : public RecordingToolWindow<FieldView> {
  public:
    void SetTitle(const std::string& caption) override { title = caption; }
    void SetBoxText(const std::string& text) override { box = text; }
    void ShowSuggestions(const std::vector<std::string>&, int) override {}
    void SetLines(const std::vector<std::string>& shown, int line) override {
        lines = shown;
        selected = line;
    }
    void FocusBox() override {}
    void FocusTable() override {}
    std::string ClipboardText() const override { return clipboard; }
    std::optional<std::string> AskOpenPath(const SaveRequest&) override { return std::nullopt; }
    void Close() override { opened = false; }
    std::string title;
    std::string box;
    std::string clipboard;
    std::vector<std::string> lines;
    int selected = -2;  // never set
};

// A list whose selection only the logic (or a test, as a press would) moves.
class RecordingHorseIndexView final : public RecordingModalWindow<HorseIndexView> {
  public:
    void SetLine(int line, const std::string& text) override {
        // `at` throws for a line outside the list, so a wrong line number fails the test and does
        // not write past the end.
        lines.at(static_cast<std::size_t>(line)) = text;
        ++linesSet;
    }
    int SelectedLine() const override { return selected; }
    void SelectLine(int line) override { selected = line; }
    void FocusList() override { listFocused = true; }

    // A key and the character it types, as a keyboard sends them.
    void Press(HorseIndexLogic& logic, KeyStroke stroke, char typed = 0) {
        if (logic.HorseListKeyDown(stroke) == KeyAnswer::kPass && typed != 0) {
            logic.HorseListKeyPress(typed);
        }
    }

    std::vector<std::string> lines = std::vector<std::string>(kPickerLines);
    int selected = -1;
    int linesSet = 0;
    bool listFocused = false;
};

class RecordingPixelsView final : public RecordingModalWindow<PixelsView> {
  public:
    void SetTexts(const std::string& pixelsText, const std::string& dpiText) override {
        pixels = pixelsText;
        dpi = dpiText;
    }
    std::string pixels;
    std::string dpi;
};

class RecordingSplashView final : public RecordingWindow<SplashView> {
  public:
    void ShowNow(const std::string& text) override {
        title = text;
        shown = true;
    }
    std::string title;
    bool shown = false;
};

}  // namespace stalvo::viewer::testing

// Views of the viewer's windows that record what the logic asks of them, for tests without a
// display. A modal showing runs the test's `whenShown` step, which acts as the user would.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "viewer/horse_index_logic.h"
#include "viewer/main_form_logic.h"
#include "viewer/secondary_windows_logic.h"

namespace stalvo::viewer::testing {

// Stands in for the viewer's windows without a toolkit: calls from the logic are kept in public
// fields that a test reads afterwards. A shared template supplies position, size, screen and modal
// showing, and each view adds its own texts or lists. The main view and the picker also work the
// other way, passing simulated typing, focus changes and list keys to the logic's handlers.
inline constexpr ScreenInfo kTestScreen{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, {1920, 1080}, 96};

template <class View>
class RecordingWindow : public View {
  public:
    Point Position() const override { return position; }
    Size OuterSize() const override { return size; }
    void MoveTo(Point where) override { position = where; }
    ScreenInfo Screen() const override { return kTestScreen; }
    // Returns as soon as whenShown has run, with no event loop; without a step it returns at once.
    // The window counts as open only during the step, and Close called within it clears the flag
    // but does not cut the step short.
    void ShowModal() override {
        ++showings;
        open = true;
        if (whenShown) {
            whenShown();
        }
        open = false;
    }
    void Close() override { open = false; }

    Point position{10, 20};
    Size size{100, 50};
    int showings = 0;
    bool open = false;
    std::function<void()> whenShown;
};

class RecordingMainView final : public RecordingWindow<MainView> {
  public:
    void SetTitle(const std::string& text) override { title = text; }
    std::string NameText() const override { return name; }
    void SetNameText(const std::string& text) override {
        name = text;
        // New text drops the selection, so logic that wants the name selected has to call
        // SelectNameText after setting it.
        selected = false;
    }
    void SelectNameText() override { selected = true; }
    void SetNameBackground(Rgb colour) override { background = colour; }
    void ShowNameCaret(Size s) override { caret = s; }
    // The focus moves as a toolkit moves it: the box's handlers run at once.
    void FocusNameBox() override {
        if (focus != kNameBox) {
            // Set before the handler runs, so a handler that asks for the focus again finds it
            // here and does not recurse.
            focus = kNameBox;
            if (logic != nullptr) {
                logic->NameEditFocusIn(FocusCause::kWithinWindow);
            }
        }
    }
    void FocusPane() override {
        // Does nothing unless the box has the focus: from kNone the focus stays at kNone and no
        // handler is called.
        if (focus == kNameBox) {
            focus = kPane;
            caret = {};
            if (logic != nullptr) {
                logic->NameEditFocusOut(FocusCause::kWithinWindow);
            }
        }
    }
    void ShowPane(const TextGrid& g) override { grid = g; }
    void ShowError(const ErrorMessage& message) override { errors.push_back(message); }

    // Types `text` into the box as a user does, key by key.
    void Type(const std::string& text) {
        // Unlike the focus methods, this needs logic to be set.
        for (const char c : text) {
            logic->NameEditKeyDown();
            // A key the logic turns down leaves both the text and the selection as they were.
            if (logic->NameEditKeyPress(c)) {
                // The first accepted key replaces a selected name and later ones append. What the
                // box then holds is the logic's answer, not the raw text: typing "ab" over a
                // selected name offers "a", then that answer plus "b".
                name = logic->NameEditChange((selected ? "" : name) + c);
                selected = false;
            }
        }
    }

    static constexpr int kNone = 0;
    static constexpr int kNameBox = 1;
    static constexpr int kPane = 2;

    MainFormLogic* logic = nullptr;
    std::string title;
    std::string name;
    bool selected = false;
    Rgb background;
    Size caret;
    int focus = kNone;
    TextGrid grid;
    std::vector<ErrorMessage> errors;
};

// A list that moves its selection as a standard list does after the logic's key handler.
class RecordingPickerView final : public RecordingWindow<PickerView> {
  public:
    void SetLine(int line, const std::string& text) override {
        // A line outside the list, negative ones included, throws here and so fails the test.
        lines.at(static_cast<std::size_t>(line)) = text;
        ++linesSet;
    }
    int SelectedLine() const override { return selected; }
    void SelectLine(int line) override { selected = line; }
    void FocusList() override { listFocused = true; }

    void Press(HorseIndexLogic& logic, ListKey key) {
        logic.HorseListKeyDown(key);
        if (key == ListKey::kUp && selected > 0) {
            --selected;
        } else if (key == ListKey::kDown && selected < kPickerLines - 1) {
            ++selected;
        }
    }

    std::vector<std::string> lines = std::vector<std::string>(kPickerLines);
    int selected = -1;
    int linesSet = 0;
    bool listFocused = false;
};

class RecordingPixelsView final : public RecordingWindow<PixelsView> {
  public:
    void SetPixelsText(const std::string& text) override { pixels = text; }
    void SetDpiText(const std::string& text) override { dpi = text; }
    std::string pixels;
    std::string dpi;
};

class RecordingSplashView final : public RecordingWindow<SplashView> {
  public:
    void SetTitle(const std::string& text) override { title = text; }
    void ShowNow() override { shown = true; }
    void Hide() override { shown = false; }
    std::string title;
    // Kept apart from open, because ShowNow does not go through ShowModal.
    bool shown = false;
};

}  // namespace stalvo::viewer::testing

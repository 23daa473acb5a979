// The chart window (F3) and, through the same list of lines, the records window (F4): the
// logic's lines (code page 437) in a fixed-pitch font beside the main window, one of them
// marked. Every key goes to the logic (MainFormFeatures::ChartKey / RecordsKey); the window
// keeps no rule of its own.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "viewer/chart_window_logic.h"

class QKeyEvent;

namespace stalvo::viewer {

// The window key of a key press in the chart or records window; nullopt for any other key.
std::optional<WindowKey> ChartWindowKeyOf(const QKeyEvent& event);

class LinesWindow : public QDialog {
  public:
    using KeyHandler = std::function<void(WindowKey)>;
    LinesWindow(QWidget* owner, const QString& name, const QString& title, int lines);

    void SetKeyHandler(KeyHandler handler) { onKey_ = std::move(handler); }
    void SetClosedHandler(std::function<void()> handler) { onClosed_ = std::move(handler); }
    // Shows `lines` (code page 437) with line `selected` marked (-1: none); brings the window
    // up when it was hidden, and to the front with the keyboard with `activate`.
    void ShowLines(const std::vector<std::string>& lines, int selected, bool activate);
    QListWidget* list() const { return list_; }
    // The lines as shown, UTF-8.
    std::vector<std::string> ShownLines() const;
    int SelectedLine() const;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

  private:
    QListWidget* list_;
    KeyHandler onKey_;
    std::function<void()> onClosed_;
};

class ChartWindow final : public LinesWindow {
  public:
    explicit ChartWindow(QWidget* owner);
};

}  // namespace stalvo::viewer

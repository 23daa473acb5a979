// The chart window (F3) and the records window (F4): the logic's lines (code page 437) in a
// fixed-pitch font beside the main window, one of them marked, each built from its design
// (design.h). Every key in them goes to the key table first (the main window's event filter),
// which takes them all; the window keeps no rule of its own.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

#include "viewer/design.h"
#include "viewer/qt/window.h"

namespace stalvo::viewer {

// What the lines windows and the field's table do alike with their list: the lines as shown
// (UTF-8), the marked one (-1: none), and marking line `selected` (none when out of range): it
// alone can be selected, and it is scrolled into view.
std::vector<std::string> ListLines(const QListWidget& list);
int ListSelectedLine(const QListWidget& list);
void MarkListLine(QListWidget& list, int selected);

class LinesWindow final : public QtWindow<QDialog, LinesView> {
  public:
    LinesWindow(QWidget* owner, const LinesWindowDesign& design);

    QListWidget* list() const { return list_; }
    // The lines as shown, UTF-8, and the marked one (-1: none).
    std::vector<std::string> ShownLines() const;
    int SelectedLine() const;

    // LinesView
    bool IsOpen() const override { return isVisible(); }
    void Open(Rect frame) override;
    void SetLines(const std::vector<std::string>& lines, int selected) override;
    void Close() override { hide(); }

    // A mouse button went down over line `line` of the list (-1: below the last); the list's
    // own selection by the mouse never runs.
    std::function<void(int line)> onLinePress;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    LinesWindowDesign design_;
    QListWidget* list_;
};

}  // namespace stalvo::viewer

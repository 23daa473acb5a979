// The suggestions under the name box: a list that never takes the keyboard (the name box keeps
// it, so typing goes on), showing the names the window logic gives it.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "viewer/design.h"
#include "viewer/pointer.h"

namespace stalvo::viewer {

class SuggestionList final : public QListWidget {
    Q_OBJECT
  public:
    // Shown under `box`, as wide as it.
    SuggestionList(QWidget* box, QWidget* parent, const SuggestionListDesign& design);

    // No names: hidden.
    void ShowNames(const std::vector<std::string>& names, int selected);

  signals:
    void picked(int row);  // a click on the row (pointer.h)

  protected:
    // The list's own selection by the mouse never runs: the logic chooses the rows.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    QWidget* box_;
    int RowAt(const QMouseEvent& event) const;

    SuggestionListDesign design_;
    ClickRule click_;
};

}  // namespace stalvo::viewer

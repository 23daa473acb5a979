// The suggestions under the name box: a list that never takes the keyboard (the name box keeps
// it, so typing goes on), showing the names the window logic gives it.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

#include "viewer/design.h"

namespace stalvo::viewer {

class SuggestionList final : public QListWidget {
    Q_OBJECT
  public:
    // Shown under `box`, as wide as it.
    SuggestionList(QWidget* box, QWidget* parent, const SuggestionListDesign& design);

    // No names: hidden.
    void ShowNames(const std::vector<std::string>& names, int selected);

  signals:
    void picked(int row);

  private:
    QWidget* box_;
    SuggestionListDesign design_;
};

}  // namespace stalvo::viewer

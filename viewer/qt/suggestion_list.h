// The suggestions under the name box: a list that never takes the keyboard (the name box keeps
// it, so typing goes on), showing what MainFormFeatures gives it.
#pragma once

#include <QListWidget>
#include <string>
#include <vector>

namespace stalvo::viewer {

class SuggestionList final : public QListWidget {
    Q_OBJECT
  public:
    // Shown under `box`, as wide as it.
    SuggestionList(QWidget* box, QWidget* parent);

    void ShowNames(const std::vector<std::string>& names, int selected);

  signals:
    void picked(int row);

  private:
    QWidget* box_;
};

}  // namespace stalvo::viewer

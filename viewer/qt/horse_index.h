// The Qt shell of the horse picker `NoSuchHORSE` (viewer/horse_index_logic.h): a window with
// its one list of 15 lines. Keys and mouse presses on the list go to the logic first, then to
// the list's standard handling.
#pragma once

#include <QDialog>
#include <QListWidget>

#include "viewer/horse_index_logic.h"
#include "viewer/qt/window.h"

namespace stalvo::viewer {

class HorseList final : public QListWidget {
  public:
    HorseList(HorseIndexLogic& logic, QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    HorseIndexLogic& logic_;
};

class TNoSuchHORSE final : public QtModalWindow<HorseIndexView> {
  public:
    explicit TNoSuchHORSE(QWidget* owner = nullptr);

    HorseIndexLogic& logic() { return logic_; }
    HorseList* list() const { return list_; }

    // HorseIndexView
    void SetLine(int line, const std::string& text) override;
    int SelectedLine() const override { return list_->currentRow(); }
    void SelectLine(int line) override { list_->setCurrentRow(line); }
    void FocusList() override { list_->setFocus(Qt::OtherFocusReason); }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    HorseIndexLogic logic_;
    HorseList* list_;
};

}  // namespace stalvo::viewer

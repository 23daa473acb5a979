// The horse picker `NoSuchHORSE`: 15 lines of the 31 names around the place where a name that
// was not found would sort. The arrows slide through the names at the top and bottom lines;
// Enter, any mouse press on the list or the close button ends the pick.
#pragma once

#include <QListWidget>
#include <string>

#include "viewer/qt/secondary_windows.h"
#include "viewer/run/picker.h"

namespace stalvo::viewer {

inline constexpr int kHorseLineHeight = 37;

class HorseList final : public QListWidget {
    Q_OBJECT
  public:
    explicit HorseList(QWidget* parent);

    // The names the slide reads; the list shows data->LineText(j) on line j.
    void setNeighbours(NeighbourData* data) { data_ = data; }
    // Puts the names of positions PickerOffset − 7 … PickerOffset + 7 on the lines.
    void LoadLines();
    // The 15 lines before the first filling.
    void LoadInitialLines();

  signals:
    void closeRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void SetLine(int line, const QString& text);

    NeighbourData* data_ = nullptr;
};

class TNoSuchHORSE final : public ModalWindow, public Picker {
    Q_OBJECT
  public:
    explicit TNoSuchHORSE(QWidget* parent = nullptr);

    // `ListNeighbours`' showing step: loads the lines from `data`, selects the middle line,
    // shows the window modally and gives back the selected line's name.
    std::string Pick(NeighbourData& data) override;

    // Shows the window modally with whatever its lines hold; nothing is read back.
    void ShowUnfilled(NeighbourData& data);

    HorseList* list() const { return list_; }

  protected:
    void PlaceForShow() override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    HorseList* list_;
    bool shownBefore_ = false;
    QPoint lastPosition_;
};

}  // namespace stalvo::viewer

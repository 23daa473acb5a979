// The trainer index, jockey index and pixels/dpi windows, and the splash window.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

namespace stalvo::viewer {

// A modal window created once, hidden until shown and hidden again when closed.
class ModalWindow : public QDialog {
    Q_OBJECT
  public:
    ModalWindow(const QString& caption, QWidget* parent);

    // Shows the window modally and returns when it closes.
    void ShowModal();

  protected:
    // Where the window goes when shown; the default keeps it where it is.
    virtual void PlaceForShow() {}
    void CentreOnScreen();
};

class TNoSuchTRAINER final : public ModalWindow {
    Q_OBJECT
  public:
    explicit TNoSuchTRAINER(QWidget* parent = nullptr);

  protected:
    void PlaceForShow() override { CentreOnScreen(); }
};

class TNoSuchJOCKEY final : public ModalWindow {
    Q_OBJECT
  public:
    explicit TNoSuchJOCKEY(QWidget* parent = nullptr);
};

class TPixelDump final : public ModalWindow {
    Q_OBJECT
  public:
    explicit TPixelDump(QWidget* parent = nullptr);

    // `GLASSDblClick`: the primary screen's size now and the dots per inch of the start.
    void Fill();

  protected:
    void PlaceForShow() override { CentreOnScreen(); }

  private:
    QLabel* pixels_;
    QLabel* dpi_;
    int startDpi_;
};

class TSplash final : public QWidget {
    Q_OBJECT
  public:
    TSplash();
    // Shows the splash centred and has it paint at once.
    void ShowNow();
};

}  // namespace stalvo::viewer

// A label that reports a click, as the main window's CHART, TRAINER and JOCKEY labels do.
#pragma once

#include <QLabel>

namespace stalvo::viewer {

class ClickLabel final : public QLabel {
    Q_OBJECT
  public:
    ClickLabel(const QString& caption, QWidget* parent);

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace stalvo::viewer

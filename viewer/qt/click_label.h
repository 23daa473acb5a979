// A label that reports a click, as the main window's CHART, TRAINER and JOCKEY labels do.
#pragma once

#include <QLabel>

#include "viewer/design.h"
#include "viewer/pointer.h"

namespace stalvo::viewer {

class ClickLabel final : public QLabel {
    Q_OBJECT
  public:
    ClickLabel(const QString& caption, QWidget* parent, const FontDesign& font, Colours colours);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    ClickRule click_;
};

}  // namespace stalvo::viewer

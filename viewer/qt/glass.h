// The main window's text pane: read-only, no scroll bars, the report in a fixed-pitch font
// sized so that the 80 × 25 ruler shows whole.
#pragma once

#include <QPlainTextEdit>
#include <string_view>

namespace stalvo::viewer {

inline constexpr int kGlassColumns = 80;
inline constexpr int kGlassLines = 25;

// The ruler the pane shows until a report exists: "+-------" ten times, then 24 lines of the
// group "-", "-", "-", "+".
QString RulerText();

class Glass final : public QPlainTextEdit {
    Q_OBJECT
  public:
    explicit Glass(QWidget* parent = nullptr);

    // Replaces all lines by the report bytes, decoded for display.
    void ShowReport(std::string_view bytes);
    // Sizes the font to the pane; called once the pane has its size.
    void FitFont();

  signals:
    void clicked();        // `GLASSClick`
    void doubleClicked();  // `GLASSDblClick`

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace stalvo::viewer

/*
 * Hands LinesWindow the fixed arguments for the records window and adds no behaviour here.
 */
#include "viewer/qt/records_window.h"

namespace stalvo::viewer {

RecordsWindow::RecordsWindow(QWidget* owner)
    : LinesWindow(owner, QStringLiteral("Records"),
                  QStringLiteral("Stalvo32: trainer and jockey records"), 20) {}

}  // namespace stalvo::viewer

/*
 * Sets up the no-display exit before the viewer, whose result becomes the exit code.
 */
#include "common/program_texts.h"
#include "common/qt/no_display.h"
#include "viewer/qt/viewer_start.h"

int main(int argc, char** argv) {
    stalvo::qt::EndQuietlyWithoutDisplay(stalvo::kViewerName);
    return stalvo::viewer::RunViewer(argc, argv);
}

#include "viewer/qt/viewer_start.h"

int main(int argc, char** argv) {
    return stalvo::viewer::RunViewer(argc, argv);
}

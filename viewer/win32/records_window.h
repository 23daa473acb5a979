// The records window (F4): the trainers' and jockeys' lines of the shown horse, drawn as the
// chart window draws its lines.
#pragma once

#include "viewer/win32/chart_window.h"

namespace stalvo::viewer {

class RecordsWindow final : public LinesWindow {
  public:
    explicit RecordsWindow(HWND owner);
};

}  // namespace stalvo::viewer

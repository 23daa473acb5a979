// Which Qt key events are the viewer's feature keys (viewer/main_form_features.h).
#pragma once

#include <QKeyEvent>
#include <optional>

#include "viewer/main_form_features.h"

namespace stalvo::viewer {

// Enter, Escape, Up and Down in the name box.
std::optional<ViewerKey> NameBoxKeyOf(const QKeyEvent& event);
// F1, F2, Ctrl+C, Ctrl+S and Ctrl+P: keys of the whole main window.
std::optional<ViewerKey> WindowKeyOf(const QKeyEvent& event);
// The key sequence of a window key, for its shortcut.
QKeySequence SequenceOf(ViewerKey key);

}  // namespace stalvo::viewer

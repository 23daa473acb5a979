/*
 * Maps Qt key events to ViewerKey values in two separate sets: keys for the name box and keys for
 * the whole window. One table serves both the window's events and its shortcuts, so the two cannot
 * drift apart.
 */
#include "viewer/qt/feature_keys.h"

#include <array>
#include <utility>

namespace stalvo::viewer {
namespace {

constexpr std::array<std::pair<ViewerKey, int>, 7> kWindowKeys = {{
    {ViewerKey::kLegend, Qt::Key_F1},
    {ViewerKey::kGraph, Qt::Key_F2},
    {ViewerKey::kChart, Qt::Key_F3},
    {ViewerKey::kRecords, Qt::Key_F4},
    {ViewerKey::kCopy, Qt::CTRL | Qt::Key_C},
    {ViewerKey::kSave, Qt::CTRL | Qt::Key_S},
    {ViewerKey::kPrint, Qt::CTRL | Qt::Key_P},
}};

}  // namespace

std::optional<ViewerKey> NameBoxKeyOf(const QKeyEvent& event) {
    // Keypad Enter carries KeypadModifier, so that flag must pass. Shift passes too; Ctrl, Alt or
    // Meta makes it no name box key.
    if (event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
        return std::nullopt;
    }
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return ViewerKey::kEnter;
        case Qt::Key_Escape:
            return ViewerKey::kEscape;
        case Qt::Key_Up:
            return ViewerKey::kUp;
        case Qt::Key_Down:
            return ViewerKey::kDown;
        default:
            return std::nullopt;
    }
}

std::optional<ViewerKey> WindowKeyOf(const QKeyEvent& event) {
    // Modifier bits and key code combine into one number, as in the table. The match is exact:
    // Ctrl+Shift+C is not Ctrl+C, and Shift+F1 is not F1. The keypad flag is masked out.
    const int combined =
        static_cast<int>(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                              Qt::ShiftModifier | Qt::MetaModifier)) |
        event.key();
    for (const auto& [key, code] : kWindowKeys) {
        if (code == combined) {
            return key;
        }
    }
    return std::nullopt;
}

QKeySequence SequenceOf(ViewerKey key) {
    for (const auto& [windowKey, code] : kWindowKeys) {
        if (windowKey == key) {
            return QKeySequence(code);
        }
    }
    // Keys outside the table, such as kEnter, get an empty sequence.
    return {};
}

}  // namespace stalvo::viewer

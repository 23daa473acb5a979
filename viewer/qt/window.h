// The part of every view that is the window itself (viewer/view.h's WindowView) for a Qt
// window: position, outer size, the primary screen; and the modal showing and closing of the
// windows shown only modally (ModalView).
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QScreen>

#include "viewer/view.h"

namespace stalvo::viewer {

// The primary screen now; the dots per inch are those of the program's start. Qt scales the
// windows on its own: they are laid out at the design's dots per inch.
ScreenInfo PrimaryScreenInfo();

// What the frame of `widget` adds to its client size. Qt knows a window's frame only once the
// window is on the screen; until then it is taken to be its owner's (a window of the viewer
// gets the same frame as the main window it stands beside), so that a window placed by its
// outer size before its first showing keeps the client as designed.
QSize FrameRoomOf(const QWidget& widget);

// The client size that gives `widget` the outer `frame` size.
QSize ClientSizeFor(const QWidget& widget, Size frame);

template <class QtBase, class View>
class QtWindow : public QtBase, public View {
  public:
    using QtBase::QtBase;

    Point Position() const override { return {QtBase::pos().x(), QtBase::pos().y()}; }
    Size OuterSize() const override {
        const QSize size = QtBase::size() + FrameRoomOf(*this);
        return {size.width(), size.height()};
    }
    void MoveTo(Point where) override { QtBase::move(where.x, where.y); }
    // Shown with its outer frame at `frame`, in front (a modeless window).
    void OpenAt(Rect frame) {
        // Shown first, so that its own frame is known where the toolkit can know it then.
        QtBase::show();
        QtBase::resize(ClientSizeFor(*this, {frame.width, frame.height}));
        QtBase::move(frame.left, frame.top);
        QtBase::raise();
        QtBase::activateWindow();
    }
    ScreenInfo Screen() const override { return PrimaryScreenInfo(); }
};

// A window shown only modally (viewer/view.h's ModalView): a dialog with its own loop.
template <class View>
class QtModalWindow : public QtWindow<QDialog, View> {
  public:
    using QtWindow<QDialog, View>::QtWindow;

    void ShowModal() override {
        // The window that was active gets the keyboard back when this one closes, with or
        // without a window manager to hand it back.
        const QPointer<QWidget> before = QApplication::activeWindow();
        QDialog::exec();
        if (before != nullptr && before->isVisible()) {
            before->activateWindow();
        }
    }
    void Close() override { QDialog::done(0); }
};

}  // namespace stalvo::viewer

// What the mouse does on the viewer's controls, written once for both shells: what makes a click.
// (Which pointer each control shows is design data: Pointer in design.h.)
#pragma once

namespace stalvo::viewer {

// A click is the left button pressed over a part of a control (a line of a list; 0 for a
// control of one part) and let go over the same part: a press that ends off it, or over another
// line, clicks nothing, and so does a release that no press on the control began. The press of
// a double click is no press here (the toolkit reports it as the double click), so its release
// clicks nothing either. A shell tells its control's presses and every release that follows
// one (the control holds the mouse from its press on) and runs the control's click when
// Release says so.
class ClickRule {
  public:
    static constexpr int kOff = -1;  // off the control, or over no line of it

    void Press(int part) { pressed_ = part; }
    bool Release(int part) {
        const bool click = pressed_ != kOff && part == pressed_;
        pressed_ = kOff;
        return click;
    }

  private:
    int pressed_ = kOff;
};

}  // namespace stalvo::viewer

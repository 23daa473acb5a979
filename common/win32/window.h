// A top-level window of the Windows programs: its class registered once, its messages handed
// to the object that made it, and every error an event raises shown in the standard error box
// at that event's boundary, so that the program runs on.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Sent to a window of a program aware of each monitor's dpi when its dpi changes (Windows 8.1
// on); named here for the headers of older targets.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace stalvo::win32 {

struct WindowPlace {
    int left = 0;
    int top = 0;
    int width = 0;  // outer size, frame included
    int height = 0;
};

class Window {
  public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND handle() const { return handle_; }

  protected:
    // Makes the window (hidden) of the class `className`, registered with the button-face
    // background on first use. WM_CREATE already reaches Handle().
    void Create(const char* className, DWORD style, DWORD extendedStyle, const WindowPlace& place,
                HWND owner = nullptr);
    // One message; the default is the system's own handling.
    virtual LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

  private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND handle_ = nullptr;
};

// COM on this thread, single-threaded apartment, for the life of the object (the shell's link
// objects need it).
class ComApartment {
  public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_;
};

// Runs the thread's message loop until WM_QUIT; returns its exit code. `taken`, when given, sees
// each message first; a message it takes is not dispatched.
int RunMessageLoop(const std::function<bool(const MSG&)>& taken = {});

// The outer size a window of `style` needs around a client area of `width` × `height`.
SIZE OuterSizeFor(int width, int height, DWORD style, DWORD extendedStyle = 0);

// Whether a mouse message's point (its lParam, client pixels of `window`, below zero when the
// window holds the mouse and it is off to the left or above) lies in the client area.
bool InClient(HWND window, LPARAM point);

}  // namespace stalvo::win32

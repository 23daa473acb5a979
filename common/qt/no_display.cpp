/*
 * Stands between Qt's messages and the handler that was installed before. Until the application
 * object has started, a fatal message ends the process with one line saying why no window can
 * open, messages of the qt.qpa categories are stored, and others go straight on. After the start
 * the stored ones are replayed and later ones pass through. Both phases work on one State, whose
 * mutex is never held while a message is handed on.
 */
#include "common/qt/no_display.h"

#include <QCoreApplication>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "common/error_message.h"

namespace stalvo::qt {

namespace {

// Owns copies of the strings, since a QMessageLogContext only points at text that need not outlive
// the handler's call.
struct Held {
    QtMsgType type;
    int line;
    QString text;
    std::string category;
    std::string file;
    std::string function;
};

struct State {
    std::mutex lock;
    const char* program = "";
    QtMessageHandler previous = nullptr;
    bool platformUp = false;
    // The platform plugins' own warnings while the application starts: dropped when the start
    // fails, passed on once it has succeeded.
    std::vector<Held> held;
};

State& TheState() {
    static State state;
    return state;
}

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// QT_QPA_PLATFORM comes first, as it overrides Qt's own choice of platform. With DISPLAY empty and
// WAYLAND_DISPLAY set to "wayland-0" the line names "wayland-0"; with both set it names DISPLAY.
std::string WhyNoWindow() {
    const std::string platform = Variable("QT_QPA_PLATFORM");
    if (!platform.empty()) {
        return "the window system \"" + platform + "\" (QT_QPA_PLATFORM) cannot be started";
    }
    const std::string display = Variable("DISPLAY");
    const std::string wayland = Variable("WAYLAND_DISPLAY");
    if (display.empty() && wayland.empty()) {
        return "no display to open a window on (DISPLAY is not set); start it from a desktop "
               "session";
    }
    return "the display \"" + (display.empty() ? wayland : display) + "\" cannot be opened";
}

void Pass(QtMessageHandler previous, QtMsgType type, const QMessageLogContext& context,
          const QString& text) {
    if (previous != nullptr) {
        previous(type, context, text);
    } else {
        const std::string line = stalvo::TerminalText(text.toLocal8Bit().toStdString()) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    State& state = TheState();
    std::unique_lock guard(state.lock);
    if (!state.platformUp) {
        if (type == QtFatalMsg) {
            // The platform integration failed: nothing has been shown yet, nothing to save.
            // The display's name comes from the environment: shown as a terminal may show it.
            const std::string line =
                stalvo::TerminalText(std::string(state.program) + ": " + WhyNoWindow()) + "\n";
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fflush(stderr);
            // Returning from a fatal message would let Qt abort; _Exit ends the process here,
            // running no destructors or exit handlers.
            std::_Exit(kExitNoDisplay);
        }
        const std::string category = context.category == nullptr ? "" : context.category;
        // Matches at the front only: "qt.qpa.plugin" is held, "app.qt.qpa" is passed on.
        if (category.rfind("qt.qpa", 0) == 0) {
            state.held.push_back({type, context.line, text, category,
                                  context.file == nullptr ? "" : context.file,
                                  context.function == nullptr ? "" : context.function});
            return;
        }
    }
    const QtMessageHandler previous = state.previous;
    // Unlocked before the call: a previous handler that logs through Qt itself comes back into
    // Handle, which would lock the same mutex again.
    guard.unlock();
    Pass(previous, type, context, text);
}

// Runs when an application object has finished starting, its platform included.
void PlatformStarted() {
    State& state = TheState();
    std::vector<Held> held;
    QtMessageHandler previous = nullptr;
    {
        const std::lock_guard guard(state.lock);
        state.platformUp = true;
        held.swap(state.held);
        previous = state.previous;
    }
    for (const Held& message : held) {
        const QMessageLogContext context(message.file.c_str(), message.line,
                                         message.function.c_str(), message.category.c_str());
        Pass(previous, message.type, context, message.text);
    }
}

}  // namespace

void EndQuietlyWithoutDisplay(const char* program) {
    State& state = TheState();
    {
        const std::lock_guard guard(state.lock);
        // Only the pointer is kept, so the text must last as long as the process, as a literal
        // does.
        state.program = program;
    }
    state.previous = qInstallMessageHandler(Handle);
    qAddPreRoutine(PlatformStarted);
}

}  // namespace stalvo::qt

// Measures, on an X display, how long a program takes from its start to the mapping of its
// window, and how much memory it holds then.
//
//   stalvo_bench_startup --title TEXT [--runs N] [--then COMMAND] [--out FILE] -- PROGRAM [ARGS]
//
// For each run the program is started afresh; the time is taken from just before the start to
// the MapNotify of the first top-level window whose title ends in TEXT (a splash window with
// another title does not count). After the last run's window is shown, COMMAND (if any) runs
// through /bin/sh with STALVO_PID and STALVO_WINDOW set, then the program's peak resident size
// (VmHWM) and current size (VmRSS) are read from /proc. The program is ended with SIGTERM after
// each run. Results go to standard output, and as JSON to FILE.
#include "bench/bench_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    std::string title;
    int runs = 1;
    std::string then;
    std::string out;
    std::vector<char*> program;
    double timeoutSeconds = 30;
};

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string WindowTitle(Display* display, Window window) {
    // Qt sets both the UTF-8 _NET_WM_NAME and the classic WM_NAME; either will do.
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return title;
    }
    char* name = nullptr;
    if (XFetchName(display, window, &name) != 0 && name != nullptr) {
        title = name;
        XFree(name);
    }
    return title;
}

// Waits for a matching window to be mapped; nullopt on a time-out or when the program ends.
std::optional<Window> WaitForWindow(Display* display, const Options& options, pid_t pid,
                                    Clock::time_point deadline) {
    const int fd = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) {
                const Window window = event.xmap.window;
                if (EndsWith(WindowTitle(display, window), options.title)) {
                    return window;
                }
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "the program ended before its window was shown\n");
            return std::nullopt;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            std::fprintf(stderr, "no window titled ...%s within the time limit\n",
                         options.title.c_str());
            return std::nullopt;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, static_cast<int>(std::min<long long>(left, 100)));
    }
}

long StatusKb(pid_t pid, const char* field) {
    return stalvo::bench::ProcStatusKb("/proc/" + std::to_string(pid) + "/status", field);
}

void End(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return;
        }
        usleep(10000);
    }
}

int RunThen(const std::string& command, pid_t pid, Window window) {
    setenv("STALVO_PID", std::to_string(pid).c_str(), 1);
    setenv("STALVO_WINDOW", std::to_string(window).c_str(), 1);
    return std::system(command.c_str());
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", argv[i]);
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--") {
            ++i;
            break;
        }
        if (arg == "--title") {
            options.title = value();
        } else if (arg == "--runs") {
            options.runs = std::max(1, std::atoi(value().c_str()));
        } else if (arg == "--then") {
            options.then = value();
        } else if (arg == "--out") {
            options.out = value();
        } else if (arg == "--timeout") {
            options.timeoutSeconds = std::atof(value().c_str());
        } else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return std::nullopt;
        }
    }
    for (; i < argc; ++i) {
        options.program.push_back(argv[i]);
    }
    options.program.push_back(nullptr);
    if (options.title.empty() || options.program.size() < 2) {
        std::fprintf(stderr,
                     "usage: stalvo_bench_startup --title TEXT [--runs N] [--then COMMAND] "
                     "[--out FILE] -- PROGRAM [ARGS]\n");
        return std::nullopt;
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> parsed = Parse(argc, argv);
    if (!parsed) {
        return 2;
    }
    const Options& options = *parsed;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "cannot open the X display\n");
        return 2;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    std::vector<double> times;
    long peakKb = -1;
    long rssKb = -1;
    int thenStatus = 0;
    for (int run = 0; run < options.runs; ++run) {
        XSync(display, True);  // forget the events of the previous run
        const auto start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, options.program[0], nullptr, nullptr, options.program.data(),
                        environ) != 0) {
            std::fprintf(stderr, "cannot start %s: %s\n", options.program[0], std::strerror(errno));
            return 2;
        }
        const auto deadline = start + std::chrono::milliseconds(
                                          static_cast<long long>(options.timeoutSeconds * 1000));
        const std::optional<Window> window = WaitForWindow(display, options, pid, deadline);
        const auto shown = Clock::now();
        if (!window) {
            End(pid);
            return 1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(shown - start).count());
        if (run + 1 == options.runs) {
            if (!options.then.empty()) {
                thenStatus = RunThen(options.then, pid, *window);
            }
            peakKb = StatusKb(pid, "VmHWM");
            rssKb = StatusKb(pid, "VmRSS");
        }
        End(pid);
    }
    XCloseDisplay(display);

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2 == 1
                              ? sorted[sorted.size() / 2]
                              : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    std::printf(
        "%s: shown after %.1f ms (median of %zu, min %.1f, max %.1f); peak RSS %ld kB, "
        "RSS %ld kB\n",
        options.program[0], median, sorted.size(), sorted.front(), sorted.back(), peakKb, rssKb);
    if (!options.out.empty()) {
        std::ofstream out(options.out);
        out << "{\"program\": \"" << options.program[0] << "\", \"runs\": " << sorted.size()
            << ", \"median_ms\": " << median << ", \"min_ms\": " << sorted.front()
            << ", \"max_ms\": " << sorted.back() << ", \"peak_rss_kb\": " << peakKb
            << ", \"rss_kb\": " << rssKb << ", \"then_status\": " << thenStatus << "}\n";
    }
    return thenStatus == 0 ? 0 : 1;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Times programs from their start until their first window is mapped on the X display, taking
// turns between them, and reports the medians and the peak memory of each.
//
//   startupbench [--runs N] [--warmup N] [--timeout-ms T] [--suffix S] NAME=PROGRAM...
//
// S ends the name of every figure, for runs on another screen; the programs are started with
// this environment, QT_SCALE_FACTOR and all.
//
// The clock starts just before fork() and stops when the MapNotify of a new child of the root
// window arrives that holds a window with the program's _NET_WM_PID (a window manager maps its
// frame, with the client inside, as the child of the root). The program is then terminated and
// its peak resident memory read from wait4().

#include "stats.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> startMs;
    std::vector<double> rssKib;
    int failures = 0;
};

struct Run
{
    bool mapped = false;
    double ms = 0;
    long rssKib = 0;
    const char *failure = nullptr;
};

double millisecondsSince(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// Windows come and go while we look at them; a vanished one simply does not match.
int ignoreXError(Display *, XErrorEvent *)
{
    return 0;
}

std::optional<unsigned long> cardinalProperty(Display *display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data)
        != Success)
        return std::nullopt;
    std::optional<unsigned long> value;
    // Xlib hands 32-bit items over as longs.
    if (data && type == XA_CARDINAL && format == 32 && count == 1)
        value = *reinterpret_cast<unsigned long *>(data);
    if (data)
        XFree(data);
    return value;
}

// Whether the window, or one nested inside it (a frame holds the client), is the process's.
bool belongsTo(Display *display, Window window, Atom pidAtom, pid_t pid, int depth = 0)
{
    if (cardinalProperty(display, window, pidAtom) == static_cast<unsigned long>(pid))
        return true;
    if (depth == 3)
        return false;
    Window root = None;
    Window parent = None;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = belongsTo(display, children[i], pidAtom, pid, depth + 1);
    if (children)
        XFree(children);
    return found;
}

// The name of the running EWMH window manager, once there is one; nothing after the timeout.
std::optional<std::string> waitForWindowManager(Display *display, int timeoutMs)
{
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    do {
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                               &after, &data)
                    == Success
            && data && count == 1) {
            const Window wm = *reinterpret_cast<Window *>(data);
            XFree(data);
            std::string wmName = "unnamed";
            unsigned char *text = nullptr;
            if (XGetWindowProperty(display, wm, name, 0, 64, False, utf8, &type, &format, &count,
                                   &after, &text)
                        == Success
                && text) {
                wmName.assign(reinterpret_cast<char *>(text), count);
                XFree(text);
            }
            return wmName;
        }
        if (data)
            XFree(data);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (Clock::now() < deadline);
    return std::nullopt;
}

void drainEvents(Display *display)
{
    XSync(display, False);
    while (XPending(display)) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

// Ends the child and collects its usage; SIGKILL if it outlives SIGTERM by two seconds.
void terminate(pid_t pid, rusage &usage)
{
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(2);
    int status = 0;
    while (wait4(pid, &status, WNOHANG, &usage) == 0) {
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

Run runOnce(Display *display, Atom pidAtom, const std::string &path, int timeoutMs)
{
    const Window root = DefaultRootWindow(display);
    drainEvents(display);

    Run run;
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        run.failure = "fork failed";
        return run;
    }
    if (pid == 0) {
        execl(path.c_str(), path.c_str(), static_cast<char *>(nullptr));
        _exit(127);
    }

    const auto deadline = start + std::chrono::milliseconds(timeoutMs);
    rusage usage{};
    bool exited = false;
    while (!run.mapped && !run.failure) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // Stamped on arrival: the ownership check below costs round trips.
            const auto arrived = Clock::now();
            if (event.type == MapNotify && event.xmap.event == root
                && belongsTo(display, event.xmap.window, pidAtom, pid)) {
                run.mapped = true;
                run.ms = millisecondsSince(start, arrived);
                break;
            }
        }
        if (run.mapped)
            break;
        int status = 0;
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            exited = true;
            run.failure = "exited before its window was mapped";
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            run.failure = "timed out";
            break;
        }
        // The X connection wakes us the moment an event comes; the slice only bounds how late
        // an early exit is noticed.
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        poll(&connection, 1, int(std::min<long>(20, left.count())));
    }
    if (!exited)
        terminate(pid, usage);
    run.rssKib = usage.ru_maxrss;
    return run;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: startupbench [--runs N] [--warmup N] [--timeout-ms T] [--suffix S] "
                 "NAME=PROGRAM...\n");
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    int warmup = 1;
    int timeoutMs = 10000;
    std::string suffix;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--suffix" && i + 1 < argc) {
            suffix = argv[++i];
        } else if ((arg == "--runs" || arg == "--warmup" || arg == "--timeout-ms") && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            (arg == "--runs" ? runs : arg == "--warmup" ? warmup : timeoutMs) = value;
        } else if (const auto equals = arg.find('='); equals != std::string::npos && equals > 0) {
            programs.push_back({arg.substr(0, equals), arg.substr(equals + 1), {}, {}, 0});
        } else {
            usage();
            return 2;
        }
    }
    if (programs.empty() || runs < 1) {
        usage();
        return 2;
    }
    for (const Program &program : programs) {
        if (access(program.path.c_str(), X_OK) != 0) {
            std::fprintf(stderr, "startupbench: %s: not an executable program\n", program.path.c_str());
            return 1;
        }
    }

    // The programs must open real windows on this display, whatever the caller's environment.
    unsetenv("QT_QPA_PLATFORM");

    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startupbench: cannot open the X display \"%s\"\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSetErrorHandler(ignoreXError);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const std::optional<std::string> wm = waitForWindowManager(display, 10000);
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // Turns, so that a change in the machine's load falls on every program alike; the warm-up
    // runs fill the file caches and are not counted.
    for (int round = 0; round < warmup + runs; ++round) {
        for (Program &program : programs) {
            const Run run = runOnce(display, pidAtom, program.path, timeoutMs);
            if (round >= warmup) {
                if (run.mapped) {
                    program.startMs.push_back(run.ms);
                    program.rssKib.push_back(double(run.rssKib));
                } else {
                    ++program.failures;
                }
            }
            if (!run.mapped)
                std::fprintf(stderr, "startupbench: %s: %s\n", program.name.c_str(), run.failure);
            // Lets the window manager finish with the closed window before the next start.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    const int screen = DefaultScreen(display);
    std::printf("Start-up until the window is mapped: display %s (%dx%d), window manager %s,\n"
                "%d counted runs each, taking turns, after %d warm-up run(s)\n\n",
                DisplayString(display), DisplayWidth(display, screen), DisplayHeight(display, screen),
                wm ? wm->c_str() : "none", runs, warmup);
    XCloseDisplay(display);

    std::printf("%-10s %10s %8s %8s %8s %16s\n", "program", "median ms", "min ms", "max ms", "failed",
                "peak RSS KiB");
    for (const Program &program : programs) {
        const auto [minMs, maxMs] = program.startMs.empty()
                ? std::pair(0.0, 0.0)
                : std::pair(*std::min_element(program.startMs.begin(), program.startMs.end()),
                            *std::max_element(program.startMs.begin(), program.startMs.end()));
        std::printf("%-10s %10.1f %8.1f %8.1f %8d %16.0f\n", program.name.c_str(),
                    bench::median(program.startMs), minMs, maxMs, program.failures,
                    bench::median(program.rssKib));
    }
    std::printf("\n");

    // One line per figure, with each program's ratio over the last one, the yardstick.
    auto figure = [&programs, &suffix](const char *label, std::vector<double> Program::*samples,
                                       const char *format) {
        std::printf("%s%s", label, suffix.c_str());
        for (const Program &program : programs) {
            std::printf(" %s=", program.name.c_str());
            std::printf(format, bench::median(program.*samples));
        }
        for (std::size_t i = 0; i + 1 < programs.size(); ++i)
            std::printf(" %s_ratio=%.2f", programs[i].name.c_str(),
                        bench::ratio(bench::median(programs[i].*samples),
                                     bench::median(programs.back().*samples)));
        std::printf("\n");
    };
    figure("startup_median_ms", &Program::startMs, "%.1f");
    figure("startup_peak_rss_kib", &Program::rssKib, "%.0f");
    return 0;
}

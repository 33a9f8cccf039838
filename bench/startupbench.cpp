// SPDX-License-Identifier: GPL-3.0-or-later
// Times programs from their start until their first painted frame reaches the X server, taking
// turns between them, and reports the medians and minima with each one's ratio over the last
// program (the yardstick), and the private memory of each once it shows its window.
//
//   startupbench [--runs N] [--warmup N] [--timeout-ms T] [--settle-ms S] [--suffix X]
//                NAME=PROGRAM...
//
// X ends the name of every figure, for runs on another screen; the programs are started with
// this environment, QT_SCALE_FACTOR and all.
//
// The clock starts just before fork() and stops when the first X Damage event arrives for a
// window that carries the program's _NET_WM_PID: a damage object is put on every new child of
// the root window as it is created, before its program can draw into it, and a window with no
// background of its own (as Qt makes them) is damaged only by the program's drawing. S ms
// later (the first frame's pictures and layout settled) the private memory of the process is
// read from /proc/PID/smaps; then it is terminated and its peak resident memory read
// from wait4().

#include "stats.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
    std::vector<double> frameMs;
    std::vector<double> privateKib;
    std::vector<double> privateDirtyKib;
    std::vector<double> rssKib;
    int failures = 0;
};

struct Run
{
    bool painted = false;
    double ms = 0;
    long privateKib = 0;
    long privateDirtyKib = 0;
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

struct PrivateMemory
{
    long kib = 0;
    long dirtyKib = 0;
};

// The process's private memory in KiB: Private_Clean, Private_Dirty and Private_Hugetlb as
// smaps_rollup sums them, less those of shared mappings. The window's backing store is memory
// shared with the X server, and whether the server has touched its pages yet decides whether
// they count as private: with it the same program differs by a whole window's pixels. The clean
// part is mostly the libraries' code, private only while no other process maps the same
// library, so it follows what else runs on the machine; the dirty part alone is what the
// program wrote.
PrivateMemory privateMemory(pid_t pid)
{
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    PrivateMemory memory;
    bool shared = false;
    std::string line;
    while (std::getline(smaps, line)) {
        const auto space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string key = line.substr(0, space);
        if (key.back() != ':') {
            // A mapping's heading: address range, then permissions such as "rw-s", 's' for shared.
            shared = space + 4 < line.size() && line[space + 4] == 's';
        } else if (!shared && key.rfind("Private_", 0) == 0) {
            const long kib = std::atol(line.c_str() + space);
            memory.kib += kib;
            if (key == "Private_Dirty:")
                memory.dirtyKib += kib;
        }
    }
    return memory;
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

struct Watch
{
    Display *display;
    int damageEvents;
    Atom pidAtom;
    int timeoutMs;
    int settleMs;
};

Run runOnce(const Watch &watch, const std::string &path)
{
    Display *display = watch.display;
    const Window root = DefaultRootWindow(display);
    drainEvents(display);

    Run run;
    std::vector<Damage> damages;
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

    const auto deadline = start + std::chrono::milliseconds(watch.timeoutMs);
    rusage usage{};
    bool exited = false;
    while (!run.painted && !run.failure) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            // Stamped on arrival: the ownership check below costs a round trip.
            const auto arrived = Clock::now();
            if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
                // At once, before the program can map and draw it; whose it is is asked only
                // of a window that is drawn.
                damages.push_back(XDamageCreate(display, event.xcreatewindow.window,
                                                XDamageReportNonEmpty));
                XFlush(display);
            } else if (event.type == watch.damageEvents + XDamageNotify) {
                const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                if (cardinalProperty(display, damage.drawable, watch.pidAtom)
                    == static_cast<unsigned long>(pid)) {
                    run.painted = true;
                    run.ms = millisecondsSince(start, arrived);
                    break;
                }
            }
        }
        if (run.painted)
            break;
        int status = 0;
        if (wait4(pid, &status, WNOHANG, &usage) == pid) {
            exited = true;
            run.failure = "exited before it painted its window";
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
    // A window that is gone took its damage object with it; that error is ignored.
    for (const Damage damage : damages)
        XDamageDestroy(display, damage);
    XSync(display, False);
    if (run.painted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(watch.settleMs));
        const PrivateMemory memory = privateMemory(pid);
        run.privateKib = memory.kib;
        run.privateDirtyKib = memory.dirtyKib;
    }
    if (!exited)
        terminate(pid, usage);
    run.rssKib = usage.ru_maxrss;
    return run;
}

void usage()
{
    std::fprintf(stderr,
                 "usage: startupbench [--runs N] [--warmup N] [--timeout-ms T] [--settle-ms S] "
                 "[--suffix X] NAME=PROGRAM...\n");
}

double minimum(const std::vector<double> &samples)
{
    return samples.empty() ? 0 : *std::min_element(samples.begin(), samples.end());
}

} // namespace

int main(int argc, char *argv[])
{
    int runs = 15;
    int warmup = 2;
    int timeoutMs = 10000;
    int settleMs = 300;
    std::string suffix;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--suffix" && i + 1 < argc) {
            suffix = argv[++i];
        } else if ((arg == "--runs" || arg == "--warmup" || arg == "--timeout-ms" || arg == "--settle-ms")
                   && i + 1 < argc) {
            const int value = std::atoi(argv[++i]);
            (arg == "--runs" ? runs : arg == "--warmup" ? warmup : arg == "--timeout-ms" ? timeoutMs : settleMs) =
                    value;
        } else if (const auto equals = arg.find('='); equals != std::string::npos && equals > 0) {
            programs.push_back({arg.substr(0, equals), arg.substr(equals + 1), {}, {}, {}, {}, 0});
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
    int damageEvents = 0;
    int damageErrors = 0;
    if (!XDamageQueryExtension(display, &damageEvents, &damageErrors)) {
        std::fprintf(stderr, "startupbench: the X server has no DAMAGE extension\n");
        return 1;
    }
    int major = 1;
    int minor = 1;
    XDamageQueryVersion(display, &major, &minor);
    XSetErrorHandler(ignoreXError);
    fcntl(ConnectionNumber(display), F_SETFD, FD_CLOEXEC);
    const std::optional<std::string> wm = waitForWindowManager(display, 10000);
    const Watch watch{display, damageEvents, XInternAtom(display, "_NET_WM_PID", False), timeoutMs,
                      settleMs};
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);

    // Turns, so that a change in the machine's load falls on every program alike; the warm-up
    // runs fill the file caches and are not counted.
    for (int round = 0; round < warmup + runs; ++round) {
        for (Program &program : programs) {
            const Run run = runOnce(watch, program.path);
            if (round >= warmup) {
                if (run.painted) {
                    program.frameMs.push_back(run.ms);
                    program.privateKib.push_back(double(run.privateKib));
                    program.privateDirtyKib.push_back(double(run.privateDirtyKib));
                    program.rssKib.push_back(double(run.rssKib));
                } else {
                    ++program.failures;
                }
            }
            if (!run.painted)
                std::fprintf(stderr, "startupbench: %s: %s\n", program.name.c_str(), run.failure);
            // Lets the window manager finish with the closed window before the next start.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    const int screen = DefaultScreen(display);
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    sched_getaffinity(0, sizeof cpus, &cpus);
    double load[3] = {};
    getloadavg(load, 3);
    std::printf("Start-up until the first painted frame: display %s (%dx%d), window manager %s,\n"
                "QT_SCALE_FACTOR %s, on %d CPU(s), load average %.1f; %d counted runs each, taking\n"
                "turns, after %d warm-up run(s); private memory %d ms after the first frame\n\n",
                DisplayString(display), DisplayWidth(display, screen), DisplayHeight(display, screen),
                wm ? wm->c_str() : "none", std::getenv("QT_SCALE_FACTOR") ? std::getenv("QT_SCALE_FACTOR") : "unset",
                CPU_COUNT(&cpus), load[0], runs, warmup, settleMs);
    XCloseDisplay(display);

    std::printf("%-10s %10s %8s %8s %8s %13s %13s %13s\n", "program", "median ms", "min ms", "max ms",
                "failed", "private KiB", "dirty KiB", "peak RSS KiB");
    for (const Program &program : programs) {
        const double maxMs = program.frameMs.empty()
                ? 0.0
                : *std::max_element(program.frameMs.begin(), program.frameMs.end());
        std::printf("%-10s %10.1f %8.1f %8.1f %8d %13.0f %13.0f %13.0f\n", program.name.c_str(),
                    bench::median(program.frameMs), minimum(program.frameMs), maxMs, program.failures,
                    bench::median(program.privateKib), bench::median(program.privateDirtyKib),
                    bench::median(program.rssKib));
    }
    std::printf("\n");

    // One line per figure, with each program's ratio over the last one, the yardstick.
    auto figure = [&programs, &suffix](const char *label, double (*of)(const std::vector<double> &),
                                       std::vector<double> Program::*samples, const char *format) {
        std::printf("%s%s", label, suffix.c_str());
        for (const Program &program : programs) {
            std::printf(" %s=", program.name.c_str());
            std::printf(format, of(program.*samples));
        }
        for (std::size_t i = 0; i + 1 < programs.size(); ++i)
            std::printf(" %s_ratio=%.2f", programs[i].name.c_str(),
                        bench::ratio(of(programs[i].*samples), of(programs.back().*samples)));
        std::printf("\n");
    };
    const auto median = [](const std::vector<double> &samples) { return bench::median(samples); };
    figure("first_frame_median_ms", median, &Program::frameMs, "%.1f");
    figure("first_frame_min_ms", minimum, &Program::frameMs, "%.1f");
    figure("private_kib", median, &Program::privateKib, "%.0f");
    figure("private_dirty_kib", median, &Program::privateDirtyKib, "%.0f");
    figure("peak_rss_kib", median, &Program::rssKib, "%.0f");
    return 0;
}

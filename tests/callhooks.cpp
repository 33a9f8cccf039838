// SPDX-License-Identifier: GPL-3.0-or-later
#include "callhooks.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/file.h>
#include <utility>

namespace {

std::mutex guard;
std::string interruptedName;
std::atomic<int> interruptions{0};
std::function<void()> beforeLock;

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

bool interrupts(const char *path)
{
    if (interruptions <= 0 || !path)
        return false;
    std::lock_guard<std::mutex> lock(guard);
    const size_t length = std::strlen(path);
    if (interruptedName.empty() || length < interruptedName.size()
        || interruptedName.compare(0, std::string::npos, path + length - interruptedName.size())
                != 0)
        return false;
    --interruptions;
    errno = EINTR;
    return true;
}

mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(arguments, int))
                                                                  : 0;
}

} // namespace

void interruptOpensOf(const char *name, int times)
{
    std::lock_guard<std::mutex> lock(guard);
    interruptedName = name;
    interruptions = times;
}

int interruptionsLeft()
{
    return interruptions;
}

void beforeNextSaveLock(std::function<void()> meanwhile)
{
    std::lock_guard<std::mutex> lock(guard);
    beforeLock = std::move(meanwhile);
}

extern "C" int open(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (interrupts(path))
        return -1;
    static const auto real = next<int (*)(const char *, int, ...)>("open");
    return real(path, flags, mode);
}

extern "C" int open64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (interrupts(path))
        return -1;
    static const auto real = next<int (*)(const char *, int, ...)>("open64");
    return real(path, flags, mode);
}

extern "C" int openat(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (interrupts(path))
        return -1;
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat");
    return real(folder, path, flags, mode);
}

extern "C" int openat64(int folder, const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    if (interrupts(path))
        return -1;
    static const auto real = next<int (*)(int, const char *, int, ...)>("openat64");
    return real(folder, path, flags, mode);
}

extern "C" int flock(int fd, int operation)
{
    // A save waits for its own lock; a look at another save's file never waits.
    if (operation == LOCK_EX) {
        std::function<void()> meanwhile;
        {
            std::lock_guard<std::mutex> lock(guard);
            meanwhile = std::exchange(beforeLock, nullptr);
        }
        if (meanwhile)
            meanwhile();
    }
    static const auto real = next<int (*)(int, int)>("flock");
    return real(fd, operation);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "failingsync.h"

#include <atomic>
#include <cerrno>
#include <dlfcn.h>

namespace {

std::atomic<int> failure{0};

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

void failSyncWith(int error)
{
    failure = error;
}

extern "C" int fsync(int fd)
{
    if (const int error = failure) {
        errno = error;
        return -1;
    }
    static const auto real = next<int (*)(int)>("fsync");
    return real(fd);
}

extern "C" int fdatasync(int fd)
{
    if (const int error = failure) {
        errno = error;
        return -1;
    }
    static const auto real = next<int (*)(int)>("fdatasync");
    return real(fd);
}

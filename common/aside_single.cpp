// SPDX-License-Identifier: GPL-3.0-or-later
#include "aside.h"

std::future<QImage> imageAside(std::function<QImage()> work)
{
    // The page's Qt has no threads.
    return std::async(std::launch::deferred, std::move(work));
}

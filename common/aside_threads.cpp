// SPDX-License-Identifier: GPL-3.0-or-later
#include "aside.h"

std::future<QImage> imageAside(std::function<QImage()> work)
{
    return std::async(std::launch::async, std::move(work));
}

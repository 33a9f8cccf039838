// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <functional>
#include <future>

// Work that the window needs a moment later, done beside its own. One build per platform:
// aside_threads.cpp (a thread of its own, on a desktop) and aside_single.cpp (a browser's page,
// which has one thread: then the work is done when its result is first asked for).

// Starts `work` and returns its picture to come; asking for that waits until it is made.
std::future<QImage> imageAside(std::function<QImage()> work);

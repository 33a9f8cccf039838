// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A player window started the way the program starts it: the test taken from its folder as the
// program takes it, then handed to the window.

#include "../player/form1.h"
#include <testplace.h>

#include <optional>

// Captions the window's cards with the test in `folder`; returns why there is none, if so.
inline std::optional<TestFileError> loadTestFrom(player::Form1 &window, const QString &folder)
{
    std::optional<TestFileError> failed;
    takeTest(folder, [&](const TakenTest &test) {
        if (test.error)
            failed = test.error;
        else
            window.load(test.entries);
    });
    return failed;
}

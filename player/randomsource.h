// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

// Where the deal draws its chance from: uniform numbers in [0, 1). Tests supply fixed draws.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double uniform() = 0;
};

// A generator seeded from the system's entropy, so that successive runs deal differently.
std::unique_ptr<RandomSource> makeSystemRandomSource();

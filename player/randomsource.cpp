// SPDX-License-Identifier: GPL-3.0-or-later
#include "randomsource.h"

#include <random>

namespace {

class SystemRandomSource : public RandomSource
{
public:
    SystemRandomSource() : m_generator(std::random_device{}()) {}

    double uniform() override { return m_distribution(m_generator); }

private:
    std::mt19937 m_generator;
    std::uniform_real_distribution<double> m_distribution{0.0, 1.0};
};

} // namespace

std::unique_ptr<RandomSource> makeSystemRandomSource()
{
    return std::make_unique<SystemRandomSource>();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <randomsource.h>

#include <QList>

// Deals the given order numbers (1..4), one per draw, in turn.
class FixedOrders : public RandomSource
{
public:
    explicit FixedOrders(QList<int> orders) : m_orders(std::move(orders)) {}

    double uniform() override
    {
        const int order = m_orders.at(m_next++ % m_orders.size());
        return (order - 1) / 4.0 + 0.125;
    }

    int draws() const { return m_next; }

private:
    QList<int> m_orders;
    int m_next = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QIODevice>

// A read-only device serving `head`, then `tail` over and over without end; remembers how far
// it was read, to show that a reader stopped in time.
class EndlessDevice : public QIODevice
{
public:
    EndlessDevice(QByteArray head, QByteArray tail) : m_head(std::move(head)), m_tail(std::move(tail))
    {
        // Unbuffered, so that what was served is what the reader asked for.
        open(ReadOnly | Unbuffered);
    }
    bool isSequential() const override { return true; }
    qint64 served() const { return m_served; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        for (qint64 i = 0; i < maxSize; ++i, ++m_served)
            data[i] = m_served < m_head.size() ? m_head.at(m_served)
                                               : m_tail.at((m_served - m_head.size()) % m_tail.size());
        return maxSize;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_head;
    QByteArray m_tail;
    qint64 m_served = 0;
};

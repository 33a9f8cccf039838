// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The pupils' link carries the whole test: the test file's bytes in base64url as the parameter
// t of the page's address, `sentplay.html#t=…`. This reads it back from an address that has been
// through a messenger, a mail or a hand that copied it.

// What an address says of a test.
struct LinkedTest
{
    enum class State {
        // No parameter t: the page takes the test from elsewhere.
        Absent,
        // A t that holds no test (`#t`, `#t=`): the link lost it.
        Empty,
        // A t that is no base64url even after what messengers add is left off.
        Unreadable,
        // A t whose bytes follow, though the test in them may still be cut short.
        Present,
    };
    State state = State::Absent;
    QByteArray bytes;
};

// Finds t in the address's fragment, else in its query (each without its '#' or '?', as
// percent-encoded as the browser gives them), in either case of its name and among other
// `name=value` parameters; leaves off the punctuation, brackets and quotes a message puts after
// a link, which base64url never ends with.
LinkedTest testInAddress(const QString &fragment, const QString &query);

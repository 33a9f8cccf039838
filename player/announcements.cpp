// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcements.h"

namespace player {

QString cardDescription(const BoardState &board, int n)
{
    const Report &report = board.report();
    if (report.card == n && !report.text.isEmpty() && !report.verdict)
        return report.text;
    QString text;
    if (!BoardState::isBeginning(n))
        text = QStringLiteral("закінчення речення");
    else if (board.joinedSentence(n))
        text = QStringLiteral("складене речення");
    else
        text = QStringLiteral("початок речення");
    if (board.wrongPair(n))
        text += QStringLiteral(", неправильна пара");
    if (board.pickedCard() == n)
        text += QStringLiteral(", картку піднято");
    if (board.offeredCard() == n)
        text += QStringLiteral(", покласти сюди");
    return text;
}

} // namespace player

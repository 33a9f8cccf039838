// SPDX-License-Identifier: GPL-3.0-or-later
#include "announcements.h"

#include <QStringList>

namespace player {

namespace {

// How many pairs are left, the verb and the noun in the forms Ukrainian takes after the number:
// 1, 21 пара; 2-4, 22-24 пари; 5-20, 25-30 пар.
QString pairsLeftSaid(int left)
{
    const int ones = left % 10;
    const bool teens = left % 100 >= 11 && left % 100 <= 14;
    if (ones == 1 && !teens)
        return QStringLiteral("Залишилася %1 пара").arg(left);
    if (ones >= 2 && ones <= 4 && !teens)
        return QStringLiteral("Залишилося %1 пари").arg(left);
    return QStringLiteral("Залишилося %1 пар").arg(left);
}

QString pickUpWords(const Report &report)
{
    QString told = report.kind == ReportKind::PickedInstead
            ? QStringLiteral("картку піднято, попередню покладено")
            : QStringLiteral("картку піднято");
    if (report.firstPickUp)
        told += BoardState::isBeginning(report.card)
                ? QStringLiteral(". Обери закінчення й натисни пропуск; Escape кладе картку назад.")
                : QStringLiteral(". Обери початок і натисни пропуск; Escape кладе картку назад.");
    return told;
}

QString dropWords(const BoardState &board, const Report &report)
{
    // Said after the card's name and a colon, so only the sentences after the first begin with
    // a capital.
    QStringList told;
    if (report.joined)
        told << QStringLiteral("речення складено");
    if (report.missed)
        told << (report.joined ? QStringLiteral("Неправильна пара")
                               : QStringLiteral("неправильна пара"));
    if (report.gameOver)
        told << QStringLiteral("Усі речення складено, гру закінчено");
    // No count changes without a new report, so the board's score is the drop's.
    told << scoreSaid(board);
    if (report.joined && report.pairsLeft > 0)
        told << pairsLeftSaid(report.pairsLeft);
    return told.join(QStringLiteral(". ")) + QLatin1Char('.');
}

} // namespace

QString reportWords(const BoardState &board, const Report &report)
{
    switch (report.kind) {
    case ReportKind::Nothing:
        break;
    case ReportKind::PickedUp:
    case ReportKind::PickedInstead:
        return pickUpWords(report);
    case ReportKind::PutDown:
        return QStringLiteral("картку покладено");
    case ReportKind::RefusedJoined:
        return QStringLiteral("речення вже складене, його не можна підняти");
    case ReportKind::CountedDrop:
        return dropWords(board, report);
    }
    return QString();
}

QString cardDescription(const BoardState &board, int n)
{
    const Report &report = board.report();
    if (report.card == n && report.kind != ReportKind::Nothing && !report.verdict())
        return reportWords(board, report);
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

QString scoreSaid(const BoardState &board)
{
    if (!board.v1() && !board.p1())
        return QString();
    return QStringLiteral("Так %1, Ні %2, Оцінка %3")
            .arg(board.v1().value_or(0))
            .arg(board.p1().value_or(0))
            .arg(BoardState::mark(board.v1(), board.p1()));
}

} // namespace player

// SPDX-License-Identifier: GPL-3.0-or-later
#include "accessiblecards.h"

#include "announcements.h"
#include "cardlabel.h"
#include "form1.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace player {

namespace {

Form1 *formOf(const QWidget *card)
{
    return qobject_cast<Form1 *>(card->parentWidget());
}

class CardAccessible : public QAccessibleWidget
{
public:
    explicit CardAccessible(CardLabel *card) : QAccessibleWidget(card, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto *card = static_cast<const CardLabel *>(widget());
        const Form1 *form = formOf(card);
        switch (kind) {
        case QAccessible::Name:
            return form ? form->cardName(card->number()) : card->text();
        case QAccessible::Description:
            return form ? cardDescription(form->board(), card->number()) : QString();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *card = static_cast<const CardLabel *>(widget());
        const Form1 *form = formOf(card);
        // Held is checked, the one state change of a button that Qt tells AT-SPI and Orca reads.
        state.checkable = true;
        state.checked = form && form->board().pickedCard() == card->number();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList(pressAction()) + QAccessibleWidget::actionNames();
    }

    void doAction(const QString &action) override
    {
        auto *card = static_cast<CardLabel *>(widget());
        Form1 *form = formOf(card);
        if (action == pressAction() && form)
            form->pressCard(card->number());
        else
            QAccessibleWidget::doAction(action);
    }

    QStringList keyBindingsForAction(const QString &action) const override
    {
        // Said as the key is named on a Ukrainian keyboard.
        if (action == pressAction())
            return {QStringLiteral("Пропуск")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

// The window lists its cards as the keyboard walks them, not in the order they were created
// (which would pair beginning k with ending k); the pictures and lines say nothing.
class BoardAccessible : public QAccessibleWidget
{
public:
    explicit BoardAccessible(Form1 *form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return children().size(); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> list = children();
        if (index < 0 || index >= list.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(list.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        return children().indexOf(qobject_cast<QWidget *>(child->object()));
    }

private:
    QList<QWidget *> children() const { return static_cast<Form1 *>(widget())->accessibleChildren(); }
};

// The three score lines as one object that reads the whole score. A screen reader's review of
// the screen puts side by side whatever stands at one height; the score's lines, read one by
// one, would run on into the captions of the cards beside them. It is the window's status bar,
// which a screen reader reads on its own command at any moment of the game.
class ScoreAccessible : public QAccessibleWidget
{
public:
    explicit ScoreAccessible(QWidget *group) : QAccessibleWidget(group, QAccessible::StatusBar) {}

    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name)
            return QAccessibleWidget::text(kind);
        const Form1 *form = qobject_cast<Form1 *>(widget()->parentWidget());
        const QString score = form ? scoreSaid(form->board()) : QString();
        return QStringLiteral("Рахунок: %1.").arg(score.isEmpty() ? QStringLiteral("ще жодної спроби") : score);
    }
};

QAccessibleInterface *cardAccessibility(const QString &, QObject *object)
{
    if (auto *card = dynamic_cast<CardLabel *>(object))
        return new CardAccessible(card);
    if (auto *form = qobject_cast<Form1 *>(object))
        return new BoardAccessible(form);
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->objectName() == QLatin1String("scoreGroup")
        && qobject_cast<Form1 *>(widget->parentWidget()))
        return new ScoreAccessible(widget);
    return nullptr;
}

} // namespace

void installCardAccessibility()
{
    // Qt keeps a factory once however often it is installed.
    QAccessible::installFactory(cardAccessibility);
}

} // namespace player

/*
 * Works a button's menu as a user would: a click opens it, a wait finds the visible QMenu below
 * the button, and the two public functions then read its actions or trigger one. Neither leaves
 * the menu open.
 */
#include "menue.h"

#include "warte.h"
#include "widgets.h"

#include <QAction>
#include <QMenu>

namespace quorvel::test {

namespace {

QMenu *oeffneMenue(QWidget *knopf)
{
    klicke(knopf);
    QMenu *menue = nullptr;
    // The button may own several menus, submenus included, so visibility decides; when the wait
    // runs out, the result stays null.
    warteBis([&] {
        for (QMenu *m : knopf->findChildren<QMenu *>()) {
            if (m->isVisible())
                menue = m;
        }
        return menue != nullptr;
    });
    return menue;
}

} // namespace

QStringList menueEintraege(QWidget *knopf)
{
    QMenu *menue = oeffneMenue(knopf);
    if (!menue)
        return {};
    QStringList eintraege;
    for (const QAction *a : menue->actions()) {
        // An ampersand is doubled in an action's text, so a disabled entry "x" with "A && B" gives
        // "x|A & B|aus".
        if (a->isSeparator())
            eintraege.append(QStringLiteral("-"));
        else
            eintraege.append(a->objectName() + u'|' + QString(a->text()).replace(QStringLiteral("&&"), QStringLiteral("&"))
                             + (a->isEnabled() ? QString() : QStringLiteral("|aus")));
    }
    menue->close();
    return eintraege;
}

bool waehleImMenue(QWidget *knopf, const QString &wert)
{
    QMenu *menue = oeffneMenue(knopf);
    if (!menue)
        return false;
    for (QAction *a : menue->actions()) {
        if (a->objectName() == wert && a->isEnabled()) {
            // As a person's choice: the menu closes, then the entry runs.
            menue->hide();
            a->trigger();
            return true;
        }
    }
    menue->close();
    return false;
}

} // namespace quorvel::test

/*
 * Tab order across several regions: tabFolge() collects the stops, using nimmtTabFokus() as its
 * filter, and geheTabFolge() moves the focus along such a list.
 */
#include "tabfolge.h"

#include <QApplication>
#include <QWidget>

namespace quorvel {

bool nimmtTabFokus(const QWidget *w)
{
    // A widget with a focus proxy is left out, since its focus lands on the proxy.
    return w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus
        && !w->focusProxy();
}

QList<QWidget *> tabFolge(const QList<QWidget *> &bereiche)
{
    QList<QList<QWidget *>> teile(bereiche.size());
    if (bereiche.isEmpty() || !bereiche.constFirst())
        return {};
    QWidget *fenster = bereiche.constFirst()->window();
    for (QWidget *w = fenster->nextInFocusChain(); w && w != fenster; w = w->nextInFocusChain()) {
        if (!nimmtTabFokus(w))
            continue;
        for (qsizetype i = 0; i < bereiche.size(); ++i) {
            // The first matching region takes the widget, so nested regions list it once. Null
            // regions after the first are skipped.
            if (bereiche.at(i) && (bereiche.at(i) == w || bereiche.at(i)->isAncestorOf(w))) {
                teile[i].append(w);
                break;
            }
        }
    }
    QList<QWidget *> folge;
    for (const QList<QWidget *> &teil : std::as_const(teile))
        folge += teil;
    return folge;
}

bool geheTabFolge(const QList<QWidget *> &folge, bool vor)
{
    if (folge.isEmpty())
        return false;
    const qsizetype n = folge.size();
    const qsizetype jetzt = folge.indexOf(QApplication::focusWidget());
    qsizetype neu;
    if (jetzt < 0)
        neu = vor ? 0 : n - 1;
    else
        neu = (jetzt + (vor ? 1 : n - 1)) % n;
    folge.at(neu)->setFocus(vor ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace quorvel

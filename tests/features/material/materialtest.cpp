/*
 * Gathers the texts of a widget tree depth first, a parent before its children, with hidden
 * widgets and empty texts included.
 */
#include "materialtest.h"

#include "core/ui/tabellenzeile.h"
#include "features/material/presentation/technik_bausteine.h"

#include <QAbstractButton>
#include <QLabel>

namespace quorvel::test {

QStringList gezeigteTexte(QWidget *w)
{
    QStringList texte;
    if (auto *z = qobject_cast<Zelle *>(w))
        texte.append(z->text());
    if (auto *l = qobject_cast<QLabel *>(w))
        texte.append(l->text());
    if (auto *m = qobject_cast<material::Marke *>(w))
        texte.append(m->text());
    if (auto *k = qobject_cast<QAbstractButton *>(w))
        texte.append(k->text());
    // children() also lists layouts and other objects that are not widgets, so the cast filters
    // them out.
    for (QObject *kind : w->children()) {
        if (auto *k = qobject_cast<QWidget *>(kind))
            texte.append(gezeigteTexte(k));
    }
    return texte;
}

} // namespace quorvel::test

#pragma once

#include "core/ui/aufklapper.h"

#include <QList>
#include <QPointer>

class QScrollArea;

namespace quorvel::positionen_inhalt {

class Schnelleingabe;

// The hit list of the quick entry: a panel above the page, as wide as the search field and above
// or below it (where it fits), following the field when the page scrolls. From top to bottom:
// the category chips (project), a hint, the hits, the total line with "alle zeigen", the create
// row and, for a change order, the row that creates a service under the typed name. It shows
// what the quick entry holds and hands clicks back to it; it takes no keyboard focus, so that
// the focus stays in the search field.
class TrefferListe : public AufklapperFlaeche
{
    Q_OBJECT
public:
    TrefferListe(Schnelleingabe &eingabe, QWidget *feld);

    // Builds the rows anew from the quick entry and places the panel.
    void zeige();
    void platziere();
    // Whether a global point lies on the panel.
    bool enthaelt(const QPoint &global) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    QWidget *baueInhalt();
    QWidget *chips();
    QWidget *trefferZeile(int index);
    void folgeFeld();

    Schnelleingabe &m_eingabe;
    QPointer<QWidget> m_feld;
    QList<QPointer<QWidget>> m_kette;
    QScrollArea *m_rollen;
    QWidget *m_inhalt = nullptr;
};

} // namespace quorvel::positionen_inhalt

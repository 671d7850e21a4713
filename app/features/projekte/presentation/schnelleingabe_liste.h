#pragma once

#include "core/ui/feldueberlage.h"

namespace quorvel::positionen_inhalt {

class Schnelleingabe;

// The hit list of the quick entry: a panel above the page, as wide as the search field and above
// or below it (where it fits), following the field when the page scrolls. From top to bottom:
// the category chips (project), a hint, the hits, the total line with "alle zeigen", the create
// row and, for a change order, the row that creates a service under the typed name. It shows
// what the quick entry holds and hands clicks back to it; it takes no keyboard focus, so that
// the focus stays in the search field.
class TrefferListe : public FeldUeberlage
{
    Q_OBJECT
public:
    TrefferListe(Schnelleingabe &eingabe, QWidget *feld);

    // Builds the rows anew from the quick entry and places the panel.
    void zeige();
    void platziere() override;

private:
    QWidget *baueInhalt();
    QWidget *chips();
    QWidget *trefferZeile(int index);

    Schnelleingabe &m_eingabe;
};

} // namespace quorvel::positionen_inhalt

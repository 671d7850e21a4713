#include "ergebnis_karte.h"

namespace quorvel::kosten {

ErgebnisKarte::ErgebnisKarte(const Ergebnis &ergebnis, QWidget *parent)
    : Karte({.titel = QStringLiteral("Ergebnis")}, parent)
{
    setObjectName(QStringLiteral("karte-ergebnis"));
    zeige(ergebnis);
}

void ErgebnisKarte::zeige(const Ergebnis &) {}

} // namespace quorvel::kosten

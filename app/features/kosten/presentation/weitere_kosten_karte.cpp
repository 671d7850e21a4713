#include "weitere_kosten_karte.h"

namespace quorvel::kosten {

WeitereKostenKarte::WeitereKostenKarte(const KostenSeite &seite, Melde melde, QWidget *parent)
    : Karte({.titel = QStringLiteral("Weitere Kosten")}, parent), m_melde(std::move(melde))
{
    setObjectName(QStringLiteral("karte-weitere-kosten"));
    zeige(seite);
}

void WeitereKostenKarte::zeige(const KostenSeite &) {}

} // namespace quorvel::kosten

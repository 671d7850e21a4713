#include "anfragen_karte.h"

namespace quorvel::kosten {

AnfragenKarte::AnfragenKarte(const KostenSeite &seite, Melde melde, QWidget *parent)
    : QWidget(parent), m_melde(std::move(melde))
{
    setObjectName(QStringLiteral("karte-anfragen"));
    zeige(seite);
}

void AnfragenKarte::zeige(const KostenSeite &) {}

} // namespace quorvel::kosten

#include "netz_suche_marke.h"

namespace quorvel {

NetzSucheMarke::NetzSucheMarke(qint64 projektId, qint64 positionId, const QString &artikelName, qint64 menge,
                               QWidget *parent)
    : QWidget(parent), m_projektId(projektId), m_positionId(positionId), m_artikelName(artikelName), m_menge(menge)
{
    setObjectName(QStringLiteral("netz-suche-%1").arg(positionId));
    setFixedSize(0, 0);
    hide();
}

} // namespace quorvel

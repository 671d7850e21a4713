/*
 * Builds a readable text for a positions source, naming the change order only when one is set.
 */
#include "positionenquelle.h"

namespace quorvel {

QString PositionenQuelle::alsText() const
{
    if (nachtrag)
        return QStringLiteral("PositionenQuelle(Projekt %1, Nachtrag %2)").arg(projekt).arg(*nachtrag);
    return QStringLiteral("PositionenQuelle(Projekt %1)").arg(projekt);
}

} // namespace quorvel

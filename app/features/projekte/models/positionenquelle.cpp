#include "positionenquelle.h"

namespace quorvel {

QString PositionenQuelle::alsText() const
{
    if (nachtrag)
        return QStringLiteral("PositionenQuelle(Projekt %1, Nachtrag %2)").arg(projekt).arg(*nachtrag);
    return QStringLiteral("PositionenQuelle(Projekt %1)").arg(projekt);
}

size_t qHash(const PositionenQuelle &quelle, size_t seed) noexcept
{
    return qHashMulti(seed, quelle.projekt, quelle.nachtrag.has_value(), quelle.nachtrag.value_or(0));
}

} // namespace quorvel

/*
 * Supplies tab contents through a replaceable factory kept in one shared object.
 */
#include "projekt_reiter_seiten.h"

namespace quorvel {

const Provider<std::shared_ptr<ReiterSeiten>> reiterSeitenProvider{
    QStringLiteral("reiterSeiten"), [](Ref &) { return std::make_shared<ReiterSeiten>(); }};

QWidget *ReiterSeiten::seite(Reiter reiter, const ProjektDetail &detail) const
{
    // An empty std::function tests false, which selects the blank page.
    if (m_fabrik)
        return m_fabrik(reiter, detail);
    auto *leer = new QWidget;
    leer->setObjectName(QStringLiteral("reiter-leer"));
    return leer;
}

} // namespace quorvel

/*
 * Each setter derives the next filter from the current state and hands it to setze, which stores
 * and returns it.
 */
#include "projekt_filter.h"

#include "core/storage/storage_providers.h"

namespace quorvel {

ProjektFilter ProjektFilter::copyWith(std::optional<QString> neuerStatus, std::optional<QString> neueSuche) const
{
    // Member order, suche first, reverses the parameters; both are QString, so a swap would still
    // compile.
    return {neueSuche.value_or(suche), neuerStatus.value_or(status), 1};
}

ProjektFilter ProjektFilterController::build(Ref ref)
{
    // The value is unused; watching it makes a session change rebuild the default filter.
    ref.watch(sitzungProvider);
    return {};
}

ProjektFilter ProjektFilterController::setSuche(const QString &suche)
{
    // An empty suche still counts as given, so it clears the search.
    return setze(state().copyWith(std::nullopt, suche));
}

ProjektFilter ProjektFilterController::setStatus(const QString &status)
{
    return setze(state().copyWith(status));
}

ProjektFilter ProjektFilterController::setSeite(qint64 seite)
{
    ProjektFilter filter = state();
    // No upper limit here: 0 becomes 1, 500 stays 500.
    filter.seite = std::max<qint64>(seite, 1);
    return setze(std::move(filter));
}

ProjektFilter ProjektFilterController::setze(ProjektFilter filter)
{
    setState(filter);
    return filter;
}

} // namespace quorvel

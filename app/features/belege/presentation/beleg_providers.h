#pragma once

#include "core/providers/provider.h"
#include "features/belege/data/belegrepository.h"
#include "features/belege/models/beleg.h"

#include <memory>

namespace quorvel {

// The one BelegRepository, over the client of the run.
extern const Provider<std::shared_ptr<BelegRepository>> belegRepositoryProvider;

// One document, fetched again on every 25-second tick while watched.
extern const FutureProviderFamily<Beleg, qint64> belegDetailProvider;

// The filter of the documents area: a kind and a status code, empty for "alle".
struct BelegFilter
{
    QString art;
    QString status;

    friend bool operator==(const BelegFilter &, const BelegFilter &) = default;
};

// Starts empty and again with every new session (a sign-in to another server); the area
// replaces the whole record when the user changes a filter.
class BelegFilterController final : public Notifier<BelegFilter>
{
public:
    BelegFilter build(Ref ref) override;

    void setze(BelegFilter filter) { setState(std::move(filter)); }
};

extern const NotifierProvider<BelegFilterController> belegFilterProvider;

// The list of the current filter, fetched again on every tick and when the filter changes.
extern const FutureProvider<BelegListe> belegListeProvider;

// The documents of a project with what the creation form needs, fetched again on every tick.
extern const FutureProviderFamily<ProjektBelege, qint64> projektBelegeProvider;

} // namespace quorvel

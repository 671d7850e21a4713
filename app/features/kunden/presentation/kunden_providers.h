#pragma once

#include "core/providers/provider.h"
#include "features/kunden/data/kundenrepository.h"
#include "features/kunden/models/kunde.h"
#include "features/kunden/models/kunden_filter.h"

#include <QList>

#include <memory>
#include <optional>

// How the customer pages reach customers and suppliers. Nothing here polls: a list reads again
// when its filter changes, after a write (kundenListenNeuHolen) and on a retry.
namespace quorvel {

// The filter of one list. It lives for the run, so that leaving the area and coming back shows
// the same search, page and box, and starts afresh when a sign-in changes the server.
class KundenFilterController final : public Notifier<KundenFilter>
{
public:
    KundenFilter build(Ref ref) override;
    // The list page replaces the whole filter with every change.
    void setze(KundenFilter filter) { setState(std::move(filter)); }
};

extern const Provider<std::shared_ptr<KundenRepository>> kundenRepositoryProvider;
extern const FutureProviderFamily<KundeDetail, qint64> kundeDetailProvider;
extern const NotifierProvider<KundenFilterController> kundenFilterProvider;
extern const NotifierProvider<KundenFilterController> lieferantenFilterProvider;
// The page of the customer list that the filter asks for.
extern const FutureProvider<KundenSeite> kundenListeProvider;
// The same for the supplier list (asked with "lieferant").
extern const FutureProvider<KundenSeite> lieferantenListeProvider;
// The letterheads the customer form offers; none after any failure (the form then offers no
// choice). Kept for the run; a customer form marks it stale when it opens.
extern const FutureProvider<std::optional<QList<BriefkopfWahl>>> briefkopfOptionenProvider;

// After a customer was created, saved or deleted: both lists read again when next shown.
void kundenListenNeuHolen(ProviderContainer &container = ProviderContainer::aktuell());

} // namespace quorvel

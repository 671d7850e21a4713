#pragma once

#include "core/providers/provider.h"
#include "features/projekte/data/positionenwege.h"
#include "features/projekte/data/projektrepository.h"
#include "features/projekte/models/formularoptionen.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/positionenstand.h"
#include "features/projekte/models/projekt.h"
#include "features/projekte/presentation/projekt_filter.h"

#include <QHashFunctions>

#include <memory>
#include <optional>

namespace quorvel {

// The shared state of the projects. Screens read through these providers and never ask the
// repository for reading; a writer invalidates what its write changed.

// The one ProjektRepository, over the client of the run.
extern const Provider<std::shared_ptr<ProjektRepository>> projektRepositoryProvider;

// The live detail of a project: fetched on first use, again on every 25-second tick while
// somebody watches it, and disposed when nobody does.
extern const FutureProviderFamily<ProjektDetail, qint64> projektDetailProvider;

// The live positions of a project, refreshed like the detail.
extern const FutureProviderFamily<PositionenStand, qint64> positionenProvider;

// The positions of one list, to watch, wait for or invalidate.
using PositionenLesen = decltype(positionenProvider(qint64{}));

// The positions of a list, by whose list it is: positionenProvider for a project's own, the
// change order's (positionen_nahtstellen::nachtrag) for a change order.
PositionenLesen positionenVon(const PositionenQuelle &quelle);

// The positions writes of a list, by whose list it is: for a project's own positions a
// ProjektWege over the project repository and the documents' preview, for a change order's what
// the change-order feature registers. Kept for the run and made anew with the client.
extern const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider;

// Customer and project that the project form's choices are asked for; each absent or an id.
struct FormularOptionenSchluessel
{
    std::optional<qint64> kunde;
    std::optional<qint64> projekt;

    friend bool operator==(const FormularOptionenSchluessel &, const FormularOptionenSchluessel &) = default;
    friend size_t qHash(const FormularOptionenSchluessel &schluessel, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, schluessel.kunde.has_value(), schluessel.kunde.value_or(0),
                          schluessel.projekt.has_value(), schluessel.projekt.value_or(0));
    }
};

// The choices and defaults of the project form, while the form or the status change shows.
// Not refreshed by the tick.
extern const FutureProviderFamily<FormularOptionen, FormularOptionenSchluessel> formularOptionenProvider;

// The filter of the project list (ProjektFilterController).
extern const NotifierProvider<ProjektFilterController> projektFilterProvider;

// The page of the project list that the filter asks for, refreshed on every tick.
extern const FutureProvider<ProjekteSeite> projektListeProvider;

} // namespace quorvel

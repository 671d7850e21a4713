#pragma once

#include "anmeldestelle.h"

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace quorvel {

// The leave guard: the check of the page with unsaved input, asked before every navigation the
// user starts. A page registers its check when it starts and removes it when it ends, but only
// while the holder still has its own check (a newer page may have replaced it meanwhile).
//
//     m_schutz = ref.read(verlassenSchutzProvider)->melde([this] { return darfGehen(); });
//     …  // on leaving after a save:
//     m_schutz.loese();
class VerlassenSchutz : public AnmeldeStelle<std::function<QCoro::Task<bool>()>>
{
public:
    // Yields true when the page may be left.
    using Pruefung = std::function<QCoro::Task<bool>()>;

    bool hatPruefung() const { return hatAktion(); }

    // The registered check's answer; true at once when none is registered. Call it on a holder
    // owned by a shared_ptr (the provider's), which the wait keeps alive.
    QCoro::Task<bool> pruefe();
};

// The one holder of the run; never reset, not even by a change of server.
extern const Provider<std::shared_ptr<VerlassenSchutz>> verlassenSchutzProvider;

namespace navigation {

// Asks the leave guard; every navigation that the user starts awaits it first and drops the
// navigation on false. Read what you need of the navigation state before, act on it after.
QCoro::Task<bool> darfVerlassen(ProviderContainer &container = ProviderContainer::aktuell());

} // namespace navigation

} // namespace quorvel

#pragma once

#include "core/providers/provider.h"
#include "features/uebersicht/data/uebersichtrepository.h"
#include "features/uebersicht/models/uebersicht.h"

#include <memory>

namespace quorvel {

// One repository for the run, over the shared client.
extern const Provider<std::shared_ptr<UebersichtRepository>> uebersichtRepositoryProvider;
// The dashboard's answer while the page shows; fetched again on every 180-second tick.
extern const FutureProvider<Uebersicht> uebersichtProvider;

// The evaluation's year and toggle, for the session: leaving the page keeps them, a sign-in to
// another server starts afresh.
class AuswertungsWahlController final : public Notifier<AuswertungsWahl>
{
public:
    AuswertungsWahl build(Ref ref) override;

    void setze(AuswertungsWahl wahl) { setState(std::move(wahl)); }
};

extern const NotifierProvider<AuswertungsWahlController> auswertungsWahlProvider;
// The evaluation for the selection while the page shows; no polling tick.
extern const FutureProvider<Auswertung> auswertungProvider;

// The audit log's area and page, for the session: leaving the page keeps them, a sign-in to
// another server starts afresh.
class ProtokollWahlController final : public Notifier<ProtokollWahl>
{
public:
    ProtokollWahl build(Ref ref) override;

    void setze(ProtokollWahl wahl) { setState(std::move(wahl)); }
};

extern const NotifierProvider<ProtokollWahlController> protokollWahlProvider;
// The page of the audit log for the selection while the page shows; no polling tick.
extern const FutureProvider<Protokollseite> protokollProvider;

} // namespace quorvel

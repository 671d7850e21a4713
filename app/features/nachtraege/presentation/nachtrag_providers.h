#pragma once

#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"
#include "features/nachtraege/data/nachtrag_repository.h"
#include "features/nachtraege/models/nachtrag.h"
#include "features/projekte/models/positionenstand.h"

#include <memory>
#include <optional>

namespace quorvel {

// The one NachtragRepository, over the client of the run (a new client, a new repository).
extern const Provider<std::shared_ptr<NachtragRepository>> nachtragRepositoryProvider;

// The change-order overview of a project, fetched again on every 25-second tick while watched.
extern const FutureProviderFamily<NachtragUebersicht, qint64> nachtraegeListeProvider;

// One change order, fetched again on every tick while watched.
extern const FutureProviderFamily<NachtragDetail, qint64> nachtragDetailProvider;

// The positions of a change order, fetched again on every tick while watched.
extern const FutureProviderFamily<PositionenStand, qint64> nachtragPositionenProvider;

// Whether a server that does not list change orders among its rights offers them for the
// project: true when the overview loads, false for any refusal of the server (a 404 included).
// Asked once per life, not on the ticks.
extern const FutureProviderFamily<bool, qint64> nachtraegeVorhandenProvider;

// Whether the project page offers the tab "Nachberechnen": never without "projects.view"; on a
// server without "nachtraege.view" only when the overview loads; then as the project detail
// says, else as the overview's state says, else when the project has a fixed original invoice,
// else when it has change orders (discarded ones count). Hidden while nothing is loaded.
extern const ProviderFamily<bool, qint64> nachberechnenSichtbarProvider;

// The change-order state of a project while its tab shows and the overview is loaded.
extern const ProviderFamily<std::optional<NachtragLage>, qint64> nachtraegeLageProvider;

// Whether one of the rows is a fixed original invoice: an invoice that belongs to no change
// order and is neither a draft nor cancelled.
bool hatFestgeschriebeneRechnung(const QList<BelegZeile> &belege);

// What every change-order action changes is fetched anew: the change order (when given) with its
// positions, the project's overview, the project, its documents and the documents list.
void nachtraegeNeuLaden(ProviderContainer &container, qint64 projektId, std::optional<qint64> nachtragId = std::nullopt);

} // namespace quorvel

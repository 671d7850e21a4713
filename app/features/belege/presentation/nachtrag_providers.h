#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/belege/data/nachtragrepository.h"
#include "features/projekte/data/positionenwege.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/positionenstand.h"

#include <memory>

namespace quorvel {

// The positions writes of a list, by whose list it is: for a project's own positions a
// ProjektWege over the project and document repositories, for a change order's a NachtragWege.
// Kept for the run and made anew with the client.
extern const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider;

// The one NachtragRepository, over the client of the run.
extern const Provider<std::shared_ptr<NachtragRepository>> nachtragRepositoryProvider;

// The live positions of a change order, refreshed on every 25-second tick while watched.
extern const FutureProviderFamily<PositionenStand, qint64> nachtragPositionenProvider;

// One change order and the change-order overview of a project, as the server sends them, so
// that a write to a change order's positions can have them fetched anew. Both are refreshed on
// every tick while watched; the change-order pages give them their records.
extern const FutureProviderFamily<JsonWert, qint64> nachtragDetailProvider;
extern const FutureProviderFamily<JsonWert, qint64> nachtraegeListeProvider;

} // namespace quorvel

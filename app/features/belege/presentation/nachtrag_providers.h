#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/belege/data/nachtragrepository.h"
#include "features/belege/models/nachtrag_uebersicht.h"
#include "features/projekte/data/positionenwege.h"
#include "features/projekte/models/positionenquelle.h"
#include "features/projekte/models/positionenstand.h"

#include <memory>
#include <optional>

namespace quorvel {

// The positions writes of a list, by whose list it is: for a project's own positions a
// ProjektWege over the project and document repositories, for a change order's a NachtragWege.
// Kept for the run and made anew with the client.
extern const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider;

// The one NachtragRepository, over the client of the run.
extern const Provider<std::shared_ptr<NachtragRepository>> nachtragRepositoryProvider;

// The live positions of a change order, refreshed on every 25-second tick while watched.
extern const FutureProviderFamily<PositionenStand, qint64> nachtragPositionenProvider;

// One change order as the server sends it, so that a write to its positions can have it fetched
// anew; refreshed on every tick while watched. The change-order page gives it its record.
extern const FutureProviderFamily<JsonWert, qint64> nachtragDetailProvider;

// The change-order overview of a project, refreshed on every tick while watched.
extern const FutureProviderFamily<NachtragUebersicht, qint64> nachtraegeListeProvider;

// Whether the project page offers the tab "Nachberechnen": never without "projects.view"; on a
// server without change orders ("nachtraege.view" unknown) only when the project already has
// some; otherwise as the project detail says, else as the overview's state says, else when the
// project already has change orders. (A fixed invoice among the documents will count too, once
// documents are read with their kind of fixing.)
extern const ProviderFamily<bool, qint64> nachberechnenSichtbarProvider;

// The change-order state of a project while its tab shows and the overview is loaded.
extern const ProviderFamily<std::optional<NachtragLage>, qint64> nachtraegeLageProvider;

} // namespace quorvel

#pragma once

#include "core/providers/folgen.h"
#include "core/providers/provider.h"
#include "features/stammdaten/data/gewerkrepository.h"
#include "features/stammdaten/models/gewerk.h"

#include <QList>

#include <memory>

namespace quorvel {

// The one GewerkRepository, over the client of the run.
extern const Provider<std::shared_ptr<GewerkRepository>> gewerkRepositoryProvider;

// All trades and all skills, active and inactive, in the repository's order. Fetched once and
// kept for the run (the trades page, the freelancer form and the crew demands share them); read
// again after a change of server (they watch the session counter) or when invalidated, never
// by the polling tick.
extern const FutureProvider<QList<Gewerk>> gewerkeProvider;
extern const FutureProvider<QList<Skill>> skillsProvider;

// What else a change of the trades or skills makes stale (the freelancer list shows trades):
// the features that show them register here.
Folgen<> &gewerkeFolgen();

} // namespace quorvel

#pragma once

#include "core/providers/provider.h"
#include "features/belege/data/belegrepository.h"
#include "features/belege/models/beleg_zeile.h"

#include <memory>

namespace quorvel {

// The one BelegRepository, over the client of the run.
extern const Provider<std::shared_ptr<BelegRepository>> belegRepositoryProvider;

// The documents of a project, fetched again on every 25-second tick while watched.
extern const FutureProviderFamily<ProjektBelege, qint64> projektBelegeProvider;

} // namespace quorvel

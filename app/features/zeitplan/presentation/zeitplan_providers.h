#pragma once

#include "core/providers/provider.h"
#include "features/zeitplan/data/zeitplanrepository.h"
#include "features/zeitplan/models/zeitplan.h"

#include <memory>

namespace quorvel {

// The one ZeitplanRepository, over the client of the run.
extern const Provider<std::shared_ptr<ZeitplanRepository>> zeitplanRepositoryProvider;

// A project's schedule while it is watched, fetched again on every 180-second tick.
extern const FutureProviderFamily<Zeitplan, qint64> zeitplanProvider;

} // namespace quorvel

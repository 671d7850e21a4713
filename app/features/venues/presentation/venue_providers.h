#pragma once

#include "core/providers/provider.h"
#include "features/venues/data/projekt_venue_repository.h"
#include "features/venues/models/projekt_venuen.h"

#include <memory>

namespace quorvel {

// The one ProjektVenueRepository, over the client of the run.
extern const Provider<std::shared_ptr<ProjektVenueRepository>> projektVenueRepositoryProvider;

// The venues of a project: fetched once while watched (not on the tick) and never retried, so
// that a server without venues is asked once.
extern const FutureProviderFamily<ProjektVenuen, qint64> projektVenuenProvider;

} // namespace quorvel

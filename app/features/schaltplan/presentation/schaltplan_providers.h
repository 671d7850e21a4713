#pragma once

#include "core/providers/provider.h"
#include "features/schaltplan/data/schaltplan_repository.h"
#include "features/schaltplan/models/schaltplan.h"

#include <memory>

namespace quorvel {

// The one SchaltplanRepository, over the client of the run.
extern const Provider<std::shared_ptr<SchaltplanRepository>> schaltplanRepositoryProvider;

// The patch plans the user may see, fetched once while watched (not on the tick).
extern const FutureProvider<SchaltplanListe> schaltplanListeProvider;

} // namespace quorvel

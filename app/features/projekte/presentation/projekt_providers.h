#pragma once

#include "core/providers/provider.h"
#include "features/projekte/data/projektrepository.h"
#include "features/projekte/models/projekt.h"

#include <memory>

namespace quorvel {

// The one ProjektRepository, over the client of the run.
extern const Provider<std::shared_ptr<ProjektRepository>> projektRepositoryProvider;

// The live detail of a project: fetched on first use, again on every 25-second tick while
// somebody watches it, and disposed when nobody does.
extern const FutureProviderFamily<ProjektDetail, qint64> projektDetailProvider;

} // namespace quorvel

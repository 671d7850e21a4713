#pragma once

#include "core/providers/provider.h"
#include "features/datenimport/data/import_repository.h"
#include "features/datenimport/models/import_modelle.h"

#include <memory>

namespace quorvel {

// The one ImportRepository, over the client of the run; a new client gives a new one.
extern const Provider<std::shared_ptr<ImportRepository>> importRepositoryProvider;

// The targets and past runs, while the import page shows them. Not retried by itself: the
// list has its own "Erneut versuchen", and the page invalidates it to reload.
extern const FutureProvider<ImportStart> importStartProvider;

} // namespace quorvel

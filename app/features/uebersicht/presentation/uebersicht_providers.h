#pragma once

#include "core/providers/provider.h"
#include "features/uebersicht/data/uebersichtrepository.h"
#include "features/uebersicht/models/uebersicht.h"

#include <memory>

namespace quorvel {

// One repository for the run, over the shared client.
extern const Provider<std::shared_ptr<UebersichtRepository>> uebersichtRepositoryProvider;
// The dashboard's answer while the page shows; fetched again on every 180-second tick.
extern const FutureProvider<Uebersicht> uebersichtProvider;

} // namespace quorvel

#pragma once

#include "core/providers/provider.h"
#include "features/dispo/data/disporepository.h"
#include "features/dispo/models/dispo.h"

#include <memory>

namespace quorvel {

// The one DispoRepository, over the client of the run.
extern const Provider<std::shared_ptr<DispoRepository>> dispoRepositoryProvider;

// A project's dispatch grid while a card shows it, fetched again on every 25-second tick; the
// card's retry and the save of the persons at the project invalidate it.
extern const FutureProviderFamily<Dispo, qint64> dispoProvider;

} // namespace quorvel

#pragma once

#include "core/providers/provider.h"
#include "features/belege/data/belegrepository.h"

#include <memory>

namespace quorvel {

// The one BelegRepository, over the client of the run.
extern const Provider<std::shared_ptr<BelegRepository>> belegRepositoryProvider;

} // namespace quorvel

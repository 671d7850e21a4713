#pragma once

#include "core/providers/provider.h"
#include "features/postfach/data/postfach_repository.h"
#include "features/postfach/models/postfach.h"

#include <memory>

namespace quorvel {

// The one PostfachRepository, over the client of the run.
extern const Provider<std::shared_ptr<PostfachRepository>> postfachRepositoryProvider;

// The sent mail of a project while the project page (its tab badge) or the tab watches it. No
// polling tick: fetched on first use, after it was disposed, or on the card's retry.
extern const FutureProviderFamily<Postfach, qint64> postfachProvider;

} // namespace quorvel

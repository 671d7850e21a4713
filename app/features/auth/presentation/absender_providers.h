#pragma once

#include "core/providers/provider.h"
#include "features/auth/models/absenderinfo.h"

#include <memory>
#include <optional>

namespace quorvel {

class AbsenderRepository;

// The repository of the sender setting over the one client; for the whole run.
extern const Provider<std::shared_ptr<AbsenderRepository>> absenderRepositoryProvider;

// The user's sender setting, read on first use and kept for the run; absent when the server
// does not know it. A switch to another server reads it anew, and the sender dialog drops it
// after a save, so that every reply-to choice shows the new address.
extern const FutureProvider<std::optional<AbsenderInfo>> absenderProvider;

} // namespace quorvel

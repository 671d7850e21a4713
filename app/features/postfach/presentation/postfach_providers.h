#pragma once

#include "core/providers/provider.h"
#include "features/postfach/models/postfach.h"

#include <optional>

namespace quorvel {

// The sent mail of a project. The mailbox is not read from the server yet: until it is, there
// is no mailbox and so no count on the project's tab.
extern const ProviderFamily<std::optional<Postfach>, qint64> postfachProvider;

} // namespace quorvel

#pragma once

#include "core/api/apiclient.h"
#include "core/providers/provider.h"

#include <memory>

namespace quorvel {

// The one HTTP client of the run, over the token and server stores of storage_providers.h.
// Repositories take it with `ref.watch(apiClientProvider)`. Tests override it (and the
// stores) with a client that trusts their fake server: tests/support/apitest.h.
extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;

} // namespace quorvel

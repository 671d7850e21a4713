#pragma once

#include "core/api/apiclient.h"
#include "core/providers/provider.h"

#include <functional>
#include <memory>

namespace quorvel {

// The one HTTP client of the run, over the token and server stores of storage_providers.h.
// Repositories take it with `ref.watch(apiClientProvider)`. Tests override it (and the
// stores) with a client that trusts their fake server: tests/support/apitest.h.
extern const Provider<std::shared_ptr<ApiClient>> apiClientProvider;

// What the client of `container` does on an HTTP 401: it ends the session of that container,
// through the place where the session controller registers when it starts (sitzungsstelle.h);
// before that, a 401 ends nothing. A client made in place of apiClientProvider (tests, the
// demo) passes this on too.
std::function<void()> sitzungEndetBei401(ProviderContainer &container);

} // namespace quorvel

/*
 * Builds the shared HTTP client from the token and server stores and ties its 401 callback to the
 * session end of the same container.
 */
#include "api_providers.h"

#include "core/api/sitzungsstelle.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

std::function<void()> sitzungEndetBei401(ProviderContainer &container)
{
    // Looked up now and kept by the callback, which therefore needs no container later.
    const std::shared_ptr<SitzungsEnde> ende = container.read(sitzungsEndeProvider);
    return [ende] { ende->melde(); };
}

const Provider<std::shared_ptr<ApiClient>> apiClientProvider(QStringLiteral("apiClient"), [](Ref &ref) {
    auto tokens = ref.watch(tokenStorageProvider);
    auto server = ref.watch(serverSpeicherProvider);
    return std::make_shared<ApiClient>(sitzungEndetBei401(ref.container()), std::move(tokens), std::move(server));
});

} // namespace quorvel

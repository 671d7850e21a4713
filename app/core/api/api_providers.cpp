#include "api_providers.h"

#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<ApiClient>> apiClientProvider(QStringLiteral("apiClient"), [](Ref &ref) {
    auto tokens = ref.watch(tokenStorageProvider);
    auto server = ref.watch(serverSpeicherProvider);
    // An HTTP 401 ends the session: the session controller hooks in here once it exists.
    auto onUnauthorized = [] {};
    return std::make_shared<ApiClient>(onUnauthorized, std::move(tokens), std::move(server));
});

} // namespace quorvel

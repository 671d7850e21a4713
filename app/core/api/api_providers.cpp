#include "api_providers.h"

#include "core/storage/storage_providers.h"
#include "features/auth/presentation/auth_providers.h"

namespace quorvel {

std::function<void()> sitzungEndetBei401(ProviderContainer &container)
{
    ProviderContainer *c = &container;
    std::weak_ptr<bool> lebt = container.lebenszeichen();
    return [c, lebt] {
        // Without a controller there is no session to end (and none is to be started).
        if (lebt.expired() || !c->existiert(authControllerProvider))
            return;
        c->read(authControllerProvider.notifier()).handleUnauthorized();
    };
}

const Provider<std::shared_ptr<ApiClient>> apiClientProvider(QStringLiteral("apiClient"), [](Ref &ref) {
    auto tokens = ref.watch(tokenStorageProvider);
    auto server = ref.watch(serverSpeicherProvider);
    return std::make_shared<ApiClient>(sitzungEndetBei401(ref.container()), std::move(tokens), std::move(server));
});

} // namespace quorvel

#include "beleg_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<BelegRepository>> belegRepositoryProvider{
    QStringLiteral("belegRepository"),
    [](Ref &ref) { return std::make_shared<BelegRepository>(ref.watch(apiClientProvider)); }};

} // namespace quorvel

#include "postfach_providers.h"

namespace quorvel {

const ProviderFamily<std::optional<Postfach>, qint64> postfachProvider{
    QStringLiteral("postfach"), [](Ref &, qint64) -> std::optional<Postfach> { return std::nullopt; },
    {.autoDispose = true}};

} // namespace quorvel

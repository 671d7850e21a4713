/*
 * Defines the repository provider, the two list providers built on it, and the registry of
 * dependants to notify after a change. Both lists watch the session and the repository before
 * their first `co_await`.
 */
#include "gewerk_providers.h"

#include "core/api/api_providers.h"
#include "core/storage/storage_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<GewerkRepository>> gewerkRepositoryProvider{
    QStringLiteral("gewerkRepository"),
    [](Ref &ref) { return std::make_shared<GewerkRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<QList<Gewerk>> gewerkeProvider{
    QStringLiteral("gewerke"), [](Ref ref) -> QCoro::Task<QList<Gewerk>> {
        ref.watch(sitzungProvider);
        // The local shared pointer keeps the repository alive while the request is under way.
        const auto repository = ref.watch(gewerkRepositoryProvider);
        QList<Gewerk> liste = co_await repository->liste();
        co_return liste;
    }};

const FutureProvider<QList<Skill>> skillsProvider{
    QStringLiteral("skills"), [](Ref ref) -> QCoro::Task<QList<Skill>> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(gewerkRepositoryProvider);
        QList<Skill> liste = co_await repository->skills();
        co_return liste;
    }};

Folgen<> &gewerkeFolgen()
{
    // Built on the first call, so registering works whatever the order of static initialisation.
    static Folgen<> folgen;
    return folgen;
}

} // namespace quorvel

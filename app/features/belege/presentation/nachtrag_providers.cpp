#include "nachtrag_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"
#include "features/belege/data/nachtragwege.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/projekte/data/projektwege.h"
#include "features/projekte/presentation/projekt_providers.h"

namespace quorvel {

const ProviderFamily<std::shared_ptr<PositionenWege>, PositionenQuelle> positionenWegeProvider{
    QStringLiteral("positionenWege"), [](Ref &ref, const PositionenQuelle &quelle) -> std::shared_ptr<PositionenWege> {
        if (quelle.nachtrag)
            return std::make_shared<NachtragWege>(ref.watch(nachtragRepositoryProvider), *quelle.nachtrag);
        return std::make_shared<ProjektWege>(ref.watch(projektRepositoryProvider), ref.watch(belegRepositoryProvider),
                                             quelle.projekt);
    }};

const Provider<std::shared_ptr<NachtragRepository>> nachtragRepositoryProvider{
    QStringLiteral("nachtragRepository"),
    [](Ref &ref) { return std::make_shared<NachtragRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<PositionenStand, qint64> nachtragPositionenProvider{
    QStringLiteral("nachtragPositionen"),
    [](Ref ref, qint64 nachtragId) -> QCoro::Task<PositionenStand> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        PositionenStand stand = co_await repository->positionen(nachtragId);
        co_return stand;
    },
    {.autoDispose = true}};

const FutureProviderFamily<JsonWert, qint64> nachtragDetailProvider{
    QStringLiteral("nachtragDetail"),
    [](Ref ref, qint64 nachtragId) -> QCoro::Task<JsonWert> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        JsonWert detail = co_await repository->detail(nachtragId);
        co_return detail;
    },
    {.autoDispose = true}};

const FutureProviderFamily<JsonWert, qint64> nachtraegeListeProvider{
    QStringLiteral("nachtraegeListe"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<JsonWert> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(nachtragRepositoryProvider);
        JsonWert liste = co_await repository->liste(projektId);
        co_return liste;
    },
    {.autoDispose = true}};

} // namespace quorvel

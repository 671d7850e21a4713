#include "personal_providers.h"

#include "core/api/api_providers.h"
#include "core/polling.h"

namespace quorvel {

const Provider<std::shared_ptr<PersonalRepository>> personalRepositoryProvider{
    QStringLiteral("personalRepository"),
    [](Ref &ref) { return std::make_shared<PersonalRepository>(ref.watch(apiClientProvider)); }};

const FutureProviderFamily<QList<Bedarf>, qint64> personalListProvider{
    QStringLiteral("personalList"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<QList<Bedarf>> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(personalRepositoryProvider);
        QList<Bedarf> liste = co_await repository->listForProject(projektId);
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<Bedarf, qint64> bedarfDetailProvider{
    QStringLiteral("bedarfDetail"),
    [](Ref ref, qint64 bedarfId) -> QCoro::Task<Bedarf> {
        ref.watch(pollingTickProvider);
        const auto repository = ref.watch(personalRepositoryProvider);
        Bedarf bedarf = co_await repository->show(bedarfId);
        co_return bedarf;
    },
    {.autoDispose = true}};

} // namespace quorvel

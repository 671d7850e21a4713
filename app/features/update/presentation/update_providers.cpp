/*
 * Defines the providers that connect the update feature: the own version, the update state, the
 * installer and the changelog. The changelog is fetched through the repository provider, so the
 * dialog and the fetch share one repository.
 */
#include "update_providers.h"

#include "core/anwendung.h"
#include "core/platform/dienste.h"
#include "features/update/data/aktualisierer.h"
#include "features/update/data/changelogrepository.h"

namespace quorvel {

const FutureProvider<std::optional<AppVersion>> eigeneVersionProvider(
    QStringLiteral("eigeneVersion"), [](Ref) -> QCoro::Task<std::optional<AppVersion>> {
        // A failure becomes an absent version instead of an error, which matters to
        // UpdateController::pruefe(): it awaits this value outside its own try block.
        try {
            // Without a host (tests) the version of this build, without a build number.
            const PaketInfo paket = plattform::paketInfo().value_or(PaketInfo{anwendungsVersion(), QString()});
            co_return AppVersion::ausPaket(paket.version, paket.buildNummer);
        } catch (const std::exception &) {
            co_return std::nullopt;
        }
    });

const NotifierProvider<UpdateController> updateControllerProvider(QStringLiteral("updateController"));

const Provider<std::shared_ptr<Aktualisierer>> aktualisiererProvider(QStringLiteral("aktualisierer"), [](Ref &) {
    return std::shared_ptr<Aktualisierer>(
        std::make_shared<SparkleAktualisierer>(std::make_unique<DownloadAktualisierer>()));
});

const Provider<std::shared_ptr<ChangelogRepository>> changelogRepositoryProvider(
    QStringLiteral("changelogRepository"), [](Ref &) { return std::make_shared<ChangelogRepository>(); });

// `ref` is taken by value because a coroutine keeps its parameters across a suspension, while a
// reference could outlive its target.
const FutureProvider<ChangelogListe> changelogProvider(QStringLiteral("changelog"), [](Ref ref) -> QCoro::Task<ChangelogListe> {
    const auto repository = ref.watch(changelogRepositoryProvider);
    ChangelogListe liste = co_await repository->holen();
    co_return liste;
});

} // namespace quorvel

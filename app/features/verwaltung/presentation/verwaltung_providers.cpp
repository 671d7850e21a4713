#include "verwaltung_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<VerwaltungRepository>> verwaltungRepositoryProvider{
    QStringLiteral("verwaltungRepository"),
    [](Ref &ref) { return std::make_shared<VerwaltungRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<BenutzerListe> benutzerListeProvider{
    QStringLiteral("benutzerListe"),
    [](Ref ref) -> QCoro::Task<BenutzerListe> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        BenutzerListe liste = co_await repository->benutzer();
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<BenutzerFormDaten, DatensatzId> benutzerFormProvider{
    QStringLiteral("benutzerForm"),
    [](Ref ref, DatensatzId schluessel) -> QCoro::Task<BenutzerFormDaten> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        if (schluessel.id) {
            BenutzerFormDaten daten = co_await repository->benutzerDetail(*schluessel.id);
            co_return daten;
        }
        BenutzerFormDaten daten = co_await repository->benutzerNeu();
        co_return daten;
    },
    {.autoDispose = true}};

const FutureProvider<VorlagenListe> vorlagenListeProvider{
    QStringLiteral("vorlagenListe"),
    [](Ref ref) -> QCoro::Task<VorlagenListe> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        VorlagenListe liste = co_await repository->vorlagen();
        co_return liste;
    },
    {.autoDispose = true}};

const FutureProviderFamily<VorlageFormDaten, DatensatzId> vorlageFormProvider{
    QStringLiteral("vorlageForm"),
    [](Ref ref, DatensatzId schluessel) -> QCoro::Task<VorlageFormDaten> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        if (schluessel.id) {
            VorlageFormDaten daten = co_await repository->vorlageDetail(*schluessel.id);
            co_return daten;
        }
        VorlageFormDaten daten = co_await repository->vorlageNeu();
        co_return daten;
    },
    {.autoDispose = true}};

const FutureProvider<Einstellungen> einstellungenProvider{
    QStringLiteral("einstellungen"),
    [](Ref ref) -> QCoro::Task<Einstellungen> {
        const auto repository = ref.watch(verwaltungRepositoryProvider);
        Einstellungen einstellungen = co_await repository->einstellungen();
        co_return einstellungen;
    },
    {.autoDispose = true}};

} // namespace quorvel

/*
 * Defines the providers by binding repository methods, as member pointers, to the reading
 * templates. Data flows in a chain: the repository provider watches the API client, and the
 * reading providers watch the repository, so a new client reaches them through it.
 */
#include "verwaltung_providers.h"

#include "core/api/api_providers.h"

namespace quorvel {

const Provider<std::shared_ptr<VerwaltungRepository>> verwaltungRepositoryProvider{
    QStringLiteral("verwaltungRepository"),
    [](Ref &ref) { return std::make_shared<VerwaltungRepository>(ref.watch(apiClientProvider)); }};

const FutureProvider<BenutzerListe> benutzerListeProvider =
    verwaltung_lesen::leseProvider(QStringLiteral("benutzerListe"), &VerwaltungRepository::benutzer);

// The first method loads an existing record by its id, the second takes no id and serves a new
// one. Their signatures differ, so swapping them does not compile.
const FutureProviderFamily<BenutzerFormDaten, DatensatzId> benutzerFormProvider = verwaltung_lesen::formularProvider(
    QStringLiteral("benutzerForm"), &VerwaltungRepository::benutzerDetail, &VerwaltungRepository::benutzerNeu);

const FutureProvider<VorlagenListe> vorlagenListeProvider =
    verwaltung_lesen::leseProvider(QStringLiteral("vorlagenListe"), &VerwaltungRepository::vorlagen);

const FutureProviderFamily<VorlageFormDaten, DatensatzId> vorlageFormProvider = verwaltung_lesen::formularProvider(
    QStringLiteral("vorlageForm"), &VerwaltungRepository::vorlageDetail, &VerwaltungRepository::vorlageNeu);

const FutureProvider<Einstellungen> einstellungenProvider =
    verwaltung_lesen::leseProvider(QStringLiteral("einstellungen"), &VerwaltungRepository::einstellungen);

} // namespace quorvel

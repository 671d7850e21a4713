/*
 * Defines the providers through which the venue screens load and share data. The loads watch a
 * repository, which in turn watches the API client, and the list also watches the filter, so a
 * change further up leads to a new load below. Filter and search flag watch the session and fall
 * back to their defaults when it changes. File dialog, openers and clock are providers too, so
 * that screens get them from the container instead of calling the system directly.
 */
#include "venue_providers.h"

#include "core/api/api_providers.h"
#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/datei_oeffnen.h"
#include "core/datei_waehlen.h"
#include "core/storage/storage_providers.h"

#include <QFileInfo>
#include <QUrlQuery>

namespace quorvel::venues {

namespace {

// Shared by the loads of venue data below. The countries do not use it: they leave out
// autoDispose, as their list is not tied to one venue or page.
const ProviderOptionen venueDaten{.autoDispose = true, .retry = false};

} // namespace

// Has to cover the same fields as the comparison of the key; a field added to one belongs in the
// other, or equal keys could get different hashes and be loaded twice.
size_t qHash(const KarteSchluessel &s, size_t seed)
{
    return qHashMulti(seed, s.venue, s.version);
}

size_t qHash(const DateiSchluessel &s, size_t seed)
{
    return qHashMulti(seed, s.datei, s.venue, s.vorschau);
}

// The session's value is not used; watching it is what makes build() run again and drop the old
// search text, switches and page number.
VenueFilter VenueFilterController::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return {};
}

// Starts out as true and stays so until a caller reports through nichtDa() that the search is
// missing.
bool VenueSucheDa::build(Ref ref)
{
    ref.watch(sitzungProvider);
    return true;
}

QCoro::Task<QList<GewaehlteDatei>> SystemDateiQuelle::waehle()
{
    // The endings are listed in small and in capital letters; a mixed form such as "Jpg" is not
    // among them.
    const QStringList endungen{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                               QStringLiteral("webp"), QStringLiteral("pdf"),  QStringLiteral("JPG"),
                               QStringLiteral("JPEG"), QStringLiteral("PNG"),  QStringLiteral("WEBP"),
                               QStringLiteral("PDF")};
    const QStringList pfade = co_await datei_waehlen::dateienWaehlen(QStringLiteral("Bilder und PDF"), endungen);
    QList<GewaehlteDatei> dateien;
    for (const QString &pfad : pfade) {
        const QFileInfo info(pfad);
        // Cuts after the last separator of either kind: in "/tmp/a.jpg" it is at 4, so the name
        // starts at 5. Without a separator both searches give -1 and the whole path is the name.
        const qsizetype schnitt = std::max(pfad.lastIndexOf(u'/'), pfad.lastIndexOf(u'\\'));
        // A size of 0 stands for a missing file as well as for an empty one.
        dateien.append({pfad, pfad.mid(schnitt + 1), info.exists() ? info.size() : 0});
    }
    co_return dateien;
}

const Provider<std::shared_ptr<VenueRepository>> venueRepositoryProvider{
    QStringLiteral("venueRepository"),
    [](Ref &ref) { return std::make_shared<VenueRepository>(ref.watch(apiClientProvider)); }};

const Provider<std::shared_ptr<ProjektVenueRepository>> projektVenueRepositoryProvider{
    QStringLiteral("projektVenueRepository"),
    [](Ref &ref) { return std::make_shared<ProjektVenueRepository>(ref.watch(apiClientProvider)); }};

const NotifierProvider<VenueFilterController> venueFilterProvider{QStringLiteral("venueFilter")};

const FutureProvider<VenueSeite> venueListeProvider{
    QStringLiteral("venueListe"),
    [](Ref ref) -> QCoro::Task<VenueSeite> {
        // Watched, not read: each new filter from setze() makes this load run again with the new
        // values.
        const VenueFilter f = ref.watch(venueFilterProvider);
        const auto repository = ref.watch(venueRepositoryProvider);
        VenueSeite seite = co_await repository->liste(f.suche, f.ohnePosition, f.seite, f.stillgelegte);
        co_return seite;
    },
    venueDaten};

const FutureProviderFamily<VenueDetail, qint64> venueDetailProvider{
    QStringLiteral("venueDetail"),
    [](Ref ref, qint64 id) -> QCoro::Task<VenueDetail> {
        const auto repository = ref.watch(venueRepositoryProvider);
        VenueDetail detail = co_await repository->detail(id);
        co_return detail;
    },
    venueDaten};

// The version is part of the key, so a redrawn map with a new version is a separate entry and an
// old picture is not shown for it.
const FutureProviderFamily<QByteArray, KarteSchluessel> venueKarteProvider{
    QStringLiteral("venueKarte"),
    [](Ref ref, KarteSchluessel s) -> QCoro::Task<QByteArray> {
        const auto repository = ref.watch(venueRepositoryProvider);
        QByteArray bild = co_await repository->karte(s.venue, s.version);
        co_return bild;
    },
    venueDaten};

const FutureProviderFamily<QByteArray, DateiSchluessel> venueDateiProvider{
    QStringLiteral("venueDatei"),
    [](Ref ref, DateiSchluessel s) -> QCoro::Task<QByteArray> {
        const auto repository = ref.watch(venueRepositoryProvider);
        QByteArray bytes = co_await repository->datei(s.venue, s.datei, s.vorschau);
        co_return bytes;
    },
    venueDaten};

// Falls back to the built-in countries both when the request fails and when the server answers
// with an empty list, so country fields have something to offer.
const FutureProvider<QList<Land>> venueLaenderProvider{
    QStringLiteral("venueLaender"),
    [](Ref ref) -> QCoro::Task<QList<Land>> {
        ref.watch(sitzungProvider);
        const auto repository = ref.watch(venueRepositoryProvider);
        QList<Land> laender;
        try {
            laender = co_await repository->laender();
        } catch (const Abgebrochen &) {
            // A cancelled load must not end as a success with the built-in list, so this one
            // exception is passed on, ahead of the catch-all below.
            throw;
        } catch (...) {
            // An older server without the list, or none reachable: the built-in countries serve.
        }
        co_return laender.isEmpty() ? venue_pruefung::eingebauteLaender() : laender;
    },
    {.retry = false}};

const NotifierProvider<VenueSucheDa> venueSucheDaProvider{QStringLiteral("venueSucheDa")};

// Asks for the current clock at each call instead of keeping one, so a clock exchanged later takes
// effect.
const Provider<VenueUhr> venueUhrProvider{QStringLiteral("venueUhr"), [](Ref &) {
                                              return VenueUhr([] { return Uhr::aktuell().jetzt(); });
                                          }};

const Provider<std::shared_ptr<VenueDateiQuelle>> venueDateiQuelleProvider{
    QStringLiteral("venueDateiQuelle"),
    [](Ref &) { return std::shared_ptr<VenueDateiQuelle>(std::make_shared<SystemDateiQuelle>()); }};

const Provider<VenueDateiOeffner> venueDateiOeffnerProvider{
    QStringLiteral("venueDateiOeffner"), [](Ref &) { return VenueDateiOeffner(&datei_oeffnen::dateiOeffnen); }};

const Provider<VenueAdresseOeffner> venueAdresseOeffnerProvider{
    QStringLiteral("venueAdresseOeffner"), [](Ref &) { return VenueAdresseOeffner(&datei_oeffnen::adresseOeffnen); }};

const FutureProviderFamily<ProjektVenuen, qint64> projektVenuenProvider{
    QStringLiteral("projektVenuen"),
    [](Ref ref, qint64 projektId) -> QCoro::Task<ProjektVenuen> {
        const auto repository = ref.watch(projektVenueRepositoryProvider);
        ProjektVenuen venuen = co_await repository->laden(projektId);
        co_return venuen;
    },
    venueDaten};

namespace venue_providers {

// For "/karte?v=12" the question mark is at 6, the query is "v=12" and the result "12". Percent
// codes are decoded, so "a%20b" becomes "a b". A query without "v" gives an empty string, like an
// address without a query.
QString karteVersion(const QString &adresse)
{
    const qsizetype frage = adresse.indexOf(u'?');
    if (frage < 0)
        return QString();
    return QUrlQuery(adresse.mid(frage + 1)).queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded);
}

} // namespace venue_providers
} // namespace quorvel::venues

/*
 * Reads and changes the venues of a project over the API. Every method returns the whole
 * ProjektVenuen parsed from the server's answer, so a caller can replace its state after a change
 * without loading again. The changes differ only in path and body and all go through stand();
 * laden() is the one GET.
 */
#include "projekt_venue_repository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel::venues {

namespace {

// venuesPfad(7, "/eintrag") gives "/projekte/7/venues/eintrag". `rest` is appended after the
// number is filled in and must bring its own slash.
QString venuesPfad(qint64 projektId, const QString &rest = {})
{
    return QStringLiteral("/projekte/%1/venues").arg(projektId) + rest;
}

// pvPfad(7, 3, "/dispo") gives "/projekte/7/venues/3/dispo".
QString pvPfad(qint64 projektId, qint64 pv, const QString &rest)
{
    return venuesPfad(projektId, QStringLiteral("/%1").arg(pv)) + rest;
}

} // namespace

ProjektVenueRepository::ProjektVenueRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Path and body are taken by value, so the coroutine owns them while it waits for the answer.
QCoro::Task<ProjektVenuen> ProjektVenueRepository::stand(QString pfad, JsonWert koerper, bool neu)
{
    JsonWert antwort;
    // `neu` is for requests that add something, where a repeat must not count twice; the other
    // changes use a plain post.
    if (neu)
        antwort = co_await einmalig::postEinmal(m_client, pfad, koerper);
    else
        antwort = co_await m_client->post(pfad, koerper);
    co_return ProjektVenuen::fromJson(parse::asMap(antwort));
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::laden(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(venuesPfad(projektId));
    co_return ProjektVenuen::fromJson(parse::asMap(antwort));
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::aufnehmen(qint64 projektId, qint64 venueId, bool ersetzen)
{
    JsonWert koerper = JsonWert::objekt({{"venue_id", venueId}});
    // Sent only when wanted: without `ersetzen` the field is missing from the body, not "0".
    if (ersetzen)
        koerper.setze(QStringLiteral("ersetzen"), QStringLiteral("1"));
    // The venue joins the project once however often the press is repeated after no answer.
    ProjektVenuen v = co_await stand(venuesPfad(projektId), std::move(koerper), true);
    co_return v;
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::setzeEintrag(qint64 projektId, qint64 eintragId, QString typ,
                                                                qint64 pv)
{
    // The entry is identified by `typ` and `sid` together, and `pv` travels in the body here, not
    // in the path.
    JsonWert koerper = JsonWert::objekt({{"typ", typ}, {"sid", eintragId}, {"pv", pv}});
    ProjektVenuen v = co_await stand(venuesPfad(projektId, QStringLiteral("/eintrag")), std::move(koerper));
    co_return v;
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::setzeWahl(qint64 projektId, QString art, qint64 pv)
{
    JsonWert koerper = JsonWert::objekt({{"art", art}, {"pv", pv}});
    ProjektVenuen v = co_await stand(venuesPfad(projektId, QStringLiteral("/waehle")), std::move(koerper));
    co_return v;
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::setzeDispo(qint64 projektId, qint64 pv, bool inDispo)
{
    // Unlike `ersetzen` above, this field is sent in both cases, since "0" is a change of its own.
    JsonWert koerper = JsonWert::objekt({{"in_dispo", inDispo ? QStringLiteral("1") : QStringLiteral("0")}});
    ProjektVenuen v = co_await stand(pvPfad(projektId, pv, QStringLiteral("/dispo")), std::move(koerper));
    co_return v;
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::entfernen(qint64 projektId, qint64 pv)
{
    // Removal is a POST to "/weg" as well, so that it too answers with the venues that result.
    ProjektVenuen v = co_await stand(pvPfad(projektId, pv, QStringLiteral("/weg")));
    co_return v;
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::ausVenueAktualisieren(qint64 projektId, qint64 pv)
{
    ProjektVenuen v = co_await stand(pvPfad(projektId, pv, QStringLiteral("/aktualisieren")));
    co_return v;
}

QCoro::Task<ProjektVenuen> ProjektVenueRepository::zumHauptort(qint64 projektId, qint64 pv)
{
    ProjektVenuen v = co_await stand(pvPfad(projektId, pv, QStringLiteral("/haupt")));
    co_return v;
}

} // namespace quorvel::venues

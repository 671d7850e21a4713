/*
 * Handles the partner side of the network: the partner state, named partner actions, the matching
 * of suppliers and the search in the directory. Every path hangs below `partnerPfad`, and only
 * `laden` uses GET; the others post, each with its own waiting time instead of the client's
 * default. Answers are read as an object first and then field by field, while the client's
 * exceptions pass through, apart from the 404 that `laden` turns into an empty result.
 */
#include "netz_partner_repository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/parse.h"

#include <QUrl>

namespace quorvel {

namespace {
const QString partnerPfad = QStringLiteral("/netz/partner");
}

NetzPartnerRepository::NetzPartnerRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::optional<NetzPartnerStand>> NetzPartnerRepository::laden()
{
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(partnerPfad);
    } catch (const ApiException &e) {
        // A 404 is an ordinary state here, not a failure; the rest is thrown on unchanged.
        if (e.statusCode() != 404)
            throw;
        co_return std::nullopt;
    }
    co_return NetzPartnerStand::fromJson(parse::asMap(antwort));
}

QCoro::Task<NetzPartnerAntwort> NetzPartnerRepository::handeln(QString aktion, JsonWert daten)
{
    // The action names are the client's own; encoded all the same, so that one stays one segment.
    const QString pfad = partnerPfad + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(aktion));
    const JsonWert antwort = co_await m_client->post(pfad, std::move(daten), QString(), handelnWartezeit);
    NetzPartnerAntwort ergebnis;
    // The whole object is kept beside the message, so that a caller can read further fields that
    // belong to its action.
    ergebnis.antwort = parse::asMap(antwort);
    ergebnis.meldung = parse::asText(ergebnis.antwort["meldung"]).value_or(QString());
    co_return ergebnis;
}

QCoro::Task<QList<LieferantImNetz>> NetzPartnerRepository::lieferanten()
{
    const JsonWert antwort =
        co_await m_client->post(partnerPfad + QStringLiteral("/lieferanten"), JsonWert(), QString(), suchWartezeit);
    QList<LieferantImNetz> liste;
    // The hits keep the server's order. An exception while reading one entry ends the whole call,
    // so no partial list is returned.
    for (const JsonWert &eintrag : parse::asList(parse::asMap(antwort)["treffer"]))
        liste.append(LieferantImNetz::fromJson(parse::asMap(eintrag)));
    co_return liste;
}

QCoro::Task<SuchErgebnis> NetzPartnerRepository::suchen(QString wort)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("wort"), std::move(wort)}});
    const JsonWert antwort =
        co_await m_client->post(partnerPfad + QStringLiteral("/suche"), koerper, QString(), suchWartezeit);
    // Held in a local because two fields are read from it, "treffer" and "mehr".
    const JsonObjekt objekt = parse::asMap(antwort);
    SuchErgebnis ergebnis;
    for (const JsonWert &eintrag : parse::asList(objekt["treffer"]))
        ergebnis.treffer.append(VerzeichnisTreffer::fromJson(parse::asMap(eintrag)));
    // "mehr" is handed on as the server states it; it is not worked out from the number of hits.
    ergebnis.mehr = parse::asBool(objekt["mehr"]);
    co_return ergebnis;
}

} // namespace quorvel

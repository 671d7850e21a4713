/*
 * Turns each request about a project's dispatch into one HTTP call and the answer into the types
 * of dispo.h. The methods are coroutines that build their path with dispoPfad, await the client
 * and parse what comes back; the shared client is their only state. Only blatt hands the bytes on
 * unparsed.
 */
#include "disporepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// rest brings its own leading slash: 7 and "/dispo" give "/projekte/7/dispo".
QString dispoPfad(qint64 projektId, const char *rest)
{
    return QStringLiteral("/projekte/") + QString::number(projektId) + QLatin1String(rest);
}

} // namespace

DispoRepository::DispoRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Dispo> DispoRepository::dispo(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(dispoPfad(projektId, "/dispo"));
    co_return Dispo::fromJson(antwort);
}

QCoro::Task<QByteArray> DispoRepository::blatt(qint64 projektId)
{
    QByteArray bytes = co_await m_client->getBytes(dispoPfad(projektId, "/dispo/blatt"));
    co_return bytes;
}

QCoro::Task<QList<Beteiligter>> DispoRepository::beteiligte(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(dispoPfad(projektId, "/dispo/beteiligte"));
    co_return parse::asListeVon<Beteiligter>(antwort["beteiligte"]);
}

// The texts are taken by value, because a coroutine's frame keeps copies of such parameters, while
// references could dangle once it is suspended.
QCoro::Task<DispoVersandErgebnis> DispoRepository::senden(qint64 projektId, QStringList empfaenger,
                                                          QString idempotenzSchluessel,
                                                          std::optional<QString> antwortAn)
{
    JsonListe keys;
    for (const QString &key : empfaenger)
        keys.append(key);
    JsonObjekt felder{{QStringLiteral("empfaenger"), std::move(keys)}};
    if (antwortAn)
        felder.setze(QStringLiteral("antwort_an"), *antwortAn);
    const JsonWert koerper(std::move(felder));
    const std::optional<ApiClient::Dauer> wartezeit = std::chrono::seconds(sendenWartezeitSekunden);
    const JsonWert antwort =
        co_await m_client->post(dispoPfad(projektId, "/dispo/senden"), koerper, idempotenzSchluessel, wartezeit);
    co_return DispoVersandErgebnis::fromJson(antwort);
}

} // namespace quorvel

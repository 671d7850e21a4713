#include "freelancerrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

#include <QUrl>

namespace quorvel {

FreelancerRepository::FreelancerRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString FreelancerRepository::pfad(qint64 id, const char *rest)
{
    return QStringLiteral("/freelancer/") + QString::number(id) + QLatin1String(rest);
}

Freelancer FreelancerRepository::_freelancer(const JsonWert &antwort)
{
    const JsonWert objekt = parse::asMap(antwort);
    const JsonWert &innen = objekt["freelancer"];
    return Freelancer::fromJson(innen.isMap() ? innen : objekt);
}

QCoro::Task<FreelancerListe> FreelancerRepository::liste(std::optional<qint64> gewerk, std::optional<QString> status,
                                                         QString suche)
{
    ApiClient::Werte query;
    if (!suche.isEmpty())
        query.append({QStringLiteral("q"), suche});
    if (status && !status->isEmpty())
        query.append({QStringLiteral("status"), *status});
    if (gewerk)
        query.append({QStringLiteral("gewerk"), *gewerk});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/freelancer"), query);
    co_return FreelancerListe::fromJson(parse::asMap(antwort));
}

QCoro::Task<Freelancer> FreelancerRepository::detail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(pfad(id));
    co_return _freelancer(antwort);
}

QCoro::Task<std::optional<QString>> FreelancerRepository::portalAnsicht(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(pfad(id, "/ansicht"));
    const JsonWert &url = antwort["url"];
    if (!url.isText() || !url.toText().startsWith(QLatin1String("http")))
        co_return std::nullopt;
    // Only a web address goes to the system's opener: "httpfoo:" would start whatever handles
    // that scheme.
    const QString scheme = QUrl(url.toText()).scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        co_return std::nullopt;
    co_return url.toText();
}

QCoro::Task<FreelancerAngelegt> FreelancerRepository::anlegen(JsonObjekt felder, QString idempotenzSchluessel)
{
    const JsonWert koerper(std::move(felder));
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/freelancer"), koerper, idempotenzSchluessel);
    FreelancerAngelegt angelegt{_freelancer(antwort), Einladung::aus(parse::asMap(antwort)["einladung"])};
    co_return angelegt;
}

QCoro::Task<Freelancer> FreelancerRepository::bearbeiten(qint64 id, JsonObjekt aenderung)
{
    const JsonWert koerper(std::move(aenderung));
    const JsonWert antwort = co_await m_client->post(pfad(id, "/bearbeiten"), koerper);
    co_return _freelancer(antwort);
}

QCoro::Task<Freelancer> FreelancerRepository::gewerkeSpeichern(qint64 id, JsonListe gewerke)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("gewerke"), std::move(gewerke)}});
    const JsonWert antwort = co_await m_client->post(pfad(id, "/gewerke"), koerper);
    co_return _freelancer(antwort);
}

QCoro::Task<Freelancer> FreelancerRepository::skillsSpeichern(qint64 id, JsonListe skills)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("skills"), std::move(skills)}});
    const JsonWert antwort = co_await m_client->post(pfad(id, "/skills"), koerper);
    co_return _freelancer(antwort);
}

} // namespace quorvel

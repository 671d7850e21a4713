/*
 * Turns calls about freelancers into requests below "/freelancer" and the JSON answers into model
 * objects. Each coroutine builds its path, adds a query or a body where it has one, awaits the
 * client and reads the answer into its result. The list and the detail are fetched with GET;
 * changes, including the removal of an absence, go out as POST. The shared client is the only
 * state, so one call does not depend on an earlier one.
 */
#include "freelancerrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

#include <QUrl>

namespace quorvel {

FreelancerRepository::FreelancerRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Puts the id between the fixed prefix and `rest`, which must bring its own leading slash: id 7
// with "/status" gives "/freelancer/7/status", and the default `rest` gives "/freelancer/7".
QString FreelancerRepository::pfad(qint64 id, const char *rest)
{
    return QStringLiteral("/freelancer/") + QString::number(id) + QLatin1String(rest);
}

// Accepts both a wrapped and a bare record. `innen` refers into `objekt`, which is why that is a
// named local that lasts until the parsing is done.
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
    // Tested for presence only, so an id of 0 would be sent too, whereas an empty status is
    // dropped above.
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

// Reads the same answer twice: the invitation is looked up beside the "freelancer" object, at the
// top level, not inside it.
FreelancerMitEinladung FreelancerRepository::_mitEinladung(const JsonWert &antwort)
{
    return {_freelancer(antwort), Einladung::aus(parse::asMap(antwort)["einladung"])};
}

QCoro::Task<FreelancerMitEinladung> FreelancerRepository::anlegen(JsonObjekt felder, QString idempotenzSchluessel)
{
    const JsonWert koerper(std::move(felder));
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/freelancer"), koerper, idempotenzSchluessel);
    co_return _mitEinladung(antwort);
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

QCoro::Task<Freelancer> FreelancerRepository::abwesenheitEintragen(qint64 id, QString von, QString bis, QString grund,
                                                                   QString notiz, QString schluessel)
{
    // All four keys are sent every time; an empty `bis` travels as "date_to": "" instead of being
    // left out.
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("date_from"), std::move(von)},
                                               {QStringLiteral("date_to"), std::move(bis)},
                                               {QStringLiteral("reason"), std::move(grund)},
                                               {QStringLiteral("note"), std::move(notiz)}});
    const JsonWert antwort = co_await m_client->post(pfad(id, "/abwesend"), koerper, schluessel);
    co_return _freelancer(antwort);
}

QCoro::Task<Freelancer> FreelancerRepository::abwesenheitLoeschen(qint64 id, qint64 abwesenheitId)
{
    // The absence's id follows the freelancer's: 7 and 3 give "/freelancer/7/abwesend/3/weg".
    const QString weg = pfad(id, "/abwesend/") + QString::number(abwesenheitId) + QStringLiteral("/weg");
    const JsonWert antwort = co_await m_client->post(weg);
    co_return _freelancer(antwort);
}

QCoro::Task<FreelancerMitEinladung> FreelancerRepository::statusSetzen(qint64 id, QString status)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("status"), std::move(status)}});
    const JsonWert antwort = co_await m_client->post(pfad(id, "/status"), koerper);
    co_return _mitEinladung(antwort);
}

QCoro::Task<Einladung> FreelancerRepository::einladen(qint64 id, QString schluessel)
{
    // The empty JsonWert fills the body's place so that the key can follow as the third argument.
    const JsonWert antwort = co_await m_client->post(pfad(id, "/einladen"), JsonWert(), schluessel);
    // Here the answer itself is the invitation, not a member of it. The fallback text applies only
    // when the answer is no object; an object without "meldung" yields an empty message.
    co_return Einladung::aus(antwort).value_or(Einladung{QStringLiteral("Keine Antwort vom Server.")});
}

} // namespace quorvel

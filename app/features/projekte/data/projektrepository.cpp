/*
 * Builds the project requests and turns their answers into models. Each method puts together a
 * path, query or body, awaits the client and, where the answer matters, passes it through
 * parse::asMap to a fromJson or a list reader. The methods here share only the client and keep
 * nothing between calls, so they can be called in any order.
 */
#include "projektrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

#include <stdexcept>

namespace quorvel {

ProjektRepository::ProjektRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Project 12 with the rest "/status" gives "/projekte/12/status"; without a rest the path names
// the project itself.
QString ProjektRepository::pfad(qint64 projektId, const QString &rest)
{
    return QStringLiteral("/projekte/") + QString::number(projektId) + rest;
}

QCoro::Task<ProjektDetail> ProjektRepository::detail(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(pfad(projektId));
    co_return ProjektDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<ProjekteSeite> ProjektRepository::liste(qint64 seite, QString status, QString suche)
{
    // A call for seite 2 with both filters empty sends just seite=2 and anzahl=40.
    ApiClient::Werte query;
    if (!suche.isEmpty())
        query.append({QStringLiteral("q"), suche});
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    query.append({QStringLiteral("seite"), seite});
    query.append({QStringLiteral("anzahl"), seitenGroesse});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte"), query);
    co_return ProjekteSeite::fromJson(parse::asMap(antwort));
}

QCoro::Task<QList<ProjektVorschlag>> ProjektRepository::vorschlaege(QString suche, bool laufend,
                                                                    std::optional<QList<qint64>> ids)
{
    ApiClient::Werte query;
    if (!suche.isEmpty()) {
        query.append({QStringLiteral("q"), suche});
    } else if (laufend == ids.has_value()) {
        // laufend and ids.has_value() are equal when neither or both are given. Past this check
        // exactly one of them is set, which is why the last branch may dereference ids. As this is
        // a coroutine, the exception reaches the caller when it awaits the task.
        throw std::invalid_argument("Entweder suche, laufend oder ids - genau eines von dreien.");
    } else if (ids && ids->isEmpty()) {
        // Has to be decided before the branches below, or the join would send an ids parameter
        // without a value.
        co_return QList<ProjektVorschlag>();
    } else if (laufend) {
        query.append({QStringLiteral("laufend"), QStringLiteral("1")});
    } else {
        QStringList liste;
        for (qint64 id : *ids)
            liste.append(QString::number(id));
        // The ids 3, 7 and 9 go out as the one value "3,7,9".
        query.append({QStringLiteral("ids"), liste.join(u',')});
    }
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/vorschlaege"), query);
    QList<ProjektVorschlag> treffer;
    for (const JsonWert &element : projekt_json::pflichtListe(parse::asMap(antwort)["treffer"], QStringLiteral("treffer"))) {
        // Elements that are no object are skipped, so the result can be shorter than the list that
        // came.
        if (element.isMap())
            treffer.append(ProjektVorschlag::fromJson(element));
    }
    co_return treffer;
}

QCoro::Task<FormularOptionen> ProjektRepository::formularOptionen(std::optional<qint64> kunde,
                                                                  std::optional<qint64> projekt)
{
    ApiClient::Werte query;
    if (kunde && *kunde > 0)
        query.append({QStringLiteral("kunde"), *kunde});
    if (projekt && *projekt > 0)
        query.append({QStringLiteral("projekt"), *projekt});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projektformular"), query);
    co_return FormularOptionen::fromJson(parse::asMap(antwort));
}

QCoro::Task<ProjektDetail> ProjektRepository::anlegen(JsonObjekt werte, QString idempotenzSchluessel)
{
    const JsonWert koerper(werte);
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/projekte"), koerper, idempotenzSchluessel);
    // The project returned is read from the server's answer, not from werte, so it shows what the
    // server made of the form.
    co_return ProjektDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<ProjektDetail> ProjektRepository::bearbeiten(qint64 projektId, JsonObjekt werte)
{
    const JsonWert koerper(werte);
    const JsonWert antwort = co_await m_client->post(pfad(projektId, QStringLiteral("/bearbeiten")), koerper);
    // The answer holds the whole project although werte may carry only a few keys, so the caller
    // can replace its old copy with it.
    co_return ProjektDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<> ProjektRepository::loeschen(qint64 projektId)
{
    // The content of the answer is not used, but awaiting it is what hands a failure on to the
    // caller.
    co_await m_client->post(pfad(projektId, QStringLiteral("/loeschen")));
}

QCoro::Task<QList<Materialkonflikt>> ProjektRepository::statusSetzen(qint64 projektId, QString status)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("status"), status}});
    const JsonWert antwort = co_await m_client->post(pfad(projektId, QStringLiteral("/status")), koerper);
    QList<Materialkonflikt> konflikte;
    // Conflicts are read from an answer that succeeded; a refused change throws at the post above
    // and never gets here.
    for (const JsonObjekt &k : projekt_json::listeVonMaps(parse::asMap(antwort)["konflikte"]))
        konflikte.append(Materialkonflikt::fromJson(k));
    co_return konflikte;
}

QCoro::Task<QList<JsonObjekt>> ProjektRepository::kontakteSpeichern(qint64 projektId, JsonListe kontakte)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("kontakte"), kontakte}});
    const JsonWert antwort = co_await m_client->post(pfad(projektId, QStringLiteral("/kontakte")), koerper);
    // The people stay raw JSON objects here; no model is built from them.
    co_return projekt_json::listeVonMaps(parse::asMap(antwort)["kontakte"]);
}

} // namespace quorvel

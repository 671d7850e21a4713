/*
 * Turns each customer operation into one request to the ApiClient and the answer into a model.
 * Reads go out as GET and changes as POST, with the record and the action in the path that pfad()
 * builds. The answer passes through parse::asMap and then the model's fromJson, whose failure on a
 * record without a usable id reaches the caller through the awaited task. The class keeps no state
 * besides the shared client, so calls do not depend on one another.
 */
#include "kundenrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel {

KundenRepository::KundenRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString KundenRepository::pfad(qint64 id, const QString &rest)
{
    // `rest` has to bring its own leading slash: pfad(12, "/bearbeiten") gives
    // "/kunden/12/bearbeiten", and without it the id and the action would run together.
    return QStringLiteral("/kunden/") + QString::number(id) + rest;
}

// The search text is taken by value, as are the texts and objects of the other calls: a coroutine
// keeps its own copy across a suspension, while a reference could outlive the caller's object.
QCoro::Task<KundenSeite> KundenRepository::liste(qint64 seite, bool stillgelegte, QString suche, bool lieferanten)
{
    ApiClient::Werte query;
    const auto eins = QStringLiteral("1");
    if (!suche.isEmpty())
        query.append({QStringLiteral("q"), suche});
    if (stillgelegte)
        query.append({QStringLiteral("inaktiv"), eins});
    // Page 1 and anything below send no page key. Page 2 of the suppliers matching "Bau" asks with
    // q=Bau, seite=2 and lieferant=1.
    if (seite > 1)
        query.append({QStringLiteral("seite"), QString::number(seite)});
    if (lieferanten)
        query.append({QStringLiteral("lieferant"), eins});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/kunden"), query);
    co_return KundenSeite::fromJson(parse::asMap(antwort));
}

QCoro::Task<KundeDetail> KundenRepository::detail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(pfad(id));
    co_return KundeDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<QList<BriefkopfWahl>> KundenRepository::briefkopfOptionen()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/kunden/optionen"));
    co_return briefkopfOptionenAus(antwort);
}

// Kept apart from the request, so an answer already at hand can be read without a client.
QList<BriefkopfWahl> KundenRepository::briefkopfOptionenAus(const JsonWert &antwort)
{
    QList<BriefkopfWahl> optionen;
    for (const JsonObjekt &eintrag : parse::asMapList(parse::asMap(antwort)["briefkoepfe"])) {
        const QString id = parse::asText(eintrag["id"]).value_or(QString());
        // A missing id and an empty one are treated alike, since asText's lack of a value becomes
        // an empty text first.
        if (id.isEmpty())
            continue;
        const QString name = parse::asText(eintrag["name"]).value_or(QString());
        optionen.append({id, name.isEmpty() ? QStringLiteral("Briefkopf") : name});
    }
    return optionen;
}

// The key goes to the client beside the body, not in it, so the fields stay exactly as the caller
// built them.
QCoro::Task<KundeDetail> KundenRepository::anlegen(JsonObjekt felder, QString schluessel)
{
    const JsonWert koerper(felder);
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/kunden"), koerper, schluessel);
    co_return KundeDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<KundeDetail> KundenRepository::speichern(qint64 id, JsonObjekt felder)
{
    const JsonWert koerper(felder);
    const JsonWert antwort = co_await m_client->post(pfad(id, QStringLiteral("/bearbeiten")), koerper);
    co_return KundeDetail::fromJson(parse::asMap(antwort));
}

// Reads a KundeLoeschung instead of the customer, because the record may no longer exist
// afterwards.
QCoro::Task<KundeLoeschung> KundenRepository::loeschen(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(pfad(id, QStringLiteral("/loeschen")));
    co_return KundeLoeschung::fromJson(parse::asMap(antwort));
}

JsonWert KundenRepository::kontaktKoerper(QString vorname, QString nachname, QString position, QString email,
                                          QString telefon, QString mobil, bool hauptkontakt)
{
    // The six texts are sent even when empty.
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("first_name"), vorname},
                                         {QStringLiteral("last_name"), nachname},
                                         {QStringLiteral("position"), position},
                                         {QStringLiteral("email"), email},
                                         {QStringLiteral("phone"), telefon},
                                         {QStringLiteral("mobile"), mobil}});
    // The flag is sent as the text "1" or left out; there is no value for "not the main contact".
    if (hauptkontakt)
        koerper.setze(QStringLiteral("is_primary"), QStringLiteral("1"));
    return koerper;
}

QCoro::Task<KundeDetail> KundenRepository::kontaktAnlegen(qint64 id, QString vorname, QString nachname,
                                                          QString position, QString email, QString telefon,
                                                          QString mobil, bool hauptkontakt, QString schluessel)
{
    // Uses the same function that callers can use for comparing, so what they compare is what is
    // sent. The key travels beside the body, as in anlegen.
    const JsonWert koerper = kontaktKoerper(vorname, nachname, position, email, telefon, mobil, hauptkontakt);
    const JsonWert antwort = co_await m_client->post(pfad(id, QStringLiteral("/kontakt")), koerper, schluessel);
    co_return KundeDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<KundeDetail> KundenRepository::kontaktLoeschen(qint64 id, qint64 kontaktId)
{
    // For customer 12 and contact 5 the path is "/kunden/12/kontakt/5/weg".
    const JsonWert antwort =
        co_await m_client->post(pfad(id, QStringLiteral("/kontakt/") + QString::number(kontaktId) + QStringLiteral("/weg")));
    co_return KundeDetail::fromJson(parse::asMap(antwort));
}

} // namespace quorvel

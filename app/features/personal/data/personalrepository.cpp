/*
 * Turns each operation on crew demands into a request through the shared client and its answer
 * into a model. Small path helpers build the URLs, and optional fields are left out of a body
 * instead of being sent empty. Most answers pass through _extractMap or _extractList first, so
 * wrapped and bare answers read alike, and then through the model's fromJson. The methods are
 * coroutines whose parameters are taken by value, so they stay alive in the coroutine frame while
 * a request is pending.
 */
#include "personalrepository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// `rest` has to bring its own leading slash, since nothing is put between it and the id: 7 with
// "/zeiten" gives "/personal/7/zeiten".
QString bedarfPfad(qint64 id, const char *rest = "")
{
    return QStringLiteral("/personal/") + QString::number(id) + QLatin1String(rest);
}

// Takes the id of a request, not of a demand; both are qint64, so the compiler does not notice a
// mix-up.
QString anfragePfad(qint64 id, const char *rest = "")
{
    return QStringLiteral("/personal/anfrage/") + QString::number(id) + QLatin1String(rest);
}

QString personalPfad(qint64 projektId)
{
    return QStringLiteral("/projekte/") + QString::number(projektId) + QStringLiteral("/personal");
}

// No texts give an empty JSON list, not a missing one; saveRefs needs that to send "bezug" in
// every case.
JsonListe bezugListe(const QStringList &texte)
{
    JsonListe liste;
    liste.reserve(texte.size());
    for (const QString &text : texte)
        liste.append(text);
    return liste;
}

} // namespace

PersonalRepository::PersonalRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// A "platz" that is present but no object, such as null, counts as absent, and the whole answer is
// used. Of {"platz":{"id":7},"tage":3} only {"id":7} remains, so anything beside "platz" has to be
// read from the answer itself.
JsonObjekt PersonalRepository::_extractMap(const JsonWert &antwort)
{
    if (!antwort.isMap())
        return {};
    const JsonWert &platz = antwort["platz"];
    return platz.isMap() ? platz.toMap() : antwort.toMap();
}

// The order of the keys decides when several hold lists, and a key without a list is passed over:
// {"plaetze":null,"data":[…]} gives "data". When nothing fits, the result is an empty list and no
// error, so callers cannot tell it from a project without demands.
JsonListe PersonalRepository::_extractList(const JsonWert &antwort)
{
    if (antwort.isList())
        return antwort.toList();
    if (antwort.isMap()) {
        for (const char *schluessel : {"plaetze", "personal", "data", "items"}) {
            const JsonWert &liste = antwort[QLatin1String(schluessel)];
            if (liste.isList())
                return liste.toList();
        }
    }
    return {};
}

// The demand is read only as a check, because Bedarf::fromJson throws without a usable "id", and
// is then dropped. "tage" comes from the untouched answer since it lies beside "platz", which
// _extractMap would cut away.
BedarfMitTagen PersonalRepository::_mitTagen(const JsonWert &antwort)
{
    (void)Bedarf::fromJson(_extractMap(antwort));
    return {int(parse::asInt(antwort["tage"]).value_or(0))};
}

QCoro::Task<Bedarf> PersonalRepository::show(qint64 bedarfId)
{
    const JsonWert antwort = co_await m_client->get(bedarfPfad(bedarfId));
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<QList<Bedarf>> PersonalRepository::listForProject(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(personalPfad(projektId));
    QList<Bedarf> liste;
    for (const JsonWert &eintrag : _extractList(antwort)) {
        // An entry that is no object is skipped, but an object without a usable "id" throws and
        // fails the whole list.
        if (eintrag.isMap())
            liste.append(Bedarf::fromJson(eintrag));
    }
    co_return liste;
}

QCoro::Task<Bedarf> PersonalRepository::create(qint64 projektId, QString title, std::optional<qint64> tradeId,
                                               QStringList bezug)
{
    JsonObjekt felder{{QStringLiteral("title"), title}};
    if (tradeId)
        felder.setze(QStringLiteral("trade_id"), *tradeId);
    if (!bezug.isEmpty())
        felder.setze(QStringLiteral("bezug"), bezugListe(bezug));
    // The body is a named local, so it lives in the coroutine frame until the call is finished.
    // `felder` is moved from and must not be used below.
    const JsonWert koerper(std::move(felder));
    // A demand is created once however often the press is repeated after no answer.
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, personalPfad(projektId), koerper);
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<BedarfMitTagen> PersonalRepository::saveRefs(qint64 bedarfId, QStringList bezug)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("bezug"), bezugListe(bezug)}});
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/zeitbezug"), koerper);
    co_return _mitTagen(antwort);
}

QCoro::Task<Bedarf> PersonalRepository::update(qint64 bedarfId, JsonObjekt aenderungen)
{
    const JsonWert koerper(std::move(aenderungen));
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/bearbeiten"), koerper);
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<> PersonalRepository::destroy(qint64 bedarfId, bool trotzdem)
{
    JsonObjekt felder;
    // The flag travels as the text "1" and is left out when false; the body is an object either
    // way.
    if (trotzdem)
        felder.setze(QStringLiteral("trotzdem"), QStringLiteral("1"));
    const JsonWert koerper(std::move(felder));
    (void)co_await m_client->post(bedarfPfad(bedarfId, "/weg"), koerper);
}

// An empty list still sends "tage" as an empty object. The number returned is the "tage" of the
// server's answer, not the size of the list passed in.
QCoro::Task<BedarfMitTagen> PersonalRepository::saveDays(qint64 bedarfId, QList<std::pair<QString, BedarfZeit>> tage)
{
    JsonObjekt tageObjekt;
    for (const auto &[tag, zeit] : tage)
        tageObjekt.setze(tag, zeit.toJson());
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("tage"), std::move(tageObjekt)}});
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/zeiten"), koerper);
    co_return _mitTagen(antwort);
}

QCoro::Task<KandidatenResult> PersonalRepository::kandidaten(qint64 bedarfId)
{
    // The reader is handed to the client here, so co_await already yields the finished result and
    // _extractMap is not involved.
    KandidatenResult kandidaten = co_await m_client->getAls(bedarfPfad(bedarfId, "/kandidaten"), &KandidatenResult::fromJson);
    co_return kandidaten;
}

QCoro::Task<AnfragenStand> PersonalRepository::anfragen(qint64 bedarfId)
{
    const JsonWert antwort = co_await m_client->get(bedarfPfad(bedarfId, "/anfragen"));
    // Gets the answer as it is, because AnfragenStand looks for "anfragen" and "zaehler" at the
    // top level.
    co_return AnfragenStand::fromJson(antwort);
}

// The key comes from the caller, so repeating the same request needs the same key again; a fresh
// one would make it a new request. An empty crewIds is not held back here and goes out as an empty
// list.
QCoro::Task<AnfrageAntwort> PersonalRepository::ask(qint64 bedarfId, QList<qint64> crewIds,
                                                    std::optional<QString> antwortAn, bool ohneZeiten,
                                                    QString idempotenzSchluessel)
{
    JsonListe ids;
    for (qint64 id : crewIds)
        ids.append(id);
    JsonObjekt felder{{QStringLiteral("crew_ids"), std::move(ids)}};
    if (ohneZeiten)
        felder.setze(QStringLiteral("ohne_zeiten"), QStringLiteral("1"));
    // Only an absent value is left out; a present but empty text is sent as "".
    if (antwortAn)
        felder.setze(QStringLiteral("antwort_an"), *antwortAn);
    const JsonWert koerper(std::move(felder));
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/anfragen"), koerper, idempotenzSchluessel);
    (void)Bedarf::fromJson(_extractMap(antwort));
    AnfrageAntwort ergebnis;
    // The results lie beside the demand, so they are read from the whole answer. This point is
    // reached only if the demand was readable.
    ergebnis.ergebnisse = parse::asListeVon<AnfrageErgebnis>(antwort["ergebnisse"]);
    co_return ergebnis;
}

// Addresses the request by its own id but returns the demand it belongs to. `was` is passed on
// unchecked.
QCoro::Task<Bedarf> PersonalRepository::decide(qint64 anfrageId, QString was)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("was"), was}});
    const JsonWert antwort = co_await m_client->post(anfragePfad(anfrageId), koerper);
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<QByteArray> PersonalRepository::anfrageAngebot(qint64 anfrageId)
{
    // The file is fetched as raw bytes and does not go through the JSON readers.
    QByteArray bytes = co_await m_client->getBytes(anfragePfad(anfrageId, "/angebot"));
    co_return bytes;
}

QCoro::Task<Bedarf> PersonalRepository::assignCrew(qint64 bedarfId, qint64 crewId)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("crew_id"), crewId}});
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/besetzen"), koerper);
    co_return Bedarf::fromJson(_extractMap(antwort));
}

// The surname comes before the first name, and all five parameters are QString, so swapped
// arguments compile without complaint.
QCoro::Task<Bedarf> PersonalRepository::assignExternal(qint64 bedarfId, QString nachname, QString vorname, QString firma,
                                                       QString email, QString telefon)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("ext_name"), nachname},
                                               {QStringLiteral("ext_first_name"), vorname},
                                               {QStringLiteral("ext_company"), firma},
                                               {QStringLiteral("ext_email"), email},
                                               {QStringLiteral("ext_phone"), telefon}});
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/extern"), koerper);
    co_return Bedarf::fromJson(_extractMap(antwort));
}

QCoro::Task<Bedarf> PersonalRepository::clearExternal(qint64 bedarfId)
{
    const JsonWert antwort = co_await m_client->post(bedarfPfad(bedarfId, "/extern/weg"));
    co_return Bedarf::fromJson(_extractMap(antwort));
}

} // namespace quorvel

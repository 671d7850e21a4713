/*
 * Reads and changes the positions of a change order over HTTP, and fetches its detail, its preview
 * and a project's overview. Two path helpers build most addresses, and positionenJson reshapes the
 * positions so that the project's PositionenStand can parse them. Writes return a message, a count
 * or nothing, never the new positions, so a caller who wants the new state has to fetch it again.
 * The shared client is the only state and must not be null.
 */
#include "nachtragrepository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/parse.h"

#include <QUrl>

namespace quorvel {

namespace {

// `rest` starts with its own slash: nachtragPfad(4, "/faktoren") gives "/nachtraege/4/faktoren".
QString nachtragPfad(qint64 nachtragId, const QString &rest = {})
{
    return QStringLiteral("/nachtraege/") + QString::number(nachtragId) + rest;
}

// Builds on nachtragPfad: positionsPfad(4, 9, "/weg") gives "/nachtraege/4/position/9/weg".
QString positionsPfad(qint64 nachtragId, qint64 positionId, const char *rest)
{
    return nachtragPfad(nachtragId, QStringLiteral("/position/") + QString::number(positionId) + QLatin1String(rest));
}

} // namespace

NachtragRepository::NachtragRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

JsonWert NachtragRepository::positionenJson(const JsonWert &antwort)
{
    JsonObjekt json = parse::asMap(antwort);
    // Without a list there is nothing to reshape, and the object goes on to the parser as it came.
    if (!json["positionen"].isList())
        return json;
    JsonListe positionen;
    // The list is rebuilt in the same order. A marked line has its "kind" overwritten, whatever it
    // held; entries that are no map are passed through, so none is lost here.
    for (const JsonWert &eintrag : json["positionen"].toList()) {
        JsonWert position = eintrag;
        if (position.isMap() && parse::asBool(position["ist_dienst"]))
            position.setze(QStringLiteral("kind"), QStringLiteral("service"));
        positionen.append(position);
    }
    json.setze(QStringLiteral("positionen"), positionen);
    return json;
}

QCoro::Task<PositionenStand> NachtragRepository::positionen(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/nachtraege/%1/positionen").arg(nachtragId));
    co_return PositionenStand::fromJson(positionenJson(antwort));
}

QCoro::Task<JsonWert> NachtragRepository::detail(qint64 nachtragId)
{
    JsonWert antwort = co_await m_client->get(QStringLiteral("/nachtraege/%1").arg(nachtragId));
    co_return antwort;
}

QCoro::Task<QString> NachtragRepository::einfuegen(qint64 nachtragId, EinfuegeAngaben angaben)
{
    // Any other kind is sent as "material": "service", for instance, does not reach the server as
    // such. Article id and name are independent of this choice and are sent whenever they are set.
    const bool gruppeOderText = angaben.art == u"group" || angaben.art == u"text";
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("art"), gruppeOderText ? angaben.art : QStringLiteral("material")}});
    if (angaben.artikelId)
        koerper.setze(QStringLiteral("item_id"), *angaben.artikelId);
    if (angaben.name)
        koerper.setze(QStringLiteral("name"), *angaben.name);
    if (!gruppeOderText) {
        koerper.setze(QStringLiteral("quantity"), angaben.menge);
        if (angaben.tage && !angaben.tage->trimmed().isEmpty())
            koerper.setze(QStringLiteral("charge_days"), angaben.tage->trimmed());
    }
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/position")), koerper);
    co_return parse::asText(parse::asMap(antwort)["meldung"]).value_or(QString());
}

QCoro::Task<qint64> NachtragRepository::speichern(qint64 nachtragId, QMap<qint64, JsonObjekt> zeilen)
{
    JsonWert zeilenJson = JsonWert::objekt();
    // JSON keys are text, so the row with id 12 goes out as {"line": {"12": row}}. QMap yields the
    // ids in ascending order.
    for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
        zeilenJson.setze(QString::number(it.key()), it.value());
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("line"), zeilenJson}});
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/positionen")), koerper);
    const JsonObjekt json = parse::asMap(antwort);
    QStringList probleme;
    if (json["probleme"].isList()) {
        // Entries that asText cannot read are skipped. If none is left, the save counts as
        // successful.
        for (const JsonWert &p : json["probleme"].toList()) {
            if (const std::optional<QString> text = parse::asText(p))
                probleme.append(*text);
        }
    }
    // The request itself has succeeded at this point. Throwing turns problems listed in the answer
    // into the exception type for failed requests, so the caller must not expect a count then.
    if (!probleme.isEmpty())
        throw ApiException(422, QStringLiteral("validation"), probleme);
    // An answer without a readable count yields 0, which does not signal a failure.
    co_return parse::asInt(json["gespeichert"]).value_or(0);
}

QCoro::Task<> NachtragRepository::positionLoeschen(qint64 nachtragId, qint64 positionId)
{
    // The answer is dropped; a failure shows only as an exception from the client.
    co_await m_client->post(positionsPfad(nachtragId, positionId, "/weg"));
}

QCoro::Task<QString> NachtragRepository::faktorenNeu(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/faktoren")));
    co_return parse::asText(parse::asMap(antwort)["meldung"]).value_or(QStringLiteral("Tage und Faktor sind neu gesetzt."));
}

QCoro::Task<QByteArray> NachtragRepository::vorschau(qint64 nachtragId, QString art)
{
    // The kind is one path segment, whatever it holds.
    const QString pfad = nachtragPfad(nachtragId, QStringLiteral("/vorschau/") + QString::fromLatin1(QUrl::toPercentEncoding(art)));
    // `art` is percent-encoded before it is joined on, so "a/b" becomes "a%2Fb" and cannot add a
    // path level.
    QByteArray pdf = co_await m_client->getBytes(pfad);
    co_return pdf;
}

QCoro::Task<> NachtragRepository::positionSchieben(qint64 nachtragId, qint64 positionId, QString richtung)
{
    // The direction is not checked here but sent as given.
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("richtung"), richtung}});
    co_await m_client->post(positionsPfad(nachtragId, positionId, "/schieben"), koerper);
}

QCoro::Task<NachtragUebersicht> NachtragRepository::liste(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/nachtraege").arg(projektId));
    co_return NachtragUebersicht::fromJson(antwort);
}

} // namespace quorvel

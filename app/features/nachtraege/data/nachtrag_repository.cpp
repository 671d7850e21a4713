/*
 * Turns each operation on a change order into one request and its answer into a model, a text or a
 * count. Small static functions build the bodies and reshape the rows, apart from the coroutines
 * that send them, so they work without a client. Answers come in differing shapes: some wrap the
 * change order in "nachtrag", some hold it at the top level, and some are read only for their
 * "meldung". Position rows are translated both ways, by positionenJson on reading and by
 * zeileFuerNachtrag on saving.
 */
#include "nachtrag_repository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/parse.h"
#include "features/projekte/data/positionen_antwort.h"

#include <QUrl>

#include <chrono>

namespace quorvel {

namespace {

using namespace std::chrono_literals;

// Fixing a document makes its PDF on the server: it may take a while.
constexpr ApiClient::Dauer festschreibenWartezeit = 120s;

// The rest must bring its own slash and be encoded already: 7 with "/beleg" gives
// "/nachtraege/7/beleg", and without a rest the path names the change order itself.
QString nachtragPfad(qint64 nachtragId, const QString &rest = {})
{
    return QStringLiteral("/nachtraege/") + QString::number(nachtragId) + rest;
}

// For change order 7 and position 12, "/weg" gives "/nachtraege/7/position/12/weg".
QString positionsPfad(qint64 nachtragId, qint64 positionId, const char *rest)
{
    return nachtragPfad(nachtragId, QStringLiteral("/position/") + QString::number(positionId) + QLatin1String(rest));
}

// For answers that wrap the change order in "nachtrag", as those of anlegen and bearbeiten do. The
// answer of detail has no such wrapper and must not go through here.
NachtragDetail detailAus(const JsonWert &antwort)
{
    return NachtragDetail::fromJson(parse::asMap(parse::asMap(antwort)["nachtrag"]));
}

} // namespace

NachtragRepository::NachtragRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<NachtragUebersicht> NachtragRepository::liste(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/nachtraege").arg(projektId));
    co_return NachtragUebersicht::fromJson(antwort);
}

// Rebuilds the list entry by entry and puts it back under the same key; the other fields of the
// answer stay as they came. An entry {"id": 3, "ist_dienst": true} gains "kind": "service", and a
// kind it already had is replaced.
JsonWert NachtragRepository::positionenJson(const JsonWert &antwort)
{
    JsonObjekt json = parse::asMap(antwort);
    JsonListe positionen;
    for (const JsonObjekt &eintrag : parse::asMapList(json["positionen"])) {
        JsonWert position = eintrag;
        if (parse::asBool(position["ist_dienst"]))
            position.setze(QStringLiteral("kind"), QStringLiteral("service"));
        positionen.append(position);
    }
    json.setze(QStringLiteral("positionen"), positionen);
    return json;
}

QCoro::Task<PositionenStand> NachtragRepository::positionen(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->get(nachtragPfad(nachtragId, QStringLiteral("/positionen")));
    // The result is not used. The call has to see the raw answer, because positionenJson puts a
    // "positionen" list into whatever it returns, and the shape that really arrived could no
    // longer be told afterwards.
    positionen_antwort::objekt(antwort, positionen_antwort::listeUnlesbar);
    co_return PositionenStand::fromJson(positionenJson(antwort));
}

QCoro::Task<NachtragDetail> NachtragRepository::detail(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->get(nachtragPfad(nachtragId));
    co_return NachtragDetail::fromJson(parse::asMap(antwort));
}

// A title "  Umbau " is sent as "Umbau", one of blanks leaves the key out. Equal input thus gives
// an equal body, which comparing two presses relies on.
JsonWert NachtragRepository::anlegenKoerper(std::optional<qint64> rechnungId, const QString &notiz, const QString &titel)
{
    JsonWert koerper = JsonWert::objekt();
    if (!titel.trimmed().isEmpty())
        koerper.setze(QStringLiteral("titel"), titel.trimmed());
    if (!notiz.trimmed().isEmpty())
        koerper.setze(QStringLiteral("notiz"), notiz.trimmed());
    if (rechnungId)
        koerper.setze(QStringLiteral("ref_doc_id"), *rechnungId);
    return koerper;
}

// The texts are taken by value because the coroutine can outlive the caller's expression; a
// reference could dangle after the first co_await.
QCoro::Task<NachtragDetail> NachtragRepository::anlegen(qint64 projektId, std::optional<qint64> rechnungId, QString notiz,
                                                        QString schluessel, QString titel)
{
    const JsonWert koerper = anlegenKoerper(rechnungId, notiz, titel);
    const JsonWert antwort =
        co_await m_client->post(QStringLiteral("/projekte/%1/nachtraege").arg(projektId), koerper, schluessel);
    co_return detailAus(antwort);
}

JsonWert NachtragRepository::festschreibenKoerper(const QString &art, const QString &datum, const QString &sprache)
{
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("type"), art}, {QStringLiteral("doc_date"), datum}});
    if (!sprache.isEmpty())
        koerper.setze(QStringLiteral("sprache"), sprache);
    return koerper;
}

QCoro::Task<NachtragBelegErgebnis> NachtragRepository::festschreiben(qint64 nachtragId, QString art, QString datum,
                                                                     QString schluessel, QString sprache)
{
    const JsonWert koerper = festschreibenKoerper(art, datum, sprache);
    // Only this call sets a waiting time of its own; the other requests here pass none.
    const std::optional<ApiClient::Dauer> warten = festschreibenWartezeit;
    const JsonWert antwort =
        co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/beleg")), koerper, schluessel, warten);
    co_return NachtragBelegErgebnis::fromJson(parse::asMap(antwort));
}

// A kind "a/b" is sent as "a%2Fb", so its slash does not open a further segment. The bytes are
// returned as received, without a look at whether they are a PDF.
QCoro::Task<QByteArray> NachtragRepository::vorschau(qint64 nachtragId, QString art)
{
    // The kind is one path segment, whatever it holds.
    const QString pfad =
        nachtragPfad(nachtragId, QStringLiteral("/vorschau/") + QString::fromLatin1(QUrl::toPercentEncoding(art)));
    QByteArray pdf = co_await m_client->getBytes(pfad);
    co_return pdf;
}

QCoro::Task<NachtragDetail> NachtragRepository::bearbeiten(qint64 nachtragId, QString notiz, QString titel)
{
    // Unlike in anlegen, both keys are always sent and nothing is trimmed: an emptied note must
    // reach the server as empty, not as left out.
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("titel"), titel}, {QStringLiteral("notiz"), notiz}});
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/bearbeiten")), koerper);
    co_return detailAus(antwort);
}

// Here and in the next two calls an answer without an exception counts as success; its text only
// decides which sentence is shown.
QCoro::Task<QString> NachtragRepository::loeschen(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/loeschen")));
    co_return meldung(antwort, QStringLiteral("Der Nachtrag ist gelöscht."));
}

QCoro::Task<QString> NachtragRepository::oeffnen(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/oeffnen")));
    co_return meldung(antwort, QStringLiteral("Der Nachtrag ist wieder offen."));
}

QCoro::Task<QString> NachtragRepository::verwerfen(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/verwerfen")));
    co_return meldung(antwort, QStringLiteral("Der Nachtrag ist verworfen."));
}

// {"meldung": "Erledigt"} yields "Erledigt", while an answer without that key yields sonst.
QString NachtragRepository::meldung(const JsonWert &antwort, const QString &sonst)
{
    return parse::asText(parse::asMap(antwort)["meldung"]).value_or(sonst);
}

QCoro::Task<std::optional<QString>> NachtragRepository::einfuegen(qint64 nachtragId, EinfuegeAngaben angaben)
{
    // The caller's "item" is called "material" in the request.
    const bool gruppeOderText = angaben.art == u"group" || angaben.art == u"text";
    JsonWert koerper = JsonWert::objekt({{QStringLiteral("art"), gruppeOderText ? angaben.art : QStringLiteral("material")}});
    if (angaben.artikelId)
        koerper.setze(QStringLiteral("item_id"), *angaben.artikelId);
    if (angaben.name)
        koerper.setze(QStringLiteral("name"), *angaben.name);
    // This tests the caller's kind, not the one sent: a kind other than "group", "text" and "item"
    // also goes out as "material", but without a quantity. An "item" with the days " 3 " sends
    // "charge_days": "3".
    if (angaben.art == u"item") {
        koerper.setze(QStringLiteral("quantity"), angaben.menge);
        if (angaben.tage && !angaben.tage->trimmed().isEmpty())
            koerper.setze(QStringLiteral("charge_days"), angaben.tage->trimmed());
    }
    // A line is inserted once however often the press is repeated after no answer.
    const QString ziel = nachtragPfad(nachtragId, QStringLiteral("/position"));
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, ziel, koerper);
    co_return parse::asText(parse::asMap(antwort)["meldung"]);
}

// Only listed keys are taken over, so a new field of the editor reaches the server only once it is
// added here. {"quantity": 2, "charge_days": 3, "discount_percent": 10, "version": 5} becomes
// {"quantity": 2, "days": 3, "discount": 10}.
JsonObjekt NachtragRepository::zeileFuerNachtrag(const JsonObjekt &zeile)
{
    JsonObjekt nachtrag;
    for (const char *schluessel : {"name", "description", "quantity", "unit", "factor"}) {
        // A key missing in the row stays missing instead of being sent with an invented value.
        if (const JsonWert *wert = zeile.finde(schluessel))
            nachtrag.setze(QString::fromLatin1(schluessel), *wert);
    }
    // Each pair is the editor's key and the change order's key; "unit_price" is the same on both
    // sides.
    const std::pair<const char *, const char *> umbenannt[] = {
        {"charge_days", "days"}, {"unit_price", "unit_price"}, {"discount_percent", "discount"}};
    for (const auto &[von, nach] : umbenannt) {
        if (const JsonWert *wert = zeile.finde(von))
            nachtrag.setze(QString::fromLatin1(nach), *wert);
    }
    return nachtrag;
}

QCoro::Task<qint64> NachtragRepository::speichern(qint64 nachtragId, QMap<qint64, JsonObjekt> zeilen)
{
    JsonObjekt zeilenJson;
    // JSON keys are text, so the ids are turned into strings: rows 12 and 15 give {"line": {"12":
    // {...}, "15": {...}}}.
    for (auto it = zeilen.cbegin(); it != zeilen.cend(); ++it)
        zeilenJson.setze(QString::number(it.key()), zeileFuerNachtrag(it.value()));
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("line"), zeilenJson}});
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/positionen")), koerper);
    const JsonObjekt json = positionen_antwort::objekt(antwort, positionen_antwort::speichernUnlesbar);
    QStringList probleme;
    // An entry that is no text is turned into one, so no problem is dropped and the list cannot
    // look empty by mistake.
    for (const JsonWert &p : parse::asList(json["probleme"]))
        probleme.append(p.isText() ? p.toText() : p.alsText());
    // The request itself went through here, yet the problems are thrown, so that callers handle
    // them like any other failure. The whole answer goes along for details beyond the texts.
    if (!probleme.isEmpty())
        throw ApiException(422, QStringLiteral("validation"), probleme, json);
    // A missing count also reads as 0, so 0 does not prove that nothing was saved.
    co_return parse::asInt(json["gespeichert"]).value_or(0);
}

// The answer is not read; a failure shows only as an exception.
QCoro::Task<> NachtragRepository::positionLoeschen(qint64 nachtragId, qint64 positionId)
{
    co_await m_client->post(positionsPfad(nachtragId, positionId, "/weg"));
}

// Only the message is read from the answer. The caller has to load the positions again to see the
// new days and factors.
QCoro::Task<QString> NachtragRepository::faktorenNeu(qint64 nachtragId)
{
    const JsonWert antwort = co_await m_client->post(nachtragPfad(nachtragId, QStringLiteral("/faktoren")));
    co_return meldung(antwort, QStringLiteral("Tage und Faktor sind neu gesetzt."));
}

// The new order is not returned either, so it too must be loaded again.
QCoro::Task<> NachtragRepository::positionSchieben(qint64 nachtragId, qint64 positionId, QString richtung)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("richtung"), richtung}});
    co_await m_client->post(positionsPfad(nachtragId, positionId, "/schieben"), koerper);
}

} // namespace quorvel

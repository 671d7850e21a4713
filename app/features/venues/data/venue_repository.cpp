/*
 * Turns each venue operation into one request on the shared ApiClient and reads the answer into a
 * model type. The path helpers build the target, and optional values join the query, form or body
 * only when they carry something. Writes that answer with the whole venue go through schreibe;
 * creating passes a key and posts by itself, while deleting and uploading read result types of
 * their own. Failures pass through as exceptions, except in dateiHochladen and suche, which turn
 * certain refusals into ordinary results.
 */
#include "venue_repository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel::venues {

namespace {

// The "on" value of a flag, shared by query strings, form fields and JSON bodies, so flags travel
// as text and not as JSON true.
const QString eins = QStringLiteral("1");

// The rest is appended after arg has filled in the id, so a percent sign in it is not taken for a
// placeholder. It has to bring its own leading slash.
QString venuePfad(qint64 id, const QString &rest = {})
{
    return QStringLiteral("/venues/%1").arg(id) + rest;
}

// For venue 7, file 3 and "/bearbeiten" this gives "/venues/7/datei/3/bearbeiten"; without a rest
// it is the path of the file itself.
QString dateiPfad(qint64 id, qint64 dateiId, const QString &rest = {})
{
    return venuePfad(id, QStringLiteral("/datei/%1").arg(dateiId)) + rest;
}

// The first text of the "fehler" list of a refusal's answer; none without such a list.
std::optional<QString> ersterFehler(const ApiException &e)
{
    const JsonWert &fehler = e.data()["fehler"];
    // Past this check the list has at least one element, which the access to index 0 below relies
    // on.
    if (!e.data().isMap() || !fehler.isList() || fehler.toList().isEmpty())
        return std::nullopt;
    return fehler[0].alsText();
}

} // namespace

VenueRepository::VenueRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<VenueSeite> VenueRepository::liste(QString suche, bool ohnePosition, qint64 seite, bool stillgelegte)
{
    ApiClient::Werte query;
    if (!suche.isEmpty())
        query.append({QStringLiteral("q"), suche});
    if (stillgelegte)
        query.append({QStringLiteral("inaktiv"), eins});
    if (ohnePosition)
        query.append({QStringLiteral("ohne_position"), eins});
    // The first page is the default and goes unnamed, and so does a page of 0 or less; only from 2
    // on is "seite" sent.
    if (seite > 1)
        query.append({QStringLiteral("seite"), QString::number(seite)});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/venues"), query);
    co_return VenueSeite::fromJson(parse::asMap(antwort));
}

QCoro::Task<VenueDetail> VenueRepository::detail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(venuePfad(id));
    co_return VenueDetail::fromJson(parse::asMap(antwort));
}

// The common end of writes that answer with the full record. It sends no key, so a write that
// needs one, such as anlegen, must call post itself.
QCoro::Task<VenueDetail> VenueRepository::schreibe(QString pfad, JsonWert koerper)
{
    const JsonWert antwort = co_await m_client->post(pfad, koerper);
    co_return VenueDetail::fromJson(parse::asMap(antwort));
}

// The key is the caller's and is passed on as it is; nothing here creates or remembers one, so
// repeating a creation under the same key is up to the caller.
QCoro::Task<VenueDetail> VenueRepository::anlegen(JsonWert nutzlast, QString schluessel)
{
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/venues"), nutzlast, schluessel);
    co_return VenueDetail::fromJson(parse::asMap(antwort));
}

QCoro::Task<VenueDetail> VenueRepository::speichern(qint64 id, JsonWert nutzlast)
{
    VenueDetail d = co_await schreibe(venuePfad(id, QStringLiteral("/bearbeiten")), std::move(nutzlast));
    co_return d;
}

QCoro::Task<VenueDetail> VenueRepository::positionBestimmen(qint64 id)
{
    VenueDetail d = co_await schreibe(venuePfad(id, QStringLiteral("/position")));
    co_return d;
}

QCoro::Task<VenueDetail> VenueRepository::aktivieren(qint64 id)
{
    VenueDetail d = co_await schreibe(venuePfad(id, QStringLiteral("/aktivieren")));
    co_return d;
}

// Reads a LoeschErgebnis and not a VenueDetail, which is why it cannot use schreibe: the answer
// has to tell whether the venue was deleted or only deactivated.
QCoro::Task<LoeschErgebnis> VenueRepository::loeschen(qint64 id)
{
    const JsonWert antwort = co_await m_client->post(venuePfad(id, QStringLiteral("/loeschen")));
    co_return LoeschErgebnis::fromJson(parse::asMap(antwort));
}

QCoro::Task<VenueOptionen> VenueRepository::optionen(QString suche)
{
    ApiClient::Werte query;
    if (!suche.isEmpty())
        query.append({QStringLiteral("q"), suche});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/venues/optionen"), query);
    co_return VenueOptionen::fromJson(parse::asMap(antwort));
}

QCoro::Task<QList<Land>> VenueRepository::laender()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/venues/laender"));
    co_return laenderAusJson(parse::asMap(antwort));
}

QCoro::Task<QByteArray> VenueRepository::karte(qint64 id, QString version)
{
    ApiClient::Werte query;
    if (!version.isEmpty())
        query.append({QStringLiteral("v"), version});
    const QByteArray bild = co_await m_client->getBytes(venuePfad(id, QStringLiteral("/karte")), query);
    co_return bild;
}

QCoro::Task<QByteArray> VenueRepository::datei(qint64 id, qint64 dateiId, bool vorschau)
{
    ApiClient::Werte query;
    if (vorschau)
        query.append({QStringLiteral("vorschau"), eins});
    const QByteArray bytes = co_await m_client->getBytes(dateiPfad(id, dateiId), query);
    co_return bytes;
}

QCoro::Task<UploadErgebnis> VenueRepository::dateiHochladen(qint64 id, QString art, bool crew, QString pfad,
                                                            QString titel)
{
    ApiClient::Werte felder{{QStringLiteral("art"), art}};
    // A title of blanks counts as none and the field is left out; otherwise the trimmed title is
    // sent.
    if (!titel.trimmed().isEmpty())
        felder.append({QStringLiteral("titel"), titel.trimmed()});
    if (crew)
        felder.append({QStringLiteral("crew"), eins});
    const ApiClient::Dateien dateien{{QStringLiteral("dateien[]"), pfad}};
    const std::optional<ApiClient::Dauer> wartezeit = hochladenWartezeit;
    JsonWert antwort;
    try {
        // A file is filed once however often the upload is pressed after no answer.
        const QString ziel = venuePfad(id, QStringLiteral("/dateien"));
        const ApiClient::MehrereDateien keine;
        // The long wait is handed over for this call alone; the other requests here pass none.
        antwort = co_await einmalig::hochladenEinmal(m_client, ziel, dateien, felder, keine, wartezeit);
    } catch (const ApiException &e) {
        const JsonWert &fehler = e.data()["fehler"];
        // Three conditions together make a refusal a result: status 422, a map as answer and a
        // list under "fehler". The list may be empty, unlike in ersterFehler. Anything else leaves
        // as the same ApiException.
        if (e.statusCode() != 422 || !e.data().isMap() || !fehler.isList())
            throw;
        // Rebuilds the shape of a normal upload answer with zero files stored, so the one fromJson
        // below serves success and refusal alike. It has to happen inside the handler, because the
        // reference to the list points into the exception's data.
        antwort = JsonWert::objekt({{"hochgeladen", 0}, {"fehler", fehler}});
    }
    co_return UploadErgebnis::fromJson(parse::asMap(antwort));
}

QCoro::Task<VenueDetail> VenueRepository::dateiAendern(qint64 id, qint64 dateiId, std::optional<QString> art,
                                                       std::optional<bool> crew, std::optional<QString> titel)
{
    JsonWert koerper = JsonWert::objekt();
    if (titel)
        koerper.setze(QStringLiteral("titel"), *titel);
    if (art)
        koerper.setze(QStringLiteral("art"), *art);
    // Here false must be sent as "0", since a missing "crew" means "leave as it is". The upload
    // can omit it, as a new file has no earlier value. Likewise an empty title is sent here, not
    // dropped.
    if (crew)
        koerper.setze(QStringLiteral("crew"), *crew ? eins : QStringLiteral("0"));
    VenueDetail d = co_await schreibe(dateiPfad(id, dateiId, QStringLiteral("/bearbeiten")), std::move(koerper));
    co_return d;
}

QCoro::Task<VenueDetail> VenueRepository::dateiLoeschen(qint64 id, qint64 dateiId)
{
    VenueDetail d = co_await schreibe(dateiPfad(id, dateiId, QStringLiteral("/loeschen")));
    co_return d;
}

// The city comes first among four parameters of the same type, so a swapped argument compiles
// without complaint; the body names each one.
QCoro::Task<QList<AehnlicheVenue>> VenueRepository::aehnliche(QString city, QString name, QString street, QString zip)
{
    const JsonWert koerper = JsonWert::objekt({{"name", name}, {"street", street}, {"zip", zip}, {"city", city}});
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/venues/aehnliche"), koerper);
    co_return parse::asJedesVon<AehnlicheVenue>(parse::asMap(antwort)["aehnlich"]);
}

QCoro::Task<SuchAntwort> VenueRepository::suche(QString q)
{
    const JsonWert koerper = JsonWert::objekt({{"q", q}});
    std::optional<QString> abgelehnt;
    JsonWert antwort;
    try {
        antwort = co_await m_client->post(QStringLiteral("/venues/suche"), koerper);
    } catch (const ApiException &e) {
        if (e.statusCode() == 404 || e.statusCode() == 405)
            throw SucheNichtDa();
        // Only 422 and 429 are searched for a message. A 429 without a "fehler" list therefore
        // stays an exception, just like a 500.
        abgelehnt = e.statusCode() == 422 || e.statusCode() == 429 ? ersterFehler(e) : std::nullopt;
        if (!abgelehnt)
            throw;
    }
    if (abgelehnt)
        co_return SuchAntwort::nurFehler(*abgelehnt);
    co_return SuchAntwort::fromJson(parse::asMap(antwort));
}

} // namespace quorvel::venues

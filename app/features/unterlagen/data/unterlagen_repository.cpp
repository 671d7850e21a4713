/*
 * Fetches and changes the documents and photos of one project over HTTP. Each call builds its path
 * from the ids, sends it through the shared ApiClient and either parses the answer into a fresh
 * UnterlagenStand or returns the raw bytes of a file. Writes without a file go through schreibe,
 * uploads through einmalig::hochladenEinmal. No state is kept here between calls, so the caller
 * has to take over the one that is returned.
 */
#include "unterlagen_repository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

namespace quorvel::unterlagen {

namespace {

// The rest is appended after arg() has filled in the id, so a percent sign in it is never taken
// for a placeholder. projekt(7, "/fotos") gives "/projekte/7/fotos".
QString projekt(qint64 projektId, const QString &rest)
{
    return QStringLiteral("/projekte/%1").arg(projektId) + rest;
}

// Nests into projekt: unterlage(7, 3, "/weg") gives "/projekte/7/unterlagen/3/weg", and without a
// rest the path of the document itself, which aendern posts to.
QString unterlage(qint64 projektId, qint64 unterlageId, const QString &rest = {})
{
    return projekt(projektId, QStringLiteral("/unterlagen/%1").arg(unterlageId) + rest);
}

QString fotoPfad(qint64 projektId, qint64 fotoId, const QString &rest = {})
{
    return projekt(projektId, QStringLiteral("/fotos/%1").arg(fotoId) + rest);
}

UnterlagenStand stand(const JsonWert &antwort)
{
    return UnterlagenStand::fromJson(parse::asMap(antwort));
}

} // namespace

UnterlagenRepository::UnterlagenRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Path and body are taken by value, so the coroutine owns them while the request is under way. An
// answer that does not parse throws out of stand and reaches whoever awaits the call.
QCoro::Task<UnterlagenStand> UnterlagenRepository::schreibe(QString pfad, JsonWert koerper)
{
    const JsonWert antwort = co_await m_client->post(pfad, koerper);
    co_return stand(antwort);
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::laden(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(projekt(projektId, QStringLiteral("/unterlagen")));
    co_return stand(antwort);
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::hochladen(qint64 projektId, QString kind, bool crew, QString note,
                                                             QString pfad, QString title)
{
    const ApiClient::Dateien dateien{{QStringLiteral("datei"), pfad}};
    ApiClient::Werte felder{{QStringLiteral("kind"), kind}, {QStringLiteral("title"), title}, {QStringLiteral("note"), note}};
    // A false flag is expressed by leaving the field out, not by sending "0". The same holds for
    // crew_visible in aendern, rights_ok in fotosHochladen and gross in foto.
    if (crew)
        felder.append({QStringLiteral("crew_visible"), QStringLiteral("1")});
    // A document is filed once however often the upload is pressed after no answer.
    const QString ziel = projekt(projektId, QStringLiteral("/unterlagen"));
    const JsonWert antwort = co_await einmalig::hochladenEinmal(m_client, ziel, dateien, felder);
    co_return stand(antwort);
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::aendern(qint64 projektId, qint64 unterlageId, QString kind, bool crew,
                                                           QString note, QString title)
{
    // Kind, title and note go along with every change, even when empty, so a caller that edits one
    // of them has to pass the current values of the others too.
    JsonWert koerper = JsonWert::objekt({{"kind", kind}, {"title", title}, {"note", note}});
    if (crew)
        koerper.setze(QStringLiteral("crew_visible"), JsonWert(QStringLiteral("1")));
    UnterlagenStand s = co_await schreibe(unterlage(projektId, unterlageId), koerper);
    co_return s;
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::loeschen(qint64 projektId, qint64 unterlageId)
{
    UnterlagenStand s = co_await schreibe(unterlage(projektId, unterlageId, QStringLiteral("/weg")));
    co_return s;
}

QCoro::Task<QByteArray> UnterlagenRepository::datei(qint64 projektId, qint64 unterlageId)
{
    QByteArray bytes = co_await m_client->getBytes(unterlage(projektId, unterlageId, QStringLiteral("/datei")));
    co_return bytes;
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::fotosHochladen(qint64 projektId, QString note, QStringList pfade,
                                                                  bool rechte)
{
    // One part name with a list of paths, which is how several photos share a single request.
    const ApiClient::MehrereDateien mehrere{{QStringLiteral("fotos[]"), pfade}};
    ApiClient::Werte felder{{QStringLiteral("note"), note}};
    if (rechte)
        felder.append({QStringLiteral("rights_ok"), QStringLiteral("1")});
    const QString ziel = projekt(projektId, QStringLiteral("/fotos"));
    // The single-file argument stands before the list in the call, so it has to be filled, here
    // with nothing. The longer wait is passed last; the upload of a document passes none.
    const ApiClient::Dateien keine;
    const JsonWert antwort = co_await einmalig::hochladenEinmal(m_client, ziel, keine, felder, mehrere, fotoWartezeit);
    co_return stand(antwort);
}

QCoro::Task<QByteArray> UnterlagenRepository::foto(qint64 projektId, qint64 fotoId, bool gross)
{
    ApiClient::Werte query;
    // The path is the same for both sizes; with an empty query the server answers the preview.
    if (gross)
        query.append({QStringLiteral("gross"), QStringLiteral("1")});
    QByteArray bytes = co_await m_client->getBytes(fotoPfad(projektId, fotoId), query);
    co_return bytes;
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::fotoLoeschen(qint64 projektId, qint64 fotoId)
{
    UnterlagenStand s = co_await schreibe(fotoPfad(projektId, fotoId, QStringLiteral("/weg")));
    co_return s;
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::alleFotosLoeschen(qint64 projektId)
{
    UnterlagenStand s = co_await schreibe(projekt(projektId, QStringLiteral("/fotos/alle-weg")));
    co_return s;
}

QCoro::Task<UnterlagenStand> UnterlagenRepository::neuerLink(qint64 projektId)
{
    UnterlagenStand s = co_await schreibe(projekt(projektId, QStringLiteral("/fotos/link")));
    co_return s;
}

} // namespace quorvel::unterlagen

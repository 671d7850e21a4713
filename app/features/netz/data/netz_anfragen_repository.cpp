/*
 * Reads and writes the network requests over the shared client. `laden` and `vorbereiten` fetch
 * and parse directly, while `stellen` and `handeln` both end in `schreibe`, which turns the pairs
 * into a JSON object, posts it and reads the result. An ApiException from these calls is passed
 * through `satz` on its way out; the one exception is a 404 in `laden`, which becomes an empty
 * result.
 */
#include "netz_anfragen_repository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"

#include <QUrl>

namespace quorvel {

namespace {

const QString anfragenPfad = QStringLiteral("/netz/anfragen");

// An empty list still gives an object, so the body of a write is then {} and not missing.
JsonWert alsObjekt(const NetzTexte &texte)
{
    JsonObjekt objekt;
    for (const auto &[schluessel, wert] : texte)
        objekt.setze(schluessel, wert);
    return objekt;
}

} // namespace

NetzAnfragenRepository::NetzAnfragenRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// Rewrites a failure only if its body is an object with a non-empty text "fehler" and it carries
// no message yet. For example, status 422 with {"fehler": "Gesperrt"}, code "unknown_error" and no
// messages keeps status and body, but gets the code "netz" and the message "Gesperrt".
ApiException NetzAnfragenRepository::satz(const ApiException &e)
{
    const JsonWert &koerper = e.data();
    // An empty "fehler" would leave the user an empty message: the generic text says more.
    if (!koerper.isMap() || !koerper["fehler"].isText() || koerper["fehler"].toText().isEmpty())
        return e;
    // Messages the exception already has win over "fehler".
    if (!e.messages().isEmpty())
        return e;
    const QString code = e.error() == u"unknown_error" ? QStringLiteral("netz") : e.error();
    return ApiException(e.statusCode(), code, {koerper["fehler"].toText()}, koerper);
}

QCoro::Task<std::optional<NetzAnfragenStand>> NetzAnfragenRepository::laden()
{
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(anfragenPfad);
    } catch (const ApiException &e) {
        // Only 404 means that the server has no such requests; other failures must not look like
        // that and are thrown.
        if (e.statusCode() != 404)
            throw satz(e);
        co_return std::nullopt;
    }
    co_return NetzAnfragenStand::fromJson(antwort);
}

QCoro::Task<NetzAnfrageVorbereitung> NetzAnfragenRepository::vorbereiten(NetzTexte abfrage)
{
    ApiClient::Werte query;
    for (const auto &[schluessel, wert] : abfrage)
        query.append({schluessel, wert});
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(anfragenPfad + QStringLiteral("/neu"), query);
    } catch (const ApiException &e) {
        throw satz(e);
    }
    co_return NetzAnfrageVorbereitung::fromJson(antwort);
}

QCoro::Task<NetzAnfrageErgebnis> NetzAnfragenRepository::stellen(NetzTexte daten)
{
    NetzAnfrageErgebnis ergebnis =
        co_await schreibe(anfragenPfad, std::move(daten), QStringLiteral("Die Anfrage ist gestellt."), true);
    co_return ergebnis;
}

QCoro::Task<NetzAnfrageErgebnis> NetzAnfragenRepository::handeln(qint64 id, QString aktion, NetzTexte felder)
{
    // Encoding keeps a slash in the action from adding a path segment: id 7 with "a/b" gives
    // "/netz/anfragen/7/a%2Fb". The encoded bytes are plain ASCII, so `fromLatin1` loses nothing.
    const QString pfad = anfragenPfad + u'/' + QString::number(id) + u'/'
                         + QString::fromLatin1(QUrl::toPercentEncoding(aktion));
    NetzAnfrageErgebnis ergebnis = co_await schreibe(pfad, std::move(felder), QStringLiteral("Erledigt."));
    co_return ergebnis;
}

QCoro::Task<NetzAnfrageErgebnis> NetzAnfragenRepository::schreibe(QString pfad, NetzTexte daten, QString vorgabe,
                                                                  bool neu)
{
    const JsonWert koerper = alsObjekt(daten);
    JsonWert antwort;
    try {
        // Only `stellen` sets `neu` and goes through `postEinmal`. An action is a plain post, so
        // calling `handeln` twice sends it twice. Both wait up to `schreibWartezeit`.
        if (neu)
            antwort = co_await einmalig::postEinmal(m_client, pfad, koerper, schreibWartezeit);
        else
            antwort = co_await m_client->post(pfad, koerper, QString(), schreibWartezeit);
    } catch (const ApiException &e) {
        throw satz(e);
    }
    co_return NetzAnfrageErgebnis::fromJson(antwort, vorgabe);
}

} // namespace quorvel

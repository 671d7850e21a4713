/*
 * Fetches the overview of releases, starts a transfer and stores the release of a single article.
 * Each method makes one call on the shared client and parses the answer itself. Two outcomes are
 * turned into an empty result instead of an exception: a 404 on the overview, and an unreadable
 * answer after an article has been stored.
 */
#include "netz_freigaben_repository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/async/taskscope.h"
#include "core/formatfehler.h"
#include "core/parse.h"

namespace quorvel {

NetzFreigabenRepository::NetzFreigabenRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<std::optional<FreigabenUebersicht>> NetzFreigabenRepository::uebersicht(qint64 seite)
{
    ApiClient::Werte query;
    // The first page is asked for without a parameter, and so is 0 or a negative number; page 3
    // sends "seite=3".
    if (seite > 1)
        query.append({QStringLiteral("seite"), QString::number(seite)});
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(QStringLiteral("/netz/freigaben"), query);
    } catch (const ApiException &e) {
        // The bare `throw` hands on the caught exception itself, with its status and body.
        if (e.statusCode() != 404)
            throw;
        co_return std::nullopt;
    }
    co_return FreigabenUebersicht::fromJson(parse::asMap(antwort));
}

QCoro::Task<QString> NetzFreigabenRepository::uebertragen()
{
    const JsonWert antwort =
        co_await m_client->post(QStringLiteral("/netz/freigaben/uebertragen"), JsonWert(), QString(), uebertragenWartezeit);
    // A missing "meldung" and an empty one look the same to the caller.
    co_return parse::asText(parse::asMap(antwort)["meldung"]).value_or(QString());
}

QCoro::Task<std::optional<NetzArtikel>> NetzFreigabenRepository::artikelSpeichern(qint64 id, QString freigabe,
                                                                                  QString preis, QString reserve)
{
    const JsonWert koerper = JsonWert::objekt({{QStringLiteral("netz_freigabe"), std::move(freigabe)},
                                                {QStringLiteral("netz_preis"), std::move(preis)},
                                                {QStringLiteral("netz_reserve"), std::move(reserve)}});
    const QString pfad = QStringLiteral("/material/") + QString::number(id) + QStringLiteral("/netz");
    // Stands outside the `try` on purpose of order: a failed post must reach the caller, while
    // only the reading of the answer below may be swallowed.
    const JsonWert antwort = co_await m_client->post(pfad, koerper);
    try {
        co_return NetzArtikel::fromJson(parse::asMap(antwort));
    } catch (const FormatFehler &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Antwort auf die gespeicherte Netzfreigabe unlesbar: ")
                                               + e.text;
    }
    // Reached only after a caught FormatFehler, when the post itself has already succeeded.
    co_return std::nullopt;
}

} // namespace quorvel

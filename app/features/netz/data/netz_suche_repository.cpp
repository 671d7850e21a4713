/*
 * Searches the network and finds out whether the server offers the search at all. Both calls use
 * GET on the same path: `suchen` sends the query, `verfuegbar` leaves it out and judges the
 * refusal. Failures that can be explained to the user become a normal answer through `alsAbsage`,
 * so callers of `suchen` have to look at the answer as well as catch exceptions.
 */
#include "netz_suche_repository.h"

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"
#include "core/parse.h"

namespace quorvel {

namespace {

const QString suchPfad = QStringLiteral("/netz/suche");

// What a failed search says to the user; none when it is to be passed on.
std::optional<NetzSucheAntwort> alsAbsage(const ApiException &e)
{
    const JsonWert &koerper = e.data();
    // Comes before the check of the status, so a 404 that carries "art" and "fehler" keeps the
    // server's own words. Both must be texts; with only one of them the checks below decide.
    if (koerper.isMap() && koerper["art"].isText() && koerper["fehler"].isText())
        return NetzSucheAntwort::fromJson(koerper);
    if (e.statusCode() == 404)
        return NetzSucheAntwort::absage(QStringLiteral("index_alt"), QStringLiteral("Dieser Server kennt die Suche im Netz noch nicht."));
    if (e.error() == u"network_error") {
        return NetzSucheAntwort::absage(QStringLiteral("netz"),
                                        QStringLiteral("Die Suche hat keine Antwort bekommen – der Server oder das Netz ist "
                                                       "gerade nicht erreichbar. Bitte noch einmal versuchen."));
    }
    // Nothing fits, for instance a 500 without those two texts: `suchen` then throws the exception
    // on.
    return std::nullopt;
}

} // namespace

NetzSucheRepository::NetzSucheRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QString NetzSucheRepository::art(const ApiException &e)
{
    const JsonWert &koerper = e.data();
    if (koerper.isMap() && koerper["art"].isText())
        return koerper["art"].toText();
    // An empty kind matches no comparison, so a 422 without "art" does not count as a sign of the
    // search in `verfuegbar`.
    return {};
}

QCoro::Task<bool> NetzSucheRepository::verfuegbar()
{
    try {
        // Sent without search terms on purpose: a 422 of the kind "eingabe" shows that the search
        // is there and misses its input, a 404 that the path is unknown.
        co_await m_client->get(suchPfad);
    } catch (const ApiException &e) {
        if (e.statusCode() == 404)
            co_return false;
        if (e.statusCode() == 422 && art(e) == u"eingabe")
            co_return true;
        throw;
    }
    // A success without any input counts as not available, since only the 422 above is taken as
    // proof.
    co_return false;
}

QCoro::Task<NetzSucheAntwort> NetzSucheRepository::suchen(NetzSucheAnfrage anfrage)
{
    ApiClient::Werte query;
    for (const auto &[schluessel, wert] : anfrage.abfrage())
        query.append({schluessel, wert});
    JsonWert antwort;
    try {
        antwort = co_await m_client->get(suchPfad, query);
    } catch (const ApiException &e) {
        std::optional<NetzSucheAntwort> absage = alsAbsage(e);
        // Must stay inside the `catch` block, where the bare `throw` still has the original
        // exception to pass on.
        if (!absage)
            throw;
        co_return *absage;
    }
    co_return NetzSucheAntwort::fromJson(parse::asMap(antwort));
}

} // namespace quorvel

/*
 * Turns each finance action into one HTTP request and its JSON answer into a model. The coroutines
 * share a single ApiClient and hold no other state, so no call depends on an earlier one. Every
 * answer goes through parse::asMap before a model or a field lookup reads it. Exceptions are not
 * caught, so they surface where the task is awaited.
 */
#include "finanzen_repository.h"

#include "core/api/apiclient.h"
#include "core/api/einmalig.h"
#include "core/parse.h"

#include <chrono>

namespace quorvel {

namespace {

// Reading a statement, booking it and making dunning documents may take the server long.
constexpr std::chrono::milliseconds finanzWartezeit{120000};

// `rest` brings its own leading slash: id 42 with "/zahlungen" gives
// "/finanzen/posten/42/zahlungen".
QString finanzPostenPfad(qint64 id, const char *rest)
{
    return QStringLiteral("/finanzen/posten/%1%2").arg(id).arg(QLatin1String(rest));
}

} // namespace

FinanzenRepository::FinanzenRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<PostenListe> FinanzenRepository::posten(bool alle, QString zeit)
{
    // Only settings that differ from the default are sent: posten(false, "") has no parameters,
    // posten(true, "monat") sends zeigen=alle and zeit=monat.
    ApiClient::Werte query;
    if (alle)
        query.append({QStringLiteral("zeigen"), QStringLiteral("alle")});
    if (!zeit.isEmpty())
        query.append({QStringLiteral("zeit"), zeit});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/finanzen/posten"), query);
    co_return PostenListe::fromJson(parse::asMap(antwort));
}

QCoro::Task<ZahlungsVerlauf> FinanzenRepository::verlauf(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(finanzPostenPfad(id, "/zahlungen"));
    co_return ZahlungsVerlauf::fromJson(parse::asMap(antwort));
}

QCoro::Task<double> FinanzenRepository::alsBezahlt(qint64 id, QString datum)
{
    const JsonWert koerper = JsonWert::objekt({{"datum", datum}});
    // A payment is booked once however often "bezahlt" is pressed after no answer.
    const JsonWert antwort = co_await einmalig::postEinmal(m_client, finanzPostenPfad(id, "/bezahlt"), koerper);
    // An answer without a readable "gebucht" gives 0, which a caller cannot tell from a booked
    // amount of 0.
    co_return parse::asDouble(parse::asMap(antwort)["gebucht"]).value_or(0);
}

QCoro::Task<bool> FinanzenRepository::zahlungLoesen(qint64 zahlungId)
{
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/finanzen/zahlung/%1/weg").arg(zahlungId));
    co_return parse::asBool(parse::asMap(antwort)["ok"]);
}

QCoro::Task<AuszugErgebnis> FinanzenRepository::auszugLesen(QString pfad)
{
    const ApiClient::Dateien dateien{{QStringLiteral("auszug"), pfad}};
    // The empty arguments only fill the positions before the timeout, which has to be passed for
    // the long wait to apply.
    const JsonWert antwort = co_await m_client->hochladen(QStringLiteral("/finanzen/auszug"), dateien, {}, {}, QString(),
                                                         finanzWartezeit);
    co_return AuszugErgebnis::fromJson(parse::asMap(antwort));
}

JsonWert FinanzenRepository::zuordnenKoerper(const QList<Zuordnung> &zeilen)
{
    JsonListe liste;
    liste.reserve(zeilen.size());
    for (const Zuordnung &z : zeilen) {
        // The amount travels as text with exactly two decimals and a point whatever the locale, so
        // 12.5 is sent as "12.50" and no binary rounding digits reach the server.
        liste.append(JsonWert::objekt({
            {"document_id", z.documentId},
            {"betrag", QString::number(z.betrag, 'f', 2)},
            {"wertstellung", z.wertstellung},
            {"zweck", z.zweck},
            {"quelle", z.quelle},
        }));
    }
    return JsonWert::objekt({{"zeilen", JsonWert(std::move(liste))}});
}

QCoro::Task<ZuordnungErgebnis> FinanzenRepository::zuordnen(QList<Zuordnung> zeilen, QString schluessel)
{
    const JsonWert koerper = zuordnenKoerper(zeilen);
    // The key comes from the caller and is passed on as it is, empty by default. Unlike alsBezahlt
    // and mahnen, this does not go through postEinmal, so a caller that repeats a booking decides
    // itself whether to use the same key.
    const JsonWert antwort =
        co_await m_client->post(QStringLiteral("/finanzen/zuordnen"), koerper, schluessel, finanzWartezeit);
    co_return ZuordnungErgebnis::fromJson(parse::asMap(antwort));
}

QCoro::Task<Mahnlauf> FinanzenRepository::mahnlauf()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/finanzen/mahnlauf"));
    co_return Mahnlauf::fromJson(parse::asMap(antwort));
}

QCoro::Task<MahnErgebnis> FinanzenRepository::mahnen(QList<qint64> rechnungen)
{
    // An empty selection is not held back here; it is sent as an empty array.
    JsonListe ids;
    for (const qint64 id : rechnungen)
        ids.append(id);
    const JsonWert koerper = JsonWert::objekt({{"rechnungen", JsonWert(std::move(ids))}});
    // Each dunning document is created once however often the run is pressed after no answer.
    const JsonWert antwort =
        co_await einmalig::postEinmal(m_client, QStringLiteral("/finanzen/mahnen"), koerper, finanzWartezeit);
    co_return MahnErgebnis::fromJson(parse::asMap(antwort));
}

} // namespace quorvel

/*
 * Maps operations on documents to HTTP requests and the answers to typed models. Reads go straight
 * through the client and return a parsed model or raw bytes; the writes share schreibe, which
 * picks the waiting time and parses the BelegErgebnis. The request bodies of the two keyed writes
 * come from static functions, so a caller can build the same body without sending it. The shared
 * client is the only state, must not be null, and no call depends on an earlier one.
 */
#include "belegrepository.h"

#include "core/api/apiclient.h"

#include <QUrl>

#include <chrono>

namespace quorvel {

namespace {

// Fixing, a status and a mail make PDFs on the server: they may take long.
constexpr std::chrono::milliseconds langeWartezeit{120000};

// `rest` brings its own leading slash: belegPfad(7, "/pdf") gives "/belege/7/pdf", and
// belegPfad(7) gives "/belege/7". The id is filled in first and consists of digits, so it cannot
// bring in a new place marker for the second arg().
QString belegPfad(qint64 id, const char *rest = "")
{
    return QStringLiteral("/belege/%1%2").arg(id).arg(QLatin1String(rest));
}

} // namespace

BelegRepository::BelegRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Beleg> BelegRepository::detail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(belegPfad(id));
    // Beleg::fromJson needs an "id"; an answer without one makes the awaiting caller see the
    // exception.
    co_return Beleg::fromJson(parse::asMap(antwort));
}

QCoro::Task<BelegListe> BelegRepository::liste(QString art, QString status)
{
    // An empty filter is left out of the query altogether, rather than sent as an empty value.
    ApiClient::Werte query;
    if (!art.isEmpty())
        query.append({QStringLiteral("art"), art});
    if (!status.isEmpty())
        query.append({QStringLiteral("status"), status});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/belege"), query);
    co_return BelegListe::fromJson(parse::asMap(antwort));
}

QCoro::Task<ProjektBelege> BelegRepository::fuerProjekt(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/belege").arg(projektId));
    co_return ProjektBelege::fromJson(parse::asMap(antwort));
}

QCoro::Task<beleg::Versandformular> BelegRepository::versandformular(qint64 id, bool storno)
{
    // senden posts to the same "/senden" path; here a GET only fetches the form that precedes it.
    const JsonWert antwort = co_await m_client->get(belegPfad(id, storno ? "/storno-senden" : "/senden"));
    co_return beleg::Versandformular::fromJson(parse::asMap(antwort));
}

// Both values go into a single arg() call, which replaces the markers in one pass. Percent
// sequences from the encoding, such as the "%2F" of a slash, are thus not taken for place markers.
QCoro::Task<QByteArray> BelegRepository::vorschau(qint64 projektId, QString art)
{
    // The kind is one path segment, whatever it holds.
    const QString pfad = QStringLiteral("/projekte/%1/vorschau/%2")
                             .arg(QString::number(projektId), QString::fromLatin1(QUrl::toPercentEncoding(art)));
    QByteArray pdf = co_await m_client->getBytes(pfad);
    co_return pdf;
}

QCoro::Task<QByteArray> BelegRepository::pdf(qint64 id)
{
    QByteArray bytes = co_await m_client->getBytes(belegPfad(id, "/pdf"));
    co_return bytes;
}

QCoro::Task<QByteArray> BelegRepository::xml(qint64 id)
{
    QByteArray bytes = co_await m_client->getBytes(belegPfad(id, "/xml"));
    co_return bytes;
}

// Kind, date and reference are in the body even when empty, while an empty language is left out. A
// validity date given with the kind "rechnung" is dropped without an error: the body then holds
// type, doc_date and ref_doc_id, plus sprache if there is one.
JsonWert BelegRepository::festschreibenKoerper(const QString &art, const QString &bezug, const QString &datum,
                                               const std::optional<QString> &gueltigBis, const QString &sprache)
{
    JsonObjekt koerper;
    koerper.setze(QStringLiteral("type"), art);
    koerper.setze(QStringLiteral("doc_date"), datum);
    koerper.setze(QStringLiteral("ref_doc_id"), bezug);
    if (!sprache.isEmpty())
        koerper.setze(QStringLiteral("sprache"), sprache);
    if (art == QLatin1String("angebot") && gueltigBis && !gueltigBis->isEmpty())
        koerper.setze(QStringLiteral("valid_until"), *gueltigBis);
    return koerper;
}

// Copies are joined into one text, so two entries "a" and "b" become "a, b", and an empty list
// leaves out its key. The flag is sent as "1" or not at all, never as "0". For antwortAn, nullopt
// leaves the key out, whereas an empty text is still sent.
JsonWert BelegRepository::sendenKoerper(const QString &an, const QStringList &cc, const QStringList &bcc,
                                        const QString &betreff, const QString &text, bool mitKnopf,
                                        const std::optional<QString> &antwortAn)
{
    JsonObjekt koerper;
    koerper.setze(QStringLiteral("to"), an);
    if (!cc.isEmpty())
        koerper.setze(QStringLiteral("cc"), cc.join(QStringLiteral(", ")));
    if (!bcc.isEmpty())
        koerper.setze(QStringLiteral("bcc"), bcc.join(QStringLiteral(", ")));
    koerper.setze(QStringLiteral("subject"), betreff);
    koerper.setze(QStringLiteral("body"), text);
    if (mitKnopf)
        koerper.setze(QStringLiteral("mit_knopf"), QStringLiteral("1"));
    if (antwortAn)
        koerper.setze(QStringLiteral("antwort_an"), *antwortAn);
    return koerper;
}

QCoro::Task<BelegErgebnis> BelegRepository::festschreiben(qint64 projektId, QString art, QString bezug, QString datum,
                                                          std::optional<QString> gueltigBis, QString schluessel,
                                                          QString sprache)
{
    // Built by the public function, so the body sent equals the one a caller gets for the same
    // arguments.
    const JsonWert koerper = festschreibenKoerper(art, bezug, datum, gueltigBis, sprache);
    BelegErgebnis ergebnis =
        co_await schreibe(QStringLiteral("/projekte/%1/beleg").arg(projektId), koerper, schluessel, true);
    co_return ergebnis;
}

QCoro::Task<BelegErgebnis> BelegRepository::loeschen(qint64 id)
{
    // Nothing to send but the path: the body is a default JsonWert and the key is empty.
    BelegErgebnis ergebnis = co_await schreibe(belegPfad(id, "/loeschen"), JsonWert(), QString(), false);
    co_return ergebnis;
}

QCoro::Task<BelegErgebnis> BelegRepository::statusSetzen(qint64 id, QString status)
{
    const JsonWert koerper = JsonWert::objekt({{"status", status}});
    BelegErgebnis ergebnis = co_await schreibe(belegPfad(id, "/status"), koerper, QString(), true);
    co_return ergebnis;
}

QCoro::Task<BelegErgebnis> BelegRepository::link(qint64 id, QString was)
{
    // `was` is passed on unchecked, as the status is in statusSetzen; judging the value is up to
    // the server.
    const JsonWert koerper = JsonWert::objekt({{"was", was}});
    BelegErgebnis ergebnis = co_await schreibe(belegPfad(id, "/link"), koerper, QString(), false);
    co_return ergebnis;
}

QCoro::Task<BelegErgebnis> BelegRepository::positionenZurueck(qint64 id)
{
    BelegErgebnis ergebnis = co_await schreibe(belegPfad(id, "/positionen-zurueck"), JsonWert(), QString(), false);
    co_return ergebnis;
}

QCoro::Task<BelegErgebnis> BelegRepository::senden(qint64 id, QString an, QStringList cc, QStringList bcc,
                                                   QString betreff, QString text, bool mitKnopf,
                                                   std::optional<QString> antwortAn, QString schluessel)
{
    const JsonWert koerper = sendenKoerper(an, cc, bcc, betreff, text, mitKnopf, antwortAn);
    BelegErgebnis ergebnis = co_await schreibe(belegPfad(id, "/senden"), koerper, schluessel, true);
    co_return ergebnis;
}

// The parameters are taken by value because the coroutine frame must own them while it is
// suspended. festschreiben and senden hand in their caller's key; the other writes pass an empty
// one.
QCoro::Task<BelegErgebnis> BelegRepository::schreibe(QString pfad, JsonWert koerper, QString schluessel, bool lange)
{
    // `lange` asks for 120000 ms, that is two minutes; nullopt passes no waiting time of its own
    // and leaves it to the client.
    const std::optional<ApiClient::Dauer> wartezeit =
        lange ? std::optional<ApiClient::Dauer>(langeWartezeit) : std::nullopt;
    const JsonWert antwort = co_await m_client->post(pfad, koerper, schluessel, wartezeit);
    co_return BelegErgebnis::fromJson(parse::asMap(antwort));
}

} // namespace quorvel

/*
 * Reads the article catalogue over the API client and turns the answers into models. The list
 * methods all lead to frage(), which builds the query and differs only by three switches;
 * verkaufsware() calls it repeatedly and filters the pages itself. Categories, details and
 * availability have paths of their own. Nothing is cached between calls.
 */
#include "materialrepository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

namespace quorvel::material {

MaterialRepository::MaterialRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

// The one list that turns on `mitKisten`, so `kistenZuerst` and `ohneTeile` have an effect here
// alone.
QCoro::Task<ArtikelSeite> MaterialRepository::liste(ListenAnfrage anfrage)
{
    ArtikelSeite seite = co_await frage(std::move(anfrage), false, false, true);
    co_return seite;
}

QCoro::Task<ArtikelSeite> MaterialRepository::listeMitStillgelegten(ListenAnfrage anfrage)
{
    ArtikelSeite seite = co_await frage(std::move(anfrage), true, false, false);
    co_return seite;
}

// Overwrites the caller's page size before the request goes out.
QCoro::Task<ArtikelSeite> MaterialRepository::listeImNetz(ListenAnfrage anfrage, bool stillgelegte)
{
    anfrage.anzahl = 50;
    ArtikelSeite seite = co_await frage(std::move(anfrage), stillgelegte, true, false);
    co_return seite;
}

// Translates a request into query parameters. `art` and `hinweis` must be set and not empty to be
// sent, while a category counts as given as soon as it is set, even with the value 0.
QCoro::Task<ArtikelSeite> MaterialRepository::frage(ListenAnfrage a, bool inaktiv, bool netz, bool mitKisten)
{
    ApiClient::Werte query;
    const auto eins = QStringLiteral("1");
    if (!a.suche.isEmpty())
        query.append({QStringLiteral("q"), a.suche});
    if (a.kategorie)
        query.append({QStringLiteral("kategorie"), *a.kategorie});
    if (a.art && !a.art->isEmpty())
        query.append({QStringLiteral("art"), *a.art});
    if (a.von)
        query.append({QStringLiteral("von"), *a.von});
    if (a.bis)
        query.append({QStringLiteral("bis"), *a.bis});
    if (inaktiv)
        query.append({QStringLiteral("inaktiv"), eins});
    if (a.hinweis && !a.hinweis->isEmpty())
        query.append({QStringLiteral("hinweis"), *a.hinweis});
    // Without `mitKisten` the two case switches are dropped silently, even if the caller set them.
    if (mitKisten && a.kistenZuerst)
        query.append({QStringLiteral("kistenZuerst"), eins});
    if (mitKisten && a.ohneTeile)
        query.append({QStringLiteral("ohneTeile"), eins});
    if (netz)
        query.append({QStringLiteral("netz"), eins});
    query.append({QStringLiteral("seite"), a.seite});
    query.append({QStringLiteral("anzahl"), a.anzahl});
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/material"), query);
    co_return ArtikelSeite::fromJson(parse::asMap(antwort));
}

// Collects the goods for sale on the client's side, since the query has no parameter for them. The
// scan covers at most 30 pages of 100, thus 3000 articles of all kinds. If the server reports 31
// pages, the loop ends after page 30 with `vollstaendig` still false, which tells the caller that
// goods may be absent.
QCoro::Task<VerkaufswareListe> MaterialRepository::verkaufsware(std::optional<qint64> kategorie, QString suche,
                                                                std::optional<QString> hinweis, bool stillgelegte)
{
    VerkaufswareListe liste;
    liste.vollstaendig = false;
    for (qint64 n = 1; n <= verkaufSeiten; ++n) {
        // Made anew for each page because frage() takes the request by move; `suche` is copied, as
        // the next page needs it again.
        ListenAnfrage anfrage{.suche = suche, .kategorie = kategorie, .hinweis = hinweis, .seite = n,
                              .anzahl = verkaufAnzahl};
        const ArtikelSeite seite = co_await frage(std::move(anfrage), stillgelegte, false, false);
        for (const Artikel &a : seite.items) {
            // Checked before the filter for goods for sale, so one article with the field is
            // enough, even if nothing on the page is for sale.
            if (a.roh.enthaelt("price_mode"))
                liste.preisartBekannt = true;
            if (a.istVerkauf())
                liste.artikel.append(a);
        }
        // Compares the page and page count from the answer, not `n`. A count of 0 also ends the
        // scan, as complete, after the first page.
        if (seite.seite >= seite.seiten) {
            liste.vollstaendig = true;
            break;
        }
    }
    co_return liste;
}

QCoro::Task<ArtikelDetail> MaterialRepository::detail(qint64 id)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/material/") + QString::number(id));
    co_return ArtikelDetail::fromJson(parse::asMap(antwort));
}

// Only a 404 leads to the second path. Other failures of the first request, and any failure of the
// second, reach the caller.
QCoro::Task<QList<Kategorie>> MaterialRepository::kategorien()
{
    JsonWert antwort;
    bool ausweichen = false;
    try {
        antwort = co_await m_client->get(QStringLiteral("/kategorien"));
    } catch (const ApiException &e) {
        if (e.statusCode() != 404)
            throw;
        // Just a note for later: C++ doesn't allow co_await inside a catch block, so the second
        // request has to wait until the handler is left.
        ausweichen = true;
    }
    // An older server keeps its categories only under the administration's path.
    if (ausweichen)
        antwort = co_await m_client->get(QStringLiteral("/kategorien/verwaltung"));
    co_return parse::asListeVon<Kategorie>(parse::asMap(antwort)["kategorien"]);
}

QCoro::Task<QMap<qint64, Verfuegbarkeit>> MaterialRepository::verfuegbarkeit(QList<qint64> ids, QString von, QString bis)
{
    if (ids.isEmpty())
        co_return QMap<qint64, Verfuegbarkeit>();
    QStringList texte;
    for (qint64 id : ids)
        texte.append(QString::number(id));
    // The ids go out as one text in the order given, for example "3,7,12".
    const ApiClient::Werte query{{QStringLiteral("ids"), texte.join(u',')},
                                 {QStringLiteral("von"), von},
                                 {QStringLiteral("bis"), bis}};
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/verfuegbarkeit"), query);
    co_return lies(antwort);
}

// The result holds just the ids that the answer contains in readable form, so a caller must expect
// that an id it asked for is absent.
QMap<qint64, Verfuegbarkeit> MaterialRepository::lies(const JsonWert &antwort)
{
    QMap<qint64, Verfuegbarkeit> ergebnis;
    for (const auto &[schluessel, wert] : parse::asMap(parse::asMap(antwort)["artikel"])) {
        const std::optional<qint64> id = parse::asInt(JsonWert(schluessel));
        // An entry is skipped on its own when its key is no number or its value no object; the
        // rest are still read.
        if (id && wert.isMap())
            ergebnis.insert(*id, Verfuegbarkeit::fromJson(wert));
    }
    return ergebnis;
}

} // namespace quorvel::material

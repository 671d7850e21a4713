/*
 * Sends calls of the two material repositories through a real client to a fake server and compares
 * path, query, body fields and headers with what is expected. It also checks how odd answers and
 * HTTP errors reach the caller. Server, access and repository are built anew for each slot, in
 * that order, because each one needs the one before. The first class covers reading lists, goods
 * for sale, categories and availability; the second covers the full article record and the calls
 * that change data. warteAuf waits for a result, fehlerVon for a failure of the given type.
 */
#include "core/api/apiexception.h"
#include "core/formatfehler.h"
#include "features/material/data/materialrepository.h"
#include "features/material/data/technikrepository.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/warte.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The items go in as raw text, so they must be valid JSON objects separated by commas, without the
// outer brackets. There is no "gesamt" in the page.
QByteArray seitenJson(int seite, int seiten, const QByteArray &items)
{
    return "{\"items\":[" + items + "],\"seite\":" + QByteArray::number(seite) + ",\"seiten\":" + QByteArray::number(seiten) + "}";
}

// About the smallest answer that can be read as a full article: the id is what must be there. It
// serves as the reply to nearly every writing call below.
const QByteArray vollJson = R"({"artikel":{"id":7,"name":"Spot"},"meldung":"Gespeichert."})";

} // namespace

class MaterialRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServer> m_server;
    // Declared between the server and the repository on purpose: members are destroyed in reverse
    // order, so the repository goes before the access whose client it was given.
    std::unique_ptr<ApiZugang> m_zugang;
    std::unique_ptr<MaterialRepository> m_repo;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeServer>();
        m_zugang = std::make_unique<ApiZugang>(*m_server);
        m_repo = std::make_unique<MaterialRepository>(m_zugang->client);
        // The one article has no price_mode. verkaufswareOhnePreisart relies on that.
        m_server->route("GET", "/api/v1/material", Antwort::json(seitenJson(1, 1, R"({"id":1})")));
    }
    void cleanup()
    {
        // Takes things down in reverse order of building, so that nothing still points to a server
        // or client that is already gone.
        m_repo.reset();
        m_zugang.reset();
        m_server.reset();
    }

    void listenAnfragen_data()
    {
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("query");
        // The number in "art" picks the call: 0 and 1 use liste(), 2 and 3 the variants with
        // shut-down articles and with the network. From 1 on all the fields of the request are
        // filled in.
        QTest::newRow("liste()") << 0 << QString() << QStringList({"seite=1", "anzahl=50"});
        // A single blank is sent as it is. Only an empty search leaves out q, as the row above
        // shows.
        QTest::newRow("ein Blank") << 0 << " " << QStringList({"q= ", "seite=1", "anzahl=50"});
        // The plus and ampersand have to arrive as part of q. Unescaped, the ampersand would end
        // the value after "Kabel 3+2 ".
        QTest::newRow("Sonderzeichen") << 0 << "Kabel 3+2 & Co" << QStringList({"q=Kabel 3+2 & Co", "seite=1", "anzahl=50"});
        QTest::newRow("alles") << 1 << "dmx" << QStringList({"q=dmx", "kategorie=4", "art=bulk", "von=2024-05-01", "bis=2024-05-10",
                                                            "hinweis=knapp", "kistenZuerst=1", "ohneTeile=1", "seite=2", "anzahl=20"});
        // The request asks for kistenZuerst and ohneTeile here too, but this variant does not send
        // them. The page size of 20 is kept.
        QTest::newRow("mit stillgelegten") << 2 << "" << QStringList({"kategorie=4", "art=bulk", "von=2024-05-01", "bis=2024-05-10",
                                                                      "inaktiv=1", "hinweis=knapp", "seite=2", "anzahl=20"});
        // The network variant also ignores the requested 20 and asks for 50 per page.
        QTest::newRow("im Netz, stillgelegte") << 3 << "" << QStringList({"kategorie=4", "art=bulk", "von=2024-05-01", "bis=2024-05-10",
                                                                          "inaktiv=1", "hinweis=knapp", "netz=1", "seite=2", "anzahl=50"});
    }
    void listenAnfragen()
    {
        QFETCH(int, art);
        QFETCH(QString, suche);
        QFETCH(QStringList, query);
        ListenAnfrage a{.suche = suche};
        // Designated initializers must follow the order in which the struct declares its fields,
        // so new ones cannot be added at any place.
        if (art > 0)
            a = {.suche = suche, .kategorie = 4, .art = QStringLiteral("bulk"), .von = QStringLiteral("2024-05-01"),
                 .bis = QStringLiteral("2024-05-10"), .hinweis = QStringLiteral("knapp"), .kistenZuerst = true,
                 .ohneTeile = true, .seite = 2, .anzahl = 20};
        const ArtikelSeite s = warteAuf(art == 3   ? m_repo->listeImNetz(a, true)
                                        : art == 2 ? m_repo->listeMitStillgelegten(a)
                                                   : m_repo->liste(a));
        QCOMPARE(m_server->letzteAnfrage().abfrage(), query.join(u'&'));
        QCOMPARE(s.items.size(), 1);
    }

    void listeOhneObjektIstLeer()
    {
        // An answer that is an array instead of an object becomes an empty page with a page count
        // of 1, not an error. An article without an id, in contrast, does raise one.
        m_server->route("GET", "/api/v1/material", Antwort::json("[1,2,3]"));
        const ArtikelSeite s = warteAuf(m_repo->liste({}));
        QVERIFY(s.items.isEmpty());
        QCOMPARE(s.seiten, 1);
    }

    void verkaufswareScan_data()
    {
        QTest::addColumn<int>("seiten");
        QTest::addColumn<int>("gelesen");
        QTest::addColumn<bool>("vollstaendig");
        // The repository reads page after page until the server's page count is reached. With 99
        // pages it stops after 30 requests and reports the list as incomplete.
        QTest::newRow("3 Seiten") << 3 << 3 << true;
        QTest::newRow("ohne Ende") << 99 << 30 << false;
    }
    void verkaufswareScan()
    {
        QFETCH(int, seiten);
        QFETCH(int, gelesen);
        QFETCH(bool, vollstaendig);
        // The count is captured by value, so the handler does not depend on the slot's local
        // variable. It answers with whichever page number the query asks for.
        m_server->route("GET", "/api/v1/material", [seiten](const FakeServer::Anfrage &a) {
            const int n = a.query.queryItemValue(QStringLiteral("seite")).toInt();
            const QByteArray id = QByteArray::number(n);
            // The page number is appended to a leading 1 or 2, so page 2 yields id 12 at a day
            // price and id 22 for sale. That makes every id tell which page it came from.
            return Antwort::json(seitenJson(n, seiten, R"({"id":1)" + id + R"(,"price_mode":"day"},{"id":2)" + id
                                                           + R"(,"price_mode":"sale"})"));
        });
        const VerkaufswareListe liste = warteAuf(m_repo->verkaufsware(7, QStringLiteral("Folie"), QStringLiteral("knapp"), true));
        QCOMPARE(m_server->anfragen().size(), gelesen);
        QCOMPARE(m_server->anfragen().at(0).abfrage(),
                 "q=Folie&kategorie=7&inaktiv=1&hinweis=knapp&seite=1&anzahl=100");
        // Each page brings one good for sale, so the list is as long as the number of pages read.
        QCOMPARE(liste.artikel.size(), gelesen);
        // The second entry is the good from page 2. This shows that the pages are joined in order
        // and that the articles with a day price are left out.
        QCOMPARE(liste.artikel.at(1).id, 22);
        QVERIFY(liste.preisartBekannt);
        QCOMPARE(liste.vollstaendig, vollstaendig);
    }

    void verkaufswareOhnePreisart()
    {
        // The default route sends no price_mode, so no article can be recognised as for sale. The
        // empty list is marked with preisartBekannt false, which tells it apart from a catalogue
        // that really has none. It still counts as complete, as the only page was read.
        const VerkaufswareListe liste = warteAuf(m_repo->verkaufsware(std::nullopt, QString()));
        QVERIFY(liste.artikel.isEmpty());
        QVERIFY(!liste.preisartBekannt);
        QVERIFY(liste.vollstaendig);
        QCOMPARE(m_server->letzteAnfrage().abfrage(), "seite=1&anzahl=100");
    }

    void verkaufswareEineSeiteFehltAlles()
    {
        // Three pages are announced and the second fails. The goods already found on page 1 are
        // not handed out as a partial result, since that would look like a full list; the error
        // goes to the caller, and page 3 is not requested.
        m_server->route("GET", "/api/v1/material", [](const FakeServer::Anfrage &a) {
            if (a.query.queryItemValue(QStringLiteral("seite")) == u"2")
                return Antwort::fehler(500, QStringLiteral("server_error"));
            return Antwort::json(seitenJson(1, 3, R"({"id":1,"price_mode":"sale"})"));
        });
        const ApiException e = fehlerVon<ApiException>(m_repo->verkaufsware(std::nullopt, QString()));
        QCOMPARE(e.statusCode(), 500);
        QCOMPARE(m_server->anfragen().size(), 2);
    }

    void kategorienWeichenAus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("anfragen");
        // Only 404 leads to the second path, for a server that does not have the first one. A 403
        // is a real refusal and is passed on.
        QTest::newRow("404: Verwaltung") << 404 << 2;
        QTest::newRow("403 weiter") << 403 << 1;
        QTest::newRow("200") << 200 << 1;
    }
    void kategorienWeichenAus()
    {
        QFETCH(int, status);
        QFETCH(int, anfragen);
        // The bare 2 in the list is no object and is skipped, which leaves one category.
        if (status == 200)
            m_server->route("GET", "/api/v1/kategorien", Antwort::json(R"({"kategorien":[{"id":1,"name":"Ton"},2]})"));
        else
            m_server->route("GET", "/api/v1/kategorien", Antwort::fehler(status, QStringLiteral("x")));
        // Set for every row. If the repository wrongly turned to this path after a 403, the call
        // would succeed and the test would fail.
        m_server->route("GET", "/api/v1/kategorien/verwaltung",
                        Antwort::json(R"({"kategorien":[{"id":3,"name":"Licht"},{"id":4,"name":"Moving Heads","depth":1}]})"));
        if (status == 403) {
            QCOMPARE(fehlerVon<ApiException>(m_repo->kategorien()).statusCode(), 403);
        } else {
            const QList<Kategorie> k = warteAuf(m_repo->kategorien());
            // Two categories come from the administration path, one from the normal path.
            QCOMPARE(k.size(), status == 404 ? 2 : 1);
            QCOMPARE(k.last().name, status == 404 ? "Moving Heads" : "Ton");
        }
        QCOMPARE(m_server->anfragen().size(), anfragen);
    }

    void verfuegbarkeit()
    {
        // Without article ids there is nothing to ask, so an empty result comes back and no
        // request is sent.
        QVERIFY(warteAuf(m_repo->verfuegbarkeit({}, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"))).isEmpty());
        QCOMPARE(m_server->anfragen().size(), 0);
        // Two of the four entries are unusable: "x" is not a number and the value under "5" is not
        // an object. They are dropped, and 3 and 6 remain.
        m_server->route("GET", "/api/v1/verfuegbarkeit",
                        Antwort::json(R"({"artikel":{"3":{"free":2},"x":{"free":1},"5":7,"6":{"unlimited":1}}})"));
        const auto v = warteAuf(m_repo->verfuegbarkeit({3, 5, 6}, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02")));
        // All ids go into one parameter, separated by commas.
        QCOMPARE(m_server->letzteAnfrage().abfrage(), "ids=3,5,6&von=2026-03-01&bis=2026-03-02");
        QCOMPARE(v.keys(), QList<qint64>({3, 6}));
        QVERIFY(v.value(6).unlimited);
    }

    void detailBrauchtArtikel()
    {
        // In this answer the article sits under "item" and not under "artikel". The 2 among the
        // units is skipped, so one unit is left.
        m_server->route("GET", "/api/v1/material/7", Antwort::json(R"({"item":{"id":7,"name":"Spot"},"einzelgeraete":[{"id":1},2],"von":"2026-03-01"})"));
        const ArtikelDetail d = warteAuf(m_repo->detail(7));
        QCOMPARE(d.artikel.name, "Spot");
        QCOMPARE(d.einzelgeraete.size(), 1);
        QCOMPARE(*d.von, "2026-03-01");
        // The HTTP status is fine, but an article without an id cannot be used, so a FormatFehler
        // is raised and not an ApiException.
        m_server->route("GET", "/api/v1/material/8", Antwort::json(R"({"item":{"name":"ohne"}})"));
        QCOMPARE(fehlerVon<FormatFehler>(m_repo->detail(8)).text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }
};
QUORVEL_TEST(MaterialRepositoryTest)

class TechnikRepositoryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeServer> m_server;
    // Built from the server and needed by the repository, so its place between the two must stay.
    std::unique_ptr<ApiZugang> m_zugang;
    std::unique_ptr<TechnikRepository> m_repo;

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<FakeServer>();
        m_zugang = std::make_unique<ApiZugang>(*m_server);
        m_repo = std::make_unique<TechnikRepository>(m_zugang->client);
        // Answers every request that has no route of its own, so the tests can look at what was
        // sent and set a route only where the answer matters.
        m_server->sonst([](const FakeServer::Anfrage &) { return Antwort::json(vollJson); });
    }
    void cleanup()
    {
        m_repo.reset();
        m_zugang.reset();
        m_server.reset();
    }

    void detailZeitraum()
    {
        // Without a period the query stays empty. One end may also be given alone, as below, and
        // then only that one is sent.
        warteAuf(m_repo->detail(7));
        QCOMPARE(m_server->letzteAnfrage().pfad, "/api/v1/material/7/voll");
        QVERIFY(m_server->letzteAnfrage().abfrage().isEmpty());
        const ArtikelVoll v = warteAuf(m_repo->detail(7, std::nullopt, QStringLiteral("2026-03-09")));
        QCOMPARE(m_server->letzteAnfrage().abfrage(), "bis=2026-03-09");
        QCOMPARE(*v.meldung, "Gespeichert.");
    }

    void dienstleistungenSeiten_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("stillgelegte");
        QTest::addColumn<QString>("suche");
        QTest::addColumn<QStringList>("query");
        // The first page is what the server gives without being asked, so seite is sent from page
        // 2 on. An empty search and an unset switch are left out as well.
        QTest::newRow("Seite 1") << 1 << false << "" << QStringList();
        QTest::newRow("Seite 2") << 2 << false << "" << QStringList({"seite=2"});
        QTest::newRow("alles") << 3 << true << "Auf" << QStringList({"q=Auf", "inaktiv=1", "seite=3"});
    }
    void dienstleistungenSeiten()
    {
        QFETCH(int, seite);
        QFETCH(bool, stillgelegte);
        QFETCH(QString, suche);
        QFETCH(QStringList, query);
        warteAuf(m_repo->dienstleistungen(seite, stillgelegte, suche));
        QCOMPARE(m_server->letzteAnfrage().pfad, "/api/v1/dienstleistungen");
        QCOMPARE(m_server->letzteAnfrage().abfrage(), query.join(u'&'));
    }

    void speichernWaehltDenPfad_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("mitId");
        QTest::addColumn<QString>("pfad");
        // For a new entry the kind in the payload picks the path. Once there is an id, the kind no
        // longer matters: the last row is a service too but goes to the path for editing.
        QTest::newRow("neue Dienstleistung") << "service" << false << "/api/v1/dienstleistungen/neu";
        QTest::newRow("neue Kombination") << "kit" << false << "/api/v1/technik/neu";
        QTest::newRow("bearbeitet") << "service" << true << "/api/v1/material/7/bearbeiten";
    }
    void speichernWaehltDenPfad()
    {
        QFETCH(QString, art);
        QFETCH(bool, mitId);
        QFETCH(QString, pfad);
        // The payload keeps its order, and the form parts are compared in that order further down.
        const Nutzlast nutzlast{{QStringLiteral("name"), QStringLiteral("Aufbau")}, {QStringLiteral("kind"), art}};
        const ArtikelVoll v = warteAuf(m_repo->speichern(std::nullopt, std::nullopt, nutzlast,
                                                         mitId ? std::optional<qint64>(7) : std::nullopt));
        const FakeServer::Anfrage a = m_server->letzteAnfrage();
        QCOMPARE(a.pfad, pfad);
        QCOMPARE(a.teileKurz(), QStringList({"name=Aufbau", "kind=" + art}));
        // No key was passed, so the header must be missing altogether and not be sent empty.
        QVERIFY(!a.hatHeader("Idempotency-Key"));
        QCOMPARE(v.artikel.id, 7);
    }

    void speichernMitDateienUndSchluessel()
    {
        // The folder and its files are removed when this object goes out of scope, so it has to
        // outlive the upload.
        QTemporaryDir ordner;
        const QString bild = ordner.filePath(QStringLiteral("spot.png"));
        const QString angebot = ordner.filePath(QStringLiteral("angebot.pdf"));
        // The upload reads from disk, so both files must exist with some content before the call.
        for (const QString &pfad : {bild, angebot}) {
            QFile datei(pfad);
            QVERIFY(datei.open(QIODevice::WriteOnly));
            datei.write("x");
        }
        // The offer is passed before the picture, but both are optional paths and easily swapped.
        // The parts below show the order in which they are sent: fields first, then image, then
        // offer_file.
        warteAuf(m_repo->speichern(angebot, bild, {{QStringLiteral("kind"), QStringLiteral("bulk")}}, std::nullopt,
                                   QStringLiteral("k-1")));
        const FakeServer::Anfrage a = m_server->letzteAnfrage();
        QCOMPARE(a.teileKurz(), QStringList({"kind=bulk", "image@spot.png", "offer_file@angebot.pdf"}));
        QCOMPARE(a.header("Idempotency-Key"), "k-1");
    }

    void schreibKoerper_data()
    {
        QTest::addColumn<int>("fall");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QStringList>("werte");
        // "fall" selects the call in the switch below. Inspection date and geprueft are absent
        // here because this call does not pass them.
        QTest::newRow("geraetSetzen knapp") << 0 << "/api/v1/material/7/geraet/3" << QStringList({"status=defekt", "notes=Linse"});
        // Empty notes are still sent, so that an existing note can be cleared.
        QTest::newRow("geraetSetzen geprüft") << 1 << "/api/v1/material/7/geraet/3"
                                              << QStringList({"status=ok", "notes=", "next_inspection=2027-03-01", "geprueft=1"});
        QTest::newRow("Kategorie 4") << 2 << "/api/v1/kategorien/4"
                                     << QStringList({"name=Licht", "parent_id=2", "sort_order=3", "web_slug=licht", "web_label=Licht",
                                                     "netz_freigabe=partner"});
        // A category at the top level sends an empty parent_id. The network release is different:
        // when not given, the field is left out entirely.
        QTest::newRow("neue Kategorie oben") << 3 << "/api/v1/kategorien/neu"
                                             << QStringList({"name=Ton", "parent_id=", "sort_order=0", "web_slug=", "web_label="});
        // Either an article or a free text describes the part. The missing article id is sent as
        // an empty field.
        QTest::newRow("Freitext-Teil") << 4 << "/api/v1/material/7/set-teil" << QStringList({"child_item_id=", "free_text=Kabelsatz", "quantity=2"});
        QTest::newRow("Zubehör") << 5 << "/api/v1/material/7/zubehoer" << QStringList({"accessory_item_id=12", "quantity=4"});
        QTest::newRow("Sperre") << 6 << "/api/v1/material/7/sperre"
                                << QStringList({"start_date=2026-03-01", "end_date=2026-03-04", "quantity=2", "reason=Reparatur"});
        // False is sent as 0 and not left out, or the mark could not be taken away again.
        QTest::newRow("fest") << 7 << "/api/v1/material/7/set-teil/9/fest" << QStringList({"fest=0"});
        // The rows travel as three parallel lists: index 0 of id, label and value makes up the
        // first row, index 1 the second. The ids become text. The empty row with id 0 is sent too,
        // because dropping it from one list alone would shift the others.
        QTest::newRow("Technik") << 8 << "/api/v1/material/7/technik"
                                 << QStringList({technikZeilenFeld + R"(={"id":["1","0"],"label":["Gewicht",""],"value":["3 kg",""]})"});
    }
    void schreibKoerper()
    {
        QFETCH(int, fall);
        QFETCH(QString, pfad);
        QFETCH(QStringList, werte);
        // A new row in the table needs a case of its own here, because a number without one sends
        // no request at all.
        switch (fall) {
        case 0: warteAuf(m_repo->geraetSetzen(7, 3, QStringLiteral("Linse"), QStringLiteral("defekt"))); break;
        case 1: warteAuf(m_repo->geraetSetzen(7, 3, QString(), QStringLiteral("ok"), true, QStringLiteral("2027-03-01"))); break;
        // The parent 2 comes before the category's own id 4. Both are numbers, so the compiler
        // would not notice a swap; the path and the body in the table do.
        case 2: warteAuf(m_repo->kategorieSpeichern(2, 4, QStringLiteral("Licht"), QStringLiteral("partner"), QStringLiteral("3"), QStringLiteral("licht"), QStringLiteral("Licht"))); break;
        case 3: warteAuf(m_repo->kategorieSpeichern(std::nullopt, std::nullopt, QStringLiteral("Ton"), std::nullopt, QStringLiteral("0"), QString(), QString())); break;
        case 4: warteAuf(m_repo->bestandteilHinzufuegen(7, std::nullopt, QStringLiteral("Kabelsatz"), 2)); break;
        case 5: warteAuf(m_repo->zubehoerHinzufuegen(7, 12, 4)); break;
        case 6: warteAuf(m_repo->sperren(7, QStringLiteral("2026-03-01"), QStringLiteral("2026-03-04"), 2, QStringLiteral("Reparatur"))); break;
        case 7: warteAuf(m_repo->bestandteilFest(7, 9, false)); break;
        case 8: warteAuf(m_repo->technikSpeichern(7, {{1, QStringLiteral("Gewicht"), QStringLiteral("3 kg")}, {0, QString(), QString()}})); break;
        }
        const FakeServer::Anfrage a = m_server->letzteAnfrage();
        QCOMPARE(a.methode, "POST");
        QCOMPARE(a.pfad, pfad);
        // Names, values and order must all match, so a field that is added, lost or moved shows up
        // here.
        QCOMPARE(a.koerperWerte(), werte);
    }

    void schreibenOhneKoerper()
    {
        warteAuf(m_repo->geraetEntfernen(7, 3));
        QCOMPARE(m_server->letzteAnfrage().pfad, "/api/v1/material/7/geraet/3/weg");
        // The path alone says which unit is meant, so nothing may be sent in the body.
        QVERIFY(m_server->letzteAnfrage().body.isEmpty());
        // An answer without "meldung" gives an empty text as the result, not an error.
        m_server->route("POST", "/api/v1/kategorien/4/loeschen", Antwort::json("{}"));
        QCOMPARE(warteAuf(m_repo->kategorieLoeschen(4)), "");
        QCOMPARE(m_server->letzteAnfrage().pfad, "/api/v1/kategorien/4/loeschen");
    }

    void loeschenErgebnis()
    {
        // The server can shut an article down instead of deleting it. The missing "geloescht"
        // counts as false, and the 1 is read as true.
        m_server->route("POST", "/api/v1/material/7/loeschen", Antwort::json(R"({"stillgelegt":1,"meldung":"Stillgelegt."})"));
        const LoeschErgebnis e = warteAuf(m_repo->loeschen(7));
        QVERIFY(!e.geloescht);
        QVERIFY(e.stillgelegt);
        QCOMPARE(e.meldung, "Stillgelegt.");
        // An array instead of an object leaves every field at its default and does not throw, so
        // the caller learns neither that the article was deleted nor that it was shut down.
        m_server->route("POST", "/api/v1/material/8/loeschen", Antwort::json("[true]"));
        const LoeschErgebnis leer = warteAuf(m_repo->loeschen(8));
        QVERIFY(!leer.geloescht && !leer.stillgelegt && leer.meldung.isEmpty());
    }

    void pruefungEintragenFelder()
    {
        // Fields that were not set are still sent, as empty values, and the order is that of the
        // form and not of the initializer.
        warteAuf(m_repo->pruefungEintragen(7, {.ergebnis = QStringLiteral("mangel"), .geprueftAm = QStringLiteral("2026-03-02"),
                                               .pruefartId = 3, .pruefer = QStringLiteral("K. Lehmann")}));
        QCOMPARE(m_server->letzteAnfrage().teileKurz(),
                 QStringList({"pruefart_id=3", "geprueft_am=2026-03-02", "unit_id=", "pruefling_nr=", "ergebnis=mangel",
                              "pruefer=K. Lehmann", "naechste_pruefung=", "seite=", "notiz="}));
    }

    void bilderUndFehler()
    {
        // The picture comes back as the raw bytes of the answer.
        m_server->route("GET", "/api/v1/material/7/bild/klein", Antwort::daten("PNG", "image/png"));
        QCOMPARE(warteAuf(m_repo->bild(7, true)), "PNG");
        m_server->route("GET", "/api/v1/technik/stand", Antwort::fehler(500, QStringLiteral("server_error")));
        QCOMPARE(fehlerVon<ApiException>(m_repo->stand()).statusCode(), 500);
        // Replaces the general answer with an article that has no id. Writing calls read the
        // returned article just as strictly as reading ones do.
        m_server->route("POST", "/api/v1/material/7/bild-loeschen", Antwort::json(R"({"artikel":{"name":"x"}})"));
        QCOMPARE(fehlerVon<FormatFehler>(m_repo->bildLoeschen(7)).text, "Feld \"id\" fehlt oder ist keine Zahl: null");
    }

    void auslesenWartetZweiMinuten()
    {
        // Stands in for real time, so the two minutes pass at once.
        FakeUhr uhr;
        m_server->route("POST", "/api/v1/material/7/dokument/4/lesen", Antwort::haengen());
        // Started without waiting, because the route hangs and the call would not come back while
        // the clock stands still.
        auto lauf = starte(m_repo->auslesen(7, 4));
        // The clock may only be moved once the request has reached the server, otherwise the wait
        // would be measured against a call that is not under way yet.
        m_server->warteAufAnfragen(1);
        m_zugang->nachziehen(*m_server);
        // One millisecond short of 120000 the call must still be running. The next single
        // millisecond ends it, which pins the limit exactly.
        uhr.vorspulen(119999);
        QVERIFY(!lauf.fertig());
        uhr.vorspulen(1);
        // The failure may reach the caller only after further events have been handled, so it is
        // awaited and not checked at once.
        QVERIFY(warteBis([&] { return lauf.fertig(); }));
        try {
            // The stored error has to be thrown again to look at its type. A timeout shows up as
            // "network_error", not as an HTTP status.
            std::rethrow_exception(lauf.fehler());
        } catch (const ApiException &e) {
            QCOMPARE(e.error(), "network_error");
        }
    }
};
QUORVEL_TEST(TechnikRepositoryTest)

#include "test_material_repositories.moc"

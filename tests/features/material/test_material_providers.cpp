/*
 * Runs the material providers in a container against a fake server and checks both the values they
 * yield and the exact requests they send. Before each slot a fresh environment is built, a user is
 * signed in and default routes are set; a test that needs another answer sets the same route
 * again. Changes to a filter, the session or the user's rights then have to reach the dependent
 * providers by themselves. Since reloads run asynchronously, those tests wait for a finished value
 * before comparing, and some count requests to catch surplus ones.
 */
#include "materialtest.h"

#include "core/storage/storage_providers.h"
#include "features/material/presentation/material_providers.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The two users differ only in "items.delete", so a change seen after switching between them can
// come from that right alone.
const QByteArray alleRechte = R"({"id":1,"role":"lager","rechte":["items.view","items.edit","items.stock","items.delete","items.pruefen"]})";
const QByteArray ohneLoeschen = R"({"id":1,"role":"lager","rechte":["items.view","items.edit","items.stock","items.pruefen"]})";

} // namespace

class KatalogProviderTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<KatalogUmgebung>();
        // If this fails, Qt Test skips the test function, so no slot runs without a signed-in
        // user.
        QVERIFY(m_u->sitzung.meldeAn(alleRechte));
        // One article for hire and one for sale, with a total of 2. Providers that drop goods for
        // sale must therefore show 1 item, the others 2.
        m_u->server.route("GET", "/api/v1/material", Antwort::json(R"({"items":[{"id":1,"price_mode":"day"},{"id":2,"price_mode":"sale"}],"gesamt":2})"));
        m_u->server.route("GET", "/api/v1/kategorien", Antwort::json(R"({"kategorien":[{"id":1,"name":"Ton"}]})"));
        m_u->server.route("GET", "/api/v1/technik/stand", Antwort::json(R"({"rechte":{"bearbeiten":1,"bestand":1,"loeschen":1,"pruefen":1}})"));
        m_u->server.route("GET", "/api/v1/material/7/voll", Antwort::json(R"({"artikel":{"id":7},"rechte":{"bearbeiten":1,"bestand":1,"loeschen":1,"pruefen":1}})"));
        m_u->server.route("GET", "/api/v1/material/7/bild/klein", Antwort::daten("PNG", "image/png"));
    }
    // Runs after each slot, failed ones included, so routes, request log and provider state do not
    // leak into the next.
    void cleanup() { m_u.reset(); }

    void listeFragtNachFilter_data()
    {
        QTest::addColumn<bool>("imNetz");
        QTest::addColumn<bool>("stillgelegte");
        QTest::addColumn<QStringList>("query");
        // The query is compared as one string, so the order of the parameters is part of the
        // expectation.
        QTest::newRow("Netz und stillgelegte") << true << true << QStringList({"inaktiv=1", "netz=1", "seite=1", "anzahl=50"});
        QTest::newRow("nur stillgelegte") << false << true << QStringList({"inaktiv=1", "seite=1", "anzahl=50"});
        QTest::newRow("Vorgabe") << false << false << QStringList({"seite=1", "anzahl=50"});
    }
    void listeFragtNachFilter()
    {
        QFETCH(bool, imNetz);
        QFETCH(bool, stillgelegte);
        QFETCH(QStringList, query);
        m_u->container.read(materialFilterProvider.notifier()).setze(MaterialFilter{}.mit({.stillgelegte = stillgelegte, .imNetz = imNetz}));
        const ArtikelSeite seite = m_u->wert(materialListeProvider);
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), query.join(u'&'));
        QCOMPARE(seite.items.size(), 1); // without the good for sale
        QCOMPARE(seite.gesamt, 1);
    }

    void andererServerBeginntVonVorn()
    {
        // Every filter gets a value that differs from its default, otherwise the comparison after
        // the switch would prove nothing.
        auto &filter = m_u->container.read(materialFilterProvider.notifier());
        filter.setze(MaterialFilter{}.mit({.suche = QStringLiteral("dmx"), .kategorie = 1, .seite = 4}));
        m_u->container.read(dienstFilterProvider.notifier()).setze({.suche = QStringLiteral("Auf")});
        // This read loads the categories of the first server. Without it there would be no old
        // value that the switch has to replace.
        QCOMPARE(m_u->wert(kategorienProvider).at(0).name, "Ton");

        // The new answer must be in place before the session is renewed, because the reload may
        // start right away and would otherwise fetch "Ton" again.
        m_u->server.route("GET", "/api/v1/kategorien", Antwort::json(R"({"kategorien":[{"id":9,"name":"Bühne"}]})"));
        m_u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(m_u->container.read(materialFilterProvider) == MaterialFilter{});
        QVERIFY(m_u->container.read(dienstFilterProvider) == DienstFilter{});
        // While reloading, the provider may still hold the previous value, so the test waits for
        // loading to end as well as for the new name.
        QVERIFY(warteBis([&] {
            const auto k = m_u->container.read(kategorienProvider);
            return !k.isLoading() && k.hasValue() && k.value().at(0).name == u"Bühne";
        }));
    }

    void preisartKennt_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("kennt");
        // The first article decides. An empty list leaves nothing to object to and counts as
        // known; a price_mode of null counts too, since only the presence of the key matters. A
        // server error gives false instead of an error value.
        QTest::newRow("keine Artikel") << QByteArray(R"({"items":[]})") << 200 << true;
        QTest::newRow("erster ohne price_mode") << QByteArray(R"({"items":[{"id":1},{"id":2,"price_mode":"day"}]})") << 200 << false;
        QTest::newRow("erster mit") << QByteArray(R"({"items":[{"id":1,"price_mode":null}]})") << 200 << true;
        QTest::newRow("Fehler") << QByteArray(R"({"error":"server_error"})") << 500 << false;
    }
    void preisartKennt()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(bool, kennt);
        m_u->server.route("GET", "/api/v1/material", Antwort::json(antwort, status));
        QCOMPARE(m_u->wert(preisartKenntProvider), kennt);
        // One article is enough to answer the question, so no full page is requested.
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "seite=1&anzahl=1");
    }

    void rechteWerdenVomNutzerBegrenzt()
    {
        // The server's answer grants all four rights, but this user lacks the one for deleting.
        // The provider must yield the overlap of both.
        m_u->sitzung.ladeNutzerNeu(ohneLoeschen);
        const ArtikelVollSchluessel schluessel{7};
        QVERIFY(!m_u->wert(artikelVollProvider(schluessel)).rechte.loeschen);
        QVERIFY(m_u->wert(artikelVollProvider(schluessel)).rechte.bearbeiten);
        QVERIFY(!m_u->wert(technikStandProvider).rechte.loeschen);
        // Counted only after the first load, so that the difference below stands for the change of
        // user alone.
        const int vorher = m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll"));

        m_u->sitzung.ladeNutzerNeu(alleRechte);
        QVERIFY(warteBis([&] {
            const auto v = m_u->container.read(artikelVollProvider(schluessel));
            return !v.isLoading() && v.value().rechte.loeschen;
        }));
        // Exactly one more request: the new rights cause a single reload, not one for each
        // provider read above.
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll")), vorher + 1);
    }

    void neuLadenTrifftGenauDieListe()
    {
        // Each provider is loaded once, so that any of them could react to the reload below.
        m_u->wert(materialListeProvider);
        m_u->wert(artikelSucheProvider({.suche = QStringLiteral("Spot")}));
        m_u->wert(technikStandProvider);
        m_u->wert(kategorienProvider);
        m_u->wert(preisartKenntProvider);
        const QByteArray bild = m_u->wert(artikelBildProvider({QStringLiteral("spot-1.png"), 7, true}));
        QCOMPARE(bild, "PNG");
        // From here on the log holds only what the reload causes.
        m_u->server.leereLog();

        technikNeuLaden(m_u->container);
        // Three requests are expected. The extra 50 ms give an unwanted fourth one time to arrive
        // and fail the comparison.
        QVERIFY(warteBis([&] { return m_u->server.anfragen().size() >= 3; }));
        QTest::qWait(50);
        QStringList gelesen;
        for (const FakeServer::Anfrage &a : m_u->server.anfragen())
            gelesen.append(a.pfad + u'?' + a.abfrage());
        // The requests may arrive in any order, so they are sorted before being compared.
        gelesen.sort();
        // The equipment list, the rights and the categories; not the search, the price-mode
        // question or the picture.
        QCOMPARE(gelesen, QStringList({"/api/v1/kategorien?", "/api/v1/material?seite=1&anzahl=50", "/api/v1/technik/stand?"}));

        // The picture of an unchanged name is not fetched again, also when shown anew.
        m_u->abos.clear();
        // With the subscriptions gone, this lets the container drop what nobody uses. The picture
        // must still come back without a request, hence the count of 0 below.
        m_u->container.raeumeAuf();
        QCOMPARE(m_u->wert(artikelBildProvider({QStringLiteral("spot-1.png"), 7, true})), "PNG");
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/bild/klein")), 0);
        // Same article, other file name: the name is part of what identifies a picture, so a
        // changed one is fetched.
        m_u->wert(artikelBildProvider({QStringLiteral("spot-2.png"), 7, true}));
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material/7/bild/klein")), 1);
    }

    void bildEinesAnderenServersNeu()
    {
        m_u->wert(artikelBildProvider({QStringLiteral("spot-1.png"), 7, true}));
        // File name and article id stay the same. Only the renewed session may cause the fetch,
        // since another server can hold a different picture under that name.
        m_u->server.route("GET", "/api/v1/material/7/bild/klein", Antwort::daten("GIF", "image/gif"));
        m_u->container.read(sitzungProvider.notifier()).neu();
        QVERIFY(warteBis([&] {
            const auto b = m_u->container.read(artikelBildProvider({QStringLiteral("spot-1.png"), 7, true}));
            return !b.isLoading() && b.value() == "GIF";
        }));
    }

    void suchenDerPositionen()
    {
        // The search sends kistenZuerst=1 although the caller did not ask for it.
        const ArtikelSeite treffer = m_u->wert(artikelSucheProvider({.art = QStringLiteral("dienst"), .suche = QStringLiteral("Auf")}));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "q=Auf&art=dienst&kistenZuerst=1&seite=1&anzahl=50");
        QCOMPARE(treffer.items.size(), 2); // goods for sale included
        const ArtikelSeite imZeitraum = m_u->wert(artikelSucheImZeitraumProvider(
            {.bis = QStringLiteral("2026-03-05"), .ohneTeile = true, .von = QStringLiteral("2026-03-02")}));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(),
                 "von=2026-03-02&bis=2026-03-05&kistenZuerst=1&ohneTeile=1&seite=1&anzahl=50");
        // Unlike the search above, the one within a period leaves out the good for sale.
        QCOMPARE(imZeitraum.items.size(), 1);
        // The search for goods keeps just the opposite half of the default answer, the article for
        // sale, and asks for 100 per page instead of 50.
        const VerkaufswareListe ware = m_u->wert(verkaufswareSucheProvider({.kategorie = 3, .suche = QStringLiteral("Folie")}));
        QCOMPARE(m_u->server.letzteAnfrage().abfrage(), "q=Folie&kategorie=3&seite=1&anzahl=100");
        QCOMPARE(ware.artikel.size(), 1);
    }
};
QUORVEL_TEST(KatalogProviderTest)

#include "test_material_providers.moc"

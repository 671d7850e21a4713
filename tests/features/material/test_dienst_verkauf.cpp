/*
 * Tests two catalogue pages against a fake server: the list of services, which the server pages,
 * and the list of goods for sale, which the client gathers by walking through the pages of
 * /api/v1/material. A test typically registers a route, builds the page and waits until its
 * providers have stopped loading; only then are titles, cells and buttons read. Clicks and typed
 * text are checked by the query of the requests that follow, changes of place by the target in
 * navigationProvider. Each class rebuilds its environment in init, so routes, log, filters and
 * user start afresh.
 */
#include "materialtest.h"

#include "navigation/navigationcontroller.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/haken.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/material/presentation/dienstleistungen_inhalt.h"
#include "features/material/presentation/katalog_seite.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_bausteine.h"
#include "features/material/presentation/verkaufsware_inhalt.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// gesamt, seite and seiten are independent of the list length, so one row can stand for a total of
// 25 on three pages.
QByteArray dienstSeiteJson(const QList<QByteArray> &dienste, int gesamt, int seite = 1, int seiten = 1)
{
    QByteArray json = "{\"dienstleistungen\":[";
    // The comma goes in front of each entry but the first: two services give [a,b], an empty list
    // gives [].
    for (int i = 0; i < dienste.size(); ++i)
        json += (i ? "," : "") + dienste.at(i);
    return json + "],\"gesamt\":" + QByteArray::number(gesamt) + ",\"seite\":" + QByteArray::number(seite)
           + ",\"seiten\":" + QByteArray::number(seiten) + "}";
}

} // namespace

class DienstleistungenSeiteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

    // Route first, widget second: the page asks for its data once it is shown, and a route set
    // later would miss that request. Waits for both the list and technikStandProvider, since a
    // check made while one still loads could see a half-filled page. haengt is reached only when
    // the wait gives up.
    DienstleistungenInhalt *zeigeSeite(const QByteArray &antwort)
    {
        m_u->server.route("GET", "/api/v1/dienstleistungen", Antwort::json(antwort));
        auto *seite = m_u->zeige(new DienstleistungenInhalt(nullptr, m_u->container));
        if (!warteBis([&] {
                return !m_u->container.read(dienstleistungenProvider).isLoading()
                       && !m_u->container.read(technikStandProvider).isLoading();
            }))
            haengt("Dienstleistungen");
        KatalogUmgebung::ruhe();
        return seite;
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<KatalogUmgebung>();
        QVERIFY(m_u->meldeAn());
    }
    void cleanup() { m_u.reset(); }

    void titelZaehlt_data()
    {
        QTest::addColumn<int>("gesamt");
        QTest::addColumn<QString>("titel");
        // The list holds one service in each row, even for 0 and 2, so a title counted from the
        // rows would fail. Only 1 takes the singular.
        QTest::newRow("0") << 0 << "0 Dienstleistungen";
        QTest::newRow("1") << 1 << "1 Dienstleistung";
        QTest::newRow("2") << 2 << "2 Dienstleistungen";
    }
    void titelZaehlt()
    {
        QFETCH(int, gesamt);
        QFETCH(QString, titel);
        auto *seite = zeigeSeite(dienstSeiteJson({R"({"id":1,"name":"Regie"})"}, gesamt));
        QCOMPARE(seite->kopf()->titel(), titel);
    }

    void zellen()
    {
        auto *seite = zeigeSeite(dienstSeiteJson(
            {R"({"id":1,"name":"Aufbau","short_desc":"   "})",
             R"({"id":2,"name":"Regie Ton","sku":"DL-01","unit":"Stunde","price_day":65,"short_desc":"am Pult","is_active":0})"},
            2));
        auto *erste = finde<TabellenZeile>(QStringLiteral("dienst-1"), seite);
        // A description of blanks only is dropped, while the missing article number and unit
        // become dashes and the missing price becomes 0,00 €. A missing is_active counts as
        // active, so the row is not dimmed.
        QCOMPARE(gezeigteTexte(erste), QStringList({"Aufbau", "–", "–", "0,00 €", "Bearbeiten"}));
        auto *zweite = finde<TabellenZeile>(QStringLiteral("dienst-2"), seite);
        QCOMPARE(gezeigteTexte(zweite), QStringList({"Regie Ton", "stillgelegt", "am Pult", "DL-01", "Stunde", "65,00 €", "Bearbeiten"}));
        QVERIFY(zweite->gedimmt());
        QVERIFY(!erste->gedimmt());
        klicke(finde(QStringLiteral("artikel-bearbeiten"), zweite));
        const Ziel ziel = m_u->container.read(navigationProvider).aktuell;
        // std::get throws if the target is of another type. Besides the id 2 the target must carry
        // the dienst flag, which the edit target of a good for sale leaves unset.
        QCOMPARE(*std::get<ArtikelFormZiel>(ziel).artikelId, 2);
        QVERIFY(std::get<ArtikelFormZiel>(ziel).dienst);
    }

    void seitenUndSuche()
    {
        auto *seite = zeigeSeite(dienstSeiteJson({R"({"id":1,"name":"Regie"})"}, 25, 1, 3));
        // The first page is asked for without any parameter; «seite» appears from page 2 on, so
        // going back must empty the query again.
        QCOMPARE(m_u->letzteNach(QStringLiteral("/api/v1/dienstleistungen")).abfrage(), QString());
        m_u->server.route("GET", "/api/v1/dienstleistungen", [](const FakeServer::Anfrage &a) {
            // Echoes the requested page. Without the parameter toInt gives 0, which max lifts to
            // page 1.
            const int n = std::max(1, a.query.queryItemValue(QStringLiteral("seite")).toInt());
            return Antwort::json(dienstSeiteJson({R"({"id":1,"name":"Regie"})"}, 25, n, 3));
        });
        klicke(seite->tabelle()->blaetterleiste()->weiter());
        QVERIFY(warteBis([&] { return m_u->letzteNach(QStringLiteral("/api/v1/dienstleistungen")).abfrage() == "seite=2"; }));
        QVERIFY(warteBis([&] { return seite->tabelle()->blaetterleiste()->text() == u"Seite 2 von 3"; }));
        klicke(seite->tabelle()->blaetterleiste()->zurueck());
        QVERIFY(warteBis([&] { return m_u->container.read(dienstFilterProvider).seite == 1; }));
        QVERIFY(warteBis([&] { return m_u->letzteNach(QStringLiteral("/api/v1/dienstleistungen")).abfrage().isEmpty(); }));

        auto *zeile = finde(QStringLiteral("dienst-suche"), seite)->findChild<QLineEdit *>();
        zeile->setFocus();
        // The blanks typed around the word must not reach the query.
        QTest::keyClicks(zeile, QStringLiteral(" Auf "));
        // The search waits for a pause in typing, measured on the test's own clock. Moving that
        // clock forward by 350 fires it without real waiting.
        m_u->uhr.vorspulen(350);
        QVERIFY(warteBis([&] { return m_u->letzteNach(QStringLiteral("/api/v1/dienstleistungen")).abfrage() == "q=Auf"; }));
        klicke(finde(QStringLiteral("dienst-stillgelegt"), seite));
        QVERIFY(warteBis([&] { return m_u->letzteNach(QStringLiteral("/api/v1/dienstleistungen")).abfrage() == "q=Auf&inaktiv=1"; }));
    }

    void leerMitUndOhneRecht_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<bool>("darf");
        QTest::newRow("mit Recht") << katalogNutzer << true;
        QTest::newRow("ohne Recht") << katalogNurLesen << false;
    }
    void leerMitUndOhneRecht()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(bool, darf);
        // The user is exchanged before the page exists, so it is built with these rights from the
        // start.
        m_u->sitzung.ladeNutzerNeu(nutzer);
        auto *seite = zeigeSeite(dienstSeiteJson({}, 0));
        QVERIFY(warteBis([&] { return !m_u->container.read(technikStandProvider).isLoading(); }));
        KatalogUmgebung::ruhe();
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), "Keine Dienstleistung gefunden.");
        QVERIFY(finde<QLabel>(QStringLiteral("leer-erklaerung"), seite)->text().startsWith("Dienstleistungen sind Positionen ohne Lagerbestand"));
        QCOMPARE(finde(QStringLiteral("erste-anlegen"), seite) != nullptr, darf);
        QCOMPARE(finde(QStringLiteral("neue-dienstleistung"), seite) != nullptr, darf);
        QVERIFY(finde(QStringLiteral("zur-technik"), seite));
    }

    void bildschirm()
    {
        // Makes a picture and compares nothing. The rows mix full entries with ones lacking unit
        // or description and one inactive service, and the totals claim 13 services on two pages.
        zeigeSeite(dienstSeiteJson(
            {R"({"id":1,"name":"Regie Ton","sku":"DL-01","unit":"Stunde","price_day":65,"short_desc":"FOH-Tontechnik während der Veranstaltung"})",
             R"({"id":2,"name":"Veranstaltungstechniker","sku":"DL-04","unit":"Tag","price_day":420,"short_desc":"10 Stunden inklusive Pausen"})",
             R"({"id":3,"name":"Anfahrt LKW 7,5 t","sku":"DL-10","unit":"km","price_day":1.9})",
             R"({"id":4,"name":"Bühnenaufbau pauschal","sku":"DL-12","short_desc":"nach Aufwand"})",
             R"({"id":5,"name":"Stagehand, alter Satz","sku":"DL-13","unit":"Stunde","price_day":24,"is_active":0})"},
            13, 1, 2));
        speichereBild(m_u->fenster.get(), QStringLiteral("dienstleistungen"));
    }
};
QUORVEL_TEST(DienstleistungenSeiteTest)

class VerkaufswareSeiteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

    // Sets no route itself, so each test has to register /api/v1/material first. The list provider
    // is done only when the walk through the pages has ended, so title and row count are final on
    // return.
    VerkaufswareInhalt *zeigeSeite()
    {
        auto *seite = m_u->zeige(new VerkaufswareInhalt(nullptr, m_u->container));
        if (!warteBis([&] {
                return !m_u->container.read(verkaufswareListeProvider).isLoading()
                       && !m_u->container.read(technikStandProvider).isLoading();
            }))
            haengt("Verkaufsware");
        KatalogUmgebung::ruhe();
        return seite;
    }

    // `seiten` pages of 100 with one good for sale each; every article carries "price_mode".
    void scan(int seiten, int letzte)
    {
        // Page 3 of scan(3, 3) holds ids 13 and 23: the page number is appended to 1 or 2, which
        // keeps ids distinct across pages. Only the second article is for sale, so the list should
        // grow by one row per page. Both arguments are the same in the tests below, so every page
        // reports letzte as the page count.
        m_u->server.route("GET", "/api/v1/material", [seiten, letzte](const FakeServer::Anfrage &a) {
            const int n = a.query.queryItemValue(QStringLiteral("seite")).toInt();
            const QByteArray id = QByteArray::number(n);
            return Antwort::json(artikelSeiteJson({R"({"id":1)" + id + R"(,"price_mode":"day"})",
                                                   R"({"id":2)" + id + R"(,"name":"Folie )" + id + R"(","price_mode":"sale","price_sale":2.5})"},
                                                  n, n >= letzte ? letzte : seiten, 200));
        });
    }

private Q_SLOTS:
    void init()
    {
        m_u = std::make_unique<KatalogUmgebung>();
        QVERIFY(m_u->meldeAn());
    }
    void cleanup() { m_u.reset(); }

    void knappGehtMitJederSeite()
    {
        scan(3, 3);
        auto *seite = zeigeSeite();
        QCOMPARE(seite->kopf()->titel(), "3 Verkaufsware");
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("verkauf-knapp"), seite));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material")) == 3; }));
        // Each of the three pages must carry the filter, otherwise later pages would add goods
        // that it excludes.
        for (const FakeServer::Anfrage &a : m_u->anfragenNach(QStringLiteral("/api/v1/material")))
            QCOMPARE(a.query.queryItemValue(QStringLiteral("hinweis")), "knapp");
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("verkauf-knapp"), seite));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material")) == 3; }));
        for (const FakeServer::Anfrage &a : m_u->anfragenNach(QStringLiteral("/api/v1/material")))
            QVERIFY(!a.query.hasQueryItem(QStringLiteral("hinweis")));
    }

    void hinweisNurBeiAbgebrochenemScan_data()
    {
        QTest::addColumn<int>("letzte");
        QTest::addColumn<bool>("hinweis");
        // 12 pages lie under the limit of 30 and are read to the end. 99 exceed it: the walk stops
        // after 30 pages and the page has to say so.
        QTest::newRow("endet auf Seite 12") << 12 << false;
        QTest::newRow("nach 30 Seiten nicht am Ende") << 99 << true;
    }
    void hinweisNurBeiAbgebrochenemScan()
    {
        QFETCH(int, letzte);
        QFETCH(bool, hinweis);
        scan(letzte, letzte);
        auto *seite = zeigeSeite();
        // One good for sale per page makes the row count equal to the pages read: min(12, 30) =
        // 12, min(99, 30) = 30.
        QCOMPARE(seite->tabelle()->zeilen()->anzahl(), std::min(letzte, 30));
        auto *nachsatz = finde<QLabel>(QStringLiteral("tabelle-nachsatz"), seite);
        QCOMPARE(nachsatz != nullptr, hinweis);
        if (hinweis)
            QCOMPARE(nachsatz->text(), "Die Materialliste ist sehr gross, die Suche wurde vorzeitig beendet. Mit einem "
                                       "Suchwort oder einer Kategorie wird sie enger.");
    }

    void leerOhnePreisart_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("knopf");
        // Both answers contain nothing for sale. The difference is the key price_mode: present on
        // an article, it shows that the portal knows kinds of price, so the list is just empty;
        // without it the page asks for an update and offers no create button.
        QTest::newRow("kennt Preisarten") << QByteArray(R"({"id":1,"price_mode":"day"})") << "Keine Verkaufsware gefunden." << true;
        QTest::newRow("kennt keine") << QByteArray(R"({"id":1})")
                                     << "Dieses Portal kennt die Preisart «Verkauf» noch nicht. Bitte das Portal aktualisieren." << false;
    }
    void leerOhnePreisart()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(QString, text);
        QFETCH(bool, knopf);
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson({artikel})));
        auto *seite = zeigeSeite();
        QVERIFY(warteBis([&] { return !m_u->container.read(technikStandProvider).isLoading(); }));
        KatalogUmgebung::ruhe();
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), text);
        QCOMPARE(finde(QStringLiteral("erste-anlegen"), seite) != nullptr, knopf);
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-erklaerung"), seite)->text(),
                 "Verkaufsware sind Artikel mit der Preisart «Verkauf»: Menge × Verkaufspreis, ohne Tage und Zeitraum. "
                 "Die Preisart steht im Artikel unter «Preise».");
        QVERIFY(!finde(QStringLiteral("tabelle-nachsatz"), seite));
    }

    void zellenUndFilter()
    {
        // Set before the page is built, so the first request has to carry category 11 already and
        // the box has to start on it.
        m_u->container.read(verkaufswareFilterProvider.notifier()).setze(VerkaufswareFilter{}.mit({.kategorie = 11}));
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson(
            {R"({"id":5,"name":"Nebelfluid 5 l","sku":"V-5","kind":"bulk","price_mode":"sale","price_sale":39.9,"stock_qty":18,"min_stock":20,"unter_mindestbestand":1,"category_name":"Verbrauch"})",
             R"({"id":6,"name":"Lampe","price_mode":"sale","is_active":0})"})));
        auto *seite = zeigeSeite();
        // Categories come from a provider of their own that zeigeSeite does not wait for; before
        // they arrive the box cannot name category 11.
        QVERIFY(warteBis([&] { return !m_u->container.read(kategorienProvider).isLoading(); }));
        KatalogUmgebung::ruhe();
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("verkauf-kategorie"), seite)->box()->currentText(), "— Mischpulte");
        QCOMPARE(m_u->letzteNach(QStringLiteral("/api/v1/material")).query.queryItemValue(QStringLiteral("kategorie")), "11");
        QCOMPARE(gezeigteTexte(finde(QStringLiteral("verkauf-5"), seite)),
                 QStringList({"Nebelfluid 5 l", "V-5 · Mengenartikel", "unter Mindestbestand (20)", "Verbrauch", "18", "39,90 €", "Bearbeiten"}));
        auto *lampe = finde<TabellenZeile>(QStringLiteral("verkauf-6"), seite);
        QVERIFY(lampe->gedimmt());
        // The dashes stand for category, stock and price. A missing sale price is shown as a dash,
        // not as 0,00 € like the day price of a service.
        QCOMPARE(gezeigteTexte(lampe), QStringList({"Lampe", "stillgelegt", "–", "–", "–", "Bearbeiten"}));
        klicke(finde(QStringLiteral("artikel-bearbeiten"), lampe));
        const ArtikelFormZiel bearbeiten = std::get<ArtikelFormZiel>(m_u->container.read(navigationProvider).aktuell);
        QCOMPARE(*bearbeiten.artikelId, 6);
        // Editing passes the id and leaves dienst and preisart unset, whereas the target of the
        // create button answers neueVerkaufsware.
        QVERIFY(!bearbeiten.dienst && !bearbeiten.preisart);
        klicke(finde(QStringLiteral("neue-verkaufsware"), seite));
        QVERIFY(std::get<ArtikelFormZiel>(m_u->container.read(navigationProvider).aktuell).neueVerkaufsware());

        m_u->server.leereLog();
        auto *kategorie = finde<AuswahlFeld>(QStringLiteral("verkauf-kategorie"), seite)->box();
        // setCurrentIndex does not emit activated, so the choice of the first entry is completed
        // by hand. That entry stands for no category and drops the parameter.
        kategorie->setCurrentIndex(0);
        Q_EMIT kategorie->activated(0);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material")) == 1; }));
        QVERIFY(!m_u->letzteNach(QStringLiteral("/api/v1/material")).query.hasQueryItem(QStringLiteral("kategorie")));
    }

    void zeileBleibtUndZeigtNeueDaten()
    {
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson(
            {R"({"id":5,"name":"Folie","price_mode":"sale","price_sale":2.5})", R"({"id":6,"name":"Band","price_mode":"sale","price_sale":1})"})));
        auto *seite = zeigeSeite();
        // QPointer turns null when its widget is destroyed, so the comparison at the end fails if
        // a reload builds new rows instead of updating the old ones.
        QPointer<QWidget> folie = finde(QStringLiteral("verkauf-5"), seite);
        QPointer<QWidget> band = finde(QStringLiteral("verkauf-6"), seite);
        // Only article 5 gets a new price; waiting for 3,00 € shows that the reload has reached
        // the row, and the unchanged article 6 must keep its widget too.
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson(
            {R"({"id":5,"name":"Folie","price_mode":"sale","price_sale":3})", R"({"id":6,"name":"Band","price_mode":"sale","price_sale":1})"})));
        technikNeuLaden(m_u->container);
        QVERIFY(warteBis([&] { return gezeigteTexte(folie).contains("3,00 €"); }));
        QCOMPARE(finde(QStringLiteral("verkauf-5"), seite), folie.data());
        QCOMPARE(finde(QStringLiteral("verkauf-6"), seite), band.data());
    }

    void ohneRechtNichtsZumAnlegen()
    {
        m_u->sitzung.ladeNutzerNeu(katalogNurLesen);
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson({R"({"id":5,"price_mode":"sale"})"})));
        auto *seite = zeigeSeite();
        QVERIFY(warteBis([&] { return !m_u->container.read(technikStandProvider).isLoading(); }));
        KatalogUmgebung::ruhe();
        QVERIFY(!finde(QStringLiteral("neue-verkaufsware"), seite));
        QVERIFY(!finde(QStringLiteral("artikel-bearbeiten"), seite));
    }

    void fehlerMitText()
    {
        m_u->server.route("GET", "/api/v1/material", Antwort::fehler(503, QStringLiteral("wartung"), {QStringLiteral("Wartung bis 12 Uhr.")}));
        // Built directly, not through zeigeSeite, because the test waits for the error label
        // itself.
        auto *seite = m_u->zeige(new VerkaufswareInhalt(nullptr, m_u->container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("ladefehler"), seite); }));
        // The message from the server is shown as it is, not replaced by a general text.
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), seite)->text(), "Wartung bis 12 Uhr.");
        QVERIFY(finde(QStringLiteral("erneut-versuchen"), seite));
    }

    void bildschirm()
    {
        // Material for a picture, without checks: a good under its minimum stock, a price below
        // one euro and an inactive article are among the rows.
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson(
            {R"({"id":1,"name":"Gaffa Tape schwarz 50 mm","sku":"T-2060","kind":"bulk","price_mode":"sale","price_sale":12.9,"stock_qty":240,"category_name":"Verbrauchsmaterial"})",
             R"({"id":2,"manufacturer":"Smoke Factory","name":"Nebelfluid 5 l","sku":"T-2062","kind":"bulk","price_mode":"sale","price_sale":39.9,"stock_qty":18,"min_stock":20,"unter_mindestbestand":1,"category_name":"Verbrauchsmaterial"})",
             R"({"id":3,"manufacturer":"Procell","name":"Batterie AA","sku":"T-2063","kind":"bulk","price_mode":"sale","price_sale":0.65,"stock_qty":480,"category_name":"Verbrauchsmaterial"})",
             R"({"id":4,"name":"Bühnenmolton schwarz, je m","sku":"T-2066","kind":"bulk","price_mode":"sale","price_sale":9.8,"stock_qty":300,"category_name":"Verbrauchsmaterial"})",
             R"({"id":5,"manufacturer":"Osram","name":"Halogenlampe 650 W, Restposten","sku":"T-2068","kind":"bulk","price_mode":"sale","price_sale":14.5,"stock_qty":12,"is_active":0,"category_name":"Verbrauchsmaterial"})"})));
        zeigeSeite();
        speichereBild(m_u->fenster.get(), QStringLiteral("verkaufsware"));
    }
};
QUORVEL_TEST(VerkaufswareSeiteTest)

#include "test_dienst_verkauf.moc"

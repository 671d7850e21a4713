/*
 * Runs the article list page against a fake server and a clock that moves only when a test
 * advances it. A test sets the filter, user or server routes first, then shows the page, acts on
 * it, and compares the resulting requests, header, cell texts or navigation target. The
 * environment in m_u is shared by the helpers and the test body and is built anew for every run,
 * so a filter set in one test does not reach the next. Loading is asynchronous, so checks wait for
 * a condition first and then let pending work settle.
 */
#include "materialtest.h"

#include "core/api/apiexception.h"
#include "core/ui/flaechenmarken.h"
#include "navigation/navigationcontroller.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/knopf.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/material/presentation/katalog_seite.h"
#include "features/material/presentation/material_inhalt.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/technik_bausteine.h"
#include "features/material/presentation/technik_filterzeile.h"
#include "support/testmain.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Gives the column titles in header order. The tests use it to see whether the period column is
// present, since that column comes and goes with the date filter.
QStringList kopfTitel(MaterialInhalt *seite)
{
    QStringList titel;
    for (const Spalte &s : seite->tabelle()->bereich()->kopf()->spalten())
        titel.append(s.titel);
    return titel;
}

} // namespace

class TechnikSeiteTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<KatalogUmgebung> m_u;

    // Shows the page and returns once the list request has ended. A non-empty seitenJson is sent
    // as it stands and artikel is then ignored, which lets a test choose page numbers, totals or
    // malformed bodies. Filters and other routes must be set before the call, so that the first
    // load already sees them.
    MaterialInhalt *zeigeSeite(const QList<QByteArray> &artikel, QByteArray seitenJson = {})
    {
        if (seitenJson.isEmpty())
            seitenJson = artikelSeiteJson(artikel);
        // The route has to exist before the page is built, because showing the page starts the
        // list request.
        m_u->server.route("GET", "/api/v1/material", Antwort::json(seitenJson));
        auto *seite = m_u->zeige(new MaterialInhalt(nullptr, m_u->container));
        if (!warteBis([&] { return !m_u->container.read(materialListeProvider).isLoading(); }))
            haengt("Liste");
        KatalogUmgebung::ruhe();
        return seite;
    }

    // The page also asks for categories and rights; those may come last on a slow machine.
    FakeServer::Anfrage letzteListenAnfrage() const
    {
        // With no list request logged yet this gives an empty request instead of failing, so it
        // can be polled inside warteBis.
        const auto liste = m_u->anfragenNach(QStringLiteral("/api/v1/material"));
        return liste.isEmpty() ? FakeServer::Anfrage{} : liste.last();
    }

    // The object name belongs to the surrounding field; the line edit that takes the keystrokes is
    // a descendant of it. The field must already be on the page, as the result of finde is used
    // unchecked.
    QLineEdit *suchzeile(QWidget *seite) { return finde(QStringLiteral("filter-suche"), seite)->findChild<QLineEdit *>(); }

private Q_SLOTS:
    void init()
    {
        // QtTest calls init and cleanup around each data row too, so every row starts with a new
        // server log, clock and filter. If the login fails here, the test function itself is not
        // run.
        m_u = std::make_unique<KatalogUmgebung>();
        QVERIFY(m_u->meldeAn());
    }
    void cleanup() { m_u.reset(); }

    // The wait restarts with each keystroke. The first keys come at 0 ms and the next at 300 ms,
    // so at 649 ms nothing may have been sent, and at 650 ms exactly one request goes out. A wait
    // counted from the first key would already have ended at 350 ms.
    void sucheWartet350ms()
    {
        auto *seite = zeigeSeite({R"({"id":1,"name":"DMX-Splitter"})"});
        // Drops the request of the first load, which would otherwise spoil the count of zero
        // below.
        m_u->server.leereLog();
        QLineEdit *zeile = suchzeile(seite);
        zeile->setFocus();
        QTest::keyClicks(zeile, QStringLiteral("  dm"));
        m_u->uhr.vorspulen(300);
        QTest::keyClicks(zeile, QStringLiteral("x  "));
        m_u->uhr.vorspulen(349);
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material")), 0);
        m_u->uhr.vorspulen(1);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material")) == 1; }));
        // Settling and counting once more catches a second request that arrives just after the
        // first.
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(QStringLiteral("/api/v1/material")), 1);
        // The typed text is "  dmx  "; the spaces at both ends must not reach the query.
        QCOMPARE(letzteListenAnfrage().abfrage(), "q=dmx&seite=1&anzahl=50");
    }

    // Picking only an end date also sets the start to that day, so 2024-05-10 yields a one-day
    // period. Removing the start date afterwards clears both ends.
    void nurBisSetztDenZeitraum()
    {
        auto *seite = zeigeSeite({R"({"id":1,"name":"Spot","free":3})"});
        QVERIFY(!kopfTitel(seite).contains("Frei im Zeitraum"));
        // The click goes to the focus proxy, the inner widget that the date field hands its focus
        // to.
        klicke(finde(QStringLiteral("filter-bis"), seite)->focusProxy());
        QDialog *dialog = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(dialog);
        dialog->findChild<QCalendarWidget *>(QStringLiteral("kalender"))->setSelectedDate(QDate(2024, 5, 10));
        klicke(finde(QStringLiteral("kalender-ok"), dialog));
        QVERIFY(warteBis([&] { return m_u->container.read(materialFilterProvider).bis.has_value(); }));
        const MaterialFilter f = m_u->container.read(materialFilterProvider);
        QCOMPARE(*f.von, "2024-05-10");
        QCOMPARE(*f.bis, "2024-05-10");
        // The filter changes before the new request reaches the server, so the query is compared
        // only once a request with a start date is logged.
        QVERIFY(warteBis([&] { return letzteListenAnfrage().query.hasQueryItem(QStringLiteral("von")); }));
        QCOMPARE(letzteListenAnfrage().abfrage(), "von=2024-05-10&bis=2024-05-10&seite=1&anzahl=50");
        QVERIFY(warteBis([&] { return kopfTitel(seite).contains("Frei im Zeitraum"); }));
        QCOMPARE(seite->tabelle()->bereich()->kopf()->spalten().size(), 7);

        // The remove button is looked up within the start field, so that no button of the same
        // name elsewhere on the page is hit.
        klicke(finde(QStringLiteral("datum-entfernen"), finde(QStringLiteral("filter-von"), seite)));
        QVERIFY(warteBis([&] { return !kopfTitel(seite).contains("Frei im Zeitraum"); }));
        QVERIFY(!m_u->container.read(materialFilterProvider).von);
        QVERIFY(!m_u->container.read(materialFilterProvider).bis);
        QCOMPARE(seite->tabelle()->bereich()->kopf()->spalten().size(), 6);
    }

    // The rows fix the colour by the number free: -2 and 0 give "err", 2 gives "warn", 3 gives
    // "ok". The value "2" comes as a string and must still be read as a number. With no own count,
    // the supplier's 4 is shown and marked as such, while a supplier count of 0 beside an own 3
    // adds no hint.
    void freiMarken_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<QString>("zahl");
        QTest::addColumn<QString>("art");
        QTest::addColumn<bool>("lieferant");
        QTest::newRow("-2") << QByteArray(R"({"id":1,"free":-2})") << "-2" << "err" << false;
        QTest::newRow("0") << QByteArray(R"({"id":1,"free":0})") << "0" << "err" << false;
        QTest::newRow("2") << QByteArray(R"({"id":1,"free":"2"})") << "2" << "warn" << false;
        QTest::newRow("3") << QByteArray(R"({"id":1,"free":3,"subhire_free":0})") << "3" << "ok" << false;
        QTest::newRow("nur Lieferant") << QByteArray(R"({"id":1,"subhire_free":4})") << "4" << "ok" << true;
    }
    void freiMarken()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(QString, zahl);
        QFETCH(QString, art);
        QFETCH(bool, lieferant);
        // The availability column exists only while a period is set, so the filter must be in
        // place for the cell to be found.
        m_u->container.read(materialFilterProvider.notifier())
            .setze(MaterialFilter{}.mit({.von = QStringLiteral("2026-03-02"), .bis = QStringLiteral("2026-03-04")}));
        auto *seite = zeigeSeite({artikel});
        auto *zelle = finde(QStringLiteral("artikel-frei"), seite);
        QVERIFY(zelle);
        auto *marke = finde<ArtMarke>(QStringLiteral("frei-marke"), zelle);
        QCOMPARE(marke->text(), zahl);
        QCOMPARE(marke->art(), art);
        QCOMPARE(gezeigteTexte(zelle).contains("Lieferant"), lieferant);
        // A null and an empty QString compare equal, so this accepts any tooltip without text.
        QCOMPARE(zelle->toolTip(), lieferant ? QStringLiteral("beim Lieferanten frei") : QString());
    }

    // An article with neither an own nor a supplier count shows a dash, which keeps "unknown"
    // apart from a real 0.
    void ohneFreieZahlEinStrich()
    {
        m_u->container.read(materialFilterProvider.notifier())
            .setze(MaterialFilter{}.mit({.von = QStringLiteral("2026-03-02"), .bis = QStringLiteral("2026-03-04")}));
        auto *seite = zeigeSeite({R"({"id":1})"});
        QCOMPARE(gezeigteTexte(finde(QStringLiteral("artikel-frei"), seite)), QStringList({"–"}));
    }

    // For serialized articles the large number is units_ok minus verbaut, not stock_qty: 8 - 3 =
    // 5. It stops at zero, so 8 - 9 shows "0" while the text still names 9 built in. A subhired
    // article shows its subhire_stock of 4 rather than the stock_qty of 1, and one without any
    // stock figure shows a dash.
    void bestandMitVerbautem_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("8 mit 3 verbaut") << QByteArray(R"({"id":1,"kind":"serialized","units_ok":8,"stock_qty":10,"verbaut":3})")
                                         << QStringList({"5", "von 8 · 3 verbaut"});
        QTest::newRow("9 verbaut") << QByteArray(R"({"id":1,"kind":"serialized","units_ok":8,"stock_qty":10,"verbaut":9})")
                                   << QStringList({"0", "von 8 · 9 verbaut"});
        QTest::newRow("Zumietung") << QByteArray(R"({"id":1,"is_subhire":1,"subhire_stock":4,"stock_qty":1})")
                                   << QStringList({"4", "Zumietung"});
        QTest::newRow("ohne Bestand") << QByteArray(R"({"id":1,"kind":"bulk"})") << QStringList({"–"});
    }
    void bestandMitVerbautem()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(QStringList, texte);
        auto *seite = zeigeSeite({artikel});
        QCOMPARE(gezeigteTexte(finde(QStringLiteral("artikel-bestand"), seite)), texte);
    }

    // Sale articles are left out of the rows and of the count. The answer holds 20 articles, one
    // of them for sale, so 19 rows remain, and the title shows 45 - 1 = 44.
    void letzteSeiteOhneVerkaufsware()
    {
        QList<QByteArray> artikel;
        for (int i = 1; i <= 20; ++i)
            artikel.append(i == 7 ? QByteArray(R"({"id":7,"name":"Gaffa","price_mode":"sale"})")
                                  : R"({"id":)" + QByteArray::number(i) + R"(,"name":"Artikel )" + QByteArray::number(i) + R"("})");
        auto *seite = zeigeSeite({}, artikelSeiteJson(artikel, 3, 3, 45));
        QCOMPARE(seite->tabelle()->zeilen()->anzahl(), 19);
        QCOMPARE(seite->kopf()->titel(), "44 Artikel");
        QVERIFY(!finde(QStringLiteral("artikel-7"), seite));
        Blaetterleiste *blaetter = seite->tabelle()->blaetterleiste();
        QVERIFY(blaetter->isVisible());
        QCOMPARE(blaetter->text(), "Seite 3 von 3");
        QVERIFY(!blaetter->weiter()->isEnabled());
        QVERIFY(blaetter->zurueck()->isEnabled());
        m_u->server.leereLog();
        klicke(blaetter->zurueck());
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material")) == 1; }));
        // The test never sets a page in the filter; page 3 comes from the server's answer. Going
        // back must count from that page, hence seite=2.
        QCOMPARE(letzteListenAnfrage().abfrage(), "seite=2&anzahl=50");
    }

    // The bar object exists even for a single page, so the test checks its visibility and not
    // whether it can be found.
    void eineSeiteOhneBlaetterleiste()
    {
        auto *seite = zeigeSeite({R"({"id":1})"});
        QVERIFY(!seite->tabelle()->blaetterleiste()->isVisible());
    }

    // The network field is offered if the list answer grants the right, or if the filter is
    // already active. The last row covers the second case: without the field, an active filter
    // could not be seen on the page.
    void netzFilterNurWennErlaubt_data()
    {
        QTest::addColumn<bool>("netzSehen");
        QTest::addColumn<bool>("imNetz");
        QTest::addColumn<bool>("angeboten");
        QTest::newRow("ohne netz_sehen") << false << false << false;
        QTest::newRow("mit netz_sehen") << true << false << true;
        QTest::newRow("schon im Netz gefiltert") << false << true << true;
    }
    void netzFilterNurWennErlaubt()
    {
        QFETCH(bool, netzSehen);
        QFETCH(bool, imNetz);
        QFETCH(bool, angeboten);
        m_u->container.read(materialFilterProvider.notifier()).setze(MaterialFilter{}.mit({.imNetz = imNetz}));
        auto *seite = zeigeSeite({}, artikelSeiteJson({R"({"id":1})"}, 1, 1, 1, netzSehen));
        auto *netz = finde<AuswahlFeld>(QStringLiteral("filter-netz"), seite);
        QCOMPARE(netz != nullptr, angeboten);
        // Reading the box is limited to rows with the filter on, since in the first row there is
        // no field and netz is null.
        if (imNetz)
            QCOMPARE(netz->box()->currentText(), "im Netz freigegeben");
    }

    // A category id that the loaded list does not contain falls back to "alle" in the box, yet the
    // request still carries kategorie=99. The display alone must not change the filter.
    void unbekannteKategorieZeigtAlle()
    {
        m_u->container.read(materialFilterProvider.notifier()).setze(MaterialFilter{}.mit({.kategorie = 99}));
        auto *seite = zeigeSeite({R"({"id":1})"});
        // Categories load apart from the article list. Before they arrive the box has no entry at
        // index 2, and itemText would return an empty string.
        QVERIFY(warteBis([&] { return !m_u->container.read(kategorienProvider).isLoading(); }));
        KatalogUmgebung::ruhe();
        auto *kategorie = finde<AuswahlFeld>(QStringLiteral("filter-kategorie"), seite);
        QCOMPARE(kategorie->box()->currentText(), "alle");
        QCOMPARE(kategorie->box()->itemText(2), "— Mischpulte");
        QCOMPARE(letzteListenAnfrage().abfrage(), "kategorie=99&seite=1&anzahl=50");
    }

    // Creating and editing need both the user's own right and the server's consent. An empty stand
    // makes the rights request fail with a 500, and a failed request counts as no consent.
    void ohneBearbeitenKeinAnlegen_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<QByteArray>("stand");
        QTest::addColumn<bool>("darf");
        QTest::newRow("mit Recht") << katalogNutzer << QByteArray(R"({"rechte":{"bearbeiten":1}})") << true;
        QTest::newRow("ohne items.edit") << katalogNurLesen << QByteArray(R"({"rechte":{"bearbeiten":1}})") << false;
        QTest::newRow("Server verweigert") << katalogNutzer << QByteArray(R"({"rechte":{"bearbeiten":0}})") << false;
        QTest::newRow("Rechte scheitern") << katalogNutzer << QByteArray() << false;
    }
    void ohneBearbeitenKeinAnlegen()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(QByteArray, stand);
        QFETCH(bool, darf);
        m_u->sitzung.ladeNutzerNeu(nutzer);
        m_u->server.route("GET", "/api/v1/technik/stand",
                          stand.isEmpty() ? Antwort::fehler(500, QStringLiteral("server_error")) : Antwort::json(stand));
        auto *seite = zeigeSeite({R"({"id":1})"});
        // The rights come in a separate request, so a check made right after the list has loaded
        // could miss buttons that appear later.
        QVERIFY(warteBis([&] { return !m_u->container.read(technikStandProvider).isLoading(); }));
        KatalogUmgebung::ruhe();
        QCOMPARE(finde(QStringLiteral("neuer-artikel"), seite) != nullptr, darf);
        QCOMPARE(finde(QStringLiteral("artikel-bearbeiten"), seite) != nullptr, darf);
        // Swapping the route and invalidating the provider makes the same page reload with an
        // empty list. The offer to create a first article must follow the same rights as the
        // button in the header.
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson({})));
        m_u->container.invalidate(materialListeProvider);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("leer-hinweis"), seite); }));
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), "Keine Artikel gefunden.");
        QCOMPARE(finde(QStringLiteral("erster-artikel"), seite) != nullptr, darf);
        QVERIFY(!seite->tabelle()->blaetterleiste() || !seite->tabelle()->blaetterleiste()->isVisible());
    }

    // Each click is judged by the navigation target it leaves behind. std::get throws if the
    // target is of another kind, so a wrong destination fails the test even without a separate
    // check.
    void zeilenFuehrenZumArtikel()
    {
        auto *seite = zeigeSeite({R"({"id":4,"name":"Spot"})"});
        auto &navigation = m_u->container.read(navigationProvider.notifier());
        klicke(finde(QStringLiteral("artikel-4"), seite));
        QVERIFY(std::holds_alternative<ArtikelZiel>(m_u->container.read(navigationProvider).aktuell));
        QCOMPARE(std::get<ArtikelZiel>(m_u->container.read(navigationProvider).aktuell).id, 4);
        // Resets the target to the list, so the next check can only pass through the click on the
        // edit button.
        navigation.geheZu(Bereich::material);
        klicke(finde(QStringLiteral("artikel-bearbeiten"), seite));
        const Ziel ziel = m_u->container.read(navigationProvider).aktuell;
        QVERIFY(std::holds_alternative<ArtikelFormZiel>(ziel));
        QCOMPARE(*std::get<ArtikelFormZiel>(ziel).artikelId, 4);
        klicke(finde(QStringLiteral("technik-verkaufsware"), seite));
        QCOMPARE(int(std::get<BereichZiel>(m_u->container.read(navigationProvider).aktuell).bereich), int(Bereich::verkaufsware));
        klicke(finde(QStringLiteral("neuer-artikel"), seite));
        // The form target is shared by editing and creating: editing carries the id, here 4, and a
        // new article leaves artikelId empty.
        QVERIFY(!std::get<ArtikelFormZiel>(m_u->container.read(navigationProvider).aktuell).artikelId);
    }

    // A JSON array where a page object is expected is treated as an empty page: the usual hint and
    // a count of 0, with no failure to load.
    void schlechteAntworten()
    {
        auto *seite = zeigeSeite({}, QByteArray("[1,2]"));
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), "Keine Artikel gefunden.");
        QCOMPARE(seite->kopf()->titel(), "0 Artikel");
    }

    // If the very first load fails there are no rows to keep, so the error text takes their place
    // and the title stays "Technik", without a count. The page is shown directly because
    // zeigeSeite would replace the failing route with a good one.
    void fehlerOhneWert()
    {
        m_u->server.route("GET", "/api/v1/material", Antwort::fehler(500, QStringLiteral("server_error")));
        auto *seite = m_u->zeige(new MaterialInhalt(nullptr, m_u->container));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("ladefehler"), seite); }));
        QCOMPARE(finde<QLabel>(QStringLiteral("ladefehler"), seite)->text(),
                 ApiException(500, QStringLiteral("server_error")).displayMessage());
        QCOMPARE(seite->kopf()->titel(), "Technik");
        // The good route must be in place before the click, as retrying sends the request again at
        // once.
        m_u->server.route("GET", "/api/v1/material", Antwort::json(artikelSeiteJson({R"({"id":1})"})));
        klicke(finde(QStringLiteral("erneut-versuchen"), seite));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("artikel-1"), seite); }));
    }

    // The counterpart to a failed first load: once rows have been shown, a failed reload leaves
    // them and the typed text in place, and the full error text does not appear.
    void gescheitertesNeuladenBehaeltZeilenUndSuche()
    {
        auto *seite = zeigeSeite({R"({"id":1,"name":"<b>Spot</b>"})"});
        // The name contains markup characters and must come back from the cell unchanged.
        QCOMPARE(finde<Zelle>(QStringLiteral("artikel-name"), seite)->text(), "<b>Spot</b>");
        m_u->server.route("GET", "/api/v1/material", Antwort::fehler(500, QStringLiteral("server_error")));
        QLineEdit *zeile = suchzeile(seite);
        zeile->setFocus();
        QTest::keyClicks(zeile, QStringLiteral("abc"));
        // The whole search wait has to pass, otherwise no reload is sent and the provider never
        // reaches the error state.
        m_u->uhr.vorspulen(350);
        QVERIFY(warteBis([&] { return m_u->container.read(materialListeProvider).hasError(); }));
        KatalogUmgebung::ruhe();
        QVERIFY(finde(QStringLiteral("artikel-1"), seite));
        QVERIFY(!finde(QStringLiteral("ladefehler"), seite));
        QCOMPARE(zeile->text(), "abc");
    }

    void filterStapelnSichWoDieZeileSieNichtHaelt()
    {
        // The last argument grants the network right, so the row has to find room for that field
        // as well. The page is shown directly here because zeigeSeite takes no window size.
        m_u->server.route("GET", "/api/v1/material", FakeServer::Antwort::json(artikelSeiteJson({R"({"id":1,"name":"Spot"})"}, 1, 1, 1, true)));
        auto *seite = m_u->zeige(new MaterialInhalt(nullptr, m_u->container), {700, 720});
        QVERIFY(warteBis([&] { return finde(QStringLiteral("artikel-1"), seite); }));
        KatalogUmgebung::ruhe();
        QVERIFY(!seite->filterzeile()->breit());
        auto *suche = finde(QStringLiteral("filter-suche"), seite);
        auto *art = finde(QStringLiteral("filter-art"), seite);
        auto *von = finde(QStringLiteral("filter-von"), seite);
        QCOMPARE(suche->width(), seite->filterzeile()->width());
        // Positions are mapped to the page, since y values relative to different parents could not
        // be compared. Stacked means search above kind, and kind above the dates.
        QVERIFY(art->mapTo(seite, QPoint()).y() > suche->mapTo(seite, QPoint()).y());
        QVERIFY(von->mapTo(seite, QPoint()).y() > art->mapTo(seite, QPoint()).y());
        speichereBild(m_u->fenster.get(), QStringLiteral("technik-schmal"));
        // From 760 px on, yet too narrow for every field with its label in one line: stacked still.
        m_u->fenster->resize(900, 720);
        KatalogUmgebung::ruhe();
        QVERIFY(!seite->filterzeile()->breit());
        m_u->fenster->resize(1300, 720);
        QVERIFY(warteBis([&] { return seite->filterzeile()->breit(); }));
        KatalogUmgebung::ruhe();
        // The widgets found at 700 px are used again here, so widening must rearrange the existing
        // fields and not build new ones. Equal y values mean they now share one line.
        QCOMPARE(art->mapTo(seite, QPoint()).y(), suche->mapTo(seite, QPoint()).y());
    }

    // Fills the page with six articles in differing states, such as subhired, assembled, inactive,
    // below minimum stock or overbooked, and saves a picture of it. The period is set so that the
    // availability column is part of the picture. Only two of the mark texts are checked by code.
    void bildschirm()
    {
        m_u->container.read(materialFilterProvider.notifier())
            .setze(MaterialFilter{}.mit({.von = QStringLiteral("2026-03-02"), .bis = QStringLiteral("2026-03-04")}));
        zeigeSeite({}, artikelSeiteJson(
                           {R"({"id":1,"name":"SQ-6","manufacturer":"Allen & Heath","sku":"T-1","kind":"serialized","units_ok":4,"stock_qty":4,"price_day":180,"free":3,"category_name":"Mischpulte"})",
                            R"({"id":2,"name":"MAC Aura XB","manufacturer":"Martin","sku":"T-2","kind":"serialized","units_ok":30,"units_bad":2,"verbaut":8,"stock_qty":32,"price_day":55,"free":2,"netz":"partner","category_name":"Moving Heads"})",
                            R"({"id":3,"name":"SD12","manufacturer":"DiGiCo","kind":"serialized","is_subhire":1,"subhire_stock_qty":6,"subhire_free":4,"price_day":480,"category_name":"Mischpulte"})",
                            R"({"id":4,"name":"Case 4 × MAC Aura XB","kind":"kit","is_assembled":1,"teile":5,"stock_qty":2,"price_day":200,"free":0})",
                            R"({"id":5,"name":"PL3.9 Pro","manufacturer":"Absen","kind":"bulk","stock_qty":96,"min_stock":100,"unter_mindestbestand":1,"price_day":22,"free":-2,"units_pruefung":2})",
                            R"({"id":6,"name":"Sharpy","manufacturer":"Clay Paky","kind":"serialized","is_active":0,"stock_qty":20,"price_day":40,"netz":"alle"})"},
                           1, 3, 128, true));
        // All marks in the window are collected so that a failed check can print the texts that
        // were actually there.
        QStringList marken;
        for (ArtMarke *marke : m_u->fenster->findChildren<ArtMarke *>())
            marken << marke->text();
        // Counts with their nouns: singular only for one.
        QVERIFY2(marken.contains(QStringLiteral("2 Prüfungen fällig")), qPrintable(marken.join(u'|')));
        QVERIFY2(marken.contains(QStringLiteral("zusammengebaut · 5 Teile")), qPrintable(marken.join(u'|')));
        speichereBild(m_u->fenster.get(), QStringLiteral("technik"));
    }
};
// The class with Q_OBJECT is declared in a .cpp, so its moc output has to be included below it;
// without that include the meta-object code would be missing at link time.
QUORVEL_TEST(TechnikSeiteTest)

#include "test_material_inhalt.moc"

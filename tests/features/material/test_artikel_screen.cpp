/*
 * Checks the article page against a fake server: its tabs and badges, the availability card, the
 * header, the master data and the ways that lead to other pages. Most tests hand a JSON article to
 * the environment, which serves it and opens the page, and then compare the visible texts or the
 * navigation state. Where a test counts requests it empties the log after the page has loaded, so
 * that just the effect of the next action is counted. Signing in happens before each test, and the
 * page, the server and the container live in one environment that is replaced between tests.
 */
#include "artikeltest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/reiterleiste.h"
#include "features/material/presentation/artikel_verfuegbarkeit.h"
#include "features/material/presentation/material_providers.h"
#include "features/material/presentation/artikel_nahtstellen.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"
#include "support/zugang.h"

#include <QCalendarWidget>
#include <QFile>

using namespace quorvel;
using namespace quorvel::material;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Flattens the tabs to strings that a table can compare: name, colon, title, then the badge in
// brackets, with '!' when it calls for attention. Two overdue tests give
// "pruefungen:Prüfungen(2!)"; a tab without a badge ends after its title.
QStringList reiterNamen(const QList<ArtikelReiter> &reiter)
{
    QStringList namen;
    for (const ArtikelReiter &r : reiter)
        namen << r.name + u':' + r.titel + (r.plakette ? u'(' + r.plakette->text + (r.plakette->achtung ? QStringLiteral("!") : QString()) + u')' : QString());
    return namen;
}

} // namespace

// The environment is a member here, created anew for each test function and data row, so the
// private slots can share it without passing it around.
class ArtikelScreenTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<ArtikelUmgebung> m_u;

    // Returns a copy of the navigation state at the moment of the call. Ask again after a click; a
    // copy kept from before would not show the change.
    NavigationsStand stand() { return m_u->container.read(navigationProvider); }

private Q_SLOTS:
    // Signs in up front because the page loads its article from the server as soon as it opens. A
    // failed sign-in stops the test here and not at some later missing widget.
    void init()
    {
        m_u = std::make_unique<ArtikelUmgebung>();
        QVERIFY(m_u->meldeAn(artikelNutzer));
    }
    // Drops window, container and server together, so that no reply still on its way reaches the
    // next test.
    void cleanup()
    {
        m_u.reset();
    }

    // The rows hold the complete tab list in order, so a tab that appears, vanishes or moves shows
    // up as well. Availability comes first in all of them, and a count of zero gives no badge.
    void reiterJeNachArtikel_data()
    {
        QTest::addColumn<QByteArray>("voll");
        QTest::addColumn<QStringList>("reiter");
        QTest::newRow("Mengenartikel") << artikelVoll() << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente", "inhalt:Inhalt",
                                                                    "sperrzeiten:Sperrzeiten"};
        // Two units and one document give the badges (2) and (1). The empty list of blocked
        // periods gives the tab without a badge, not a "(0)".
        QTest::newRow("Einzelgeräte mit Zählern")
            << artikelVoll(R"("kind":"serialized")", R"(,"einzelgeraete":[{"id":1},{"id":2}],"dokumente":[{"id":4}],"sperrzeiten":[])")
            << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente(1)", "geraete:Einzelgeräte(2)", "inhalt:Inhalt",
                           "sperrzeiten:Sperrzeiten"};
        // For a combination the content tab is called "Bestandteile" and counts the parts of the
        // set, and accessories get a tab of their own. The units tab needs the combination to be
        // counted as well as assembled, as the next row shows without track_units.
        QTest::newRow("Kombination, zusammengebaut und gezählt")
            << artikelVoll(R"("kind":"kit","is_assembled":1,"track_units":1)", R"(,"set_teile":[{"id":3}],"zubehoer":[{"id":5},{"id":6}])")
            << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente", "geraete:Einzelgeräte", "inhalt:Bestandteile(1)",
                           "zubehoer:Zubehör(2)", "sperrzeiten:Sperrzeiten"};
        QTest::newRow("Kombination, nicht gezählt") << artikelVoll(R"("kind":"kit","is_assembled":1)")
                                                    << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente",
                                                                   "inhalt:Bestandteile", "zubehoer:Zubehör", "sperrzeiten:Sperrzeiten"};
        QTest::newRow("Dienstleistung mit Netz") << artikelVoll(R"("kind":"service")", R"(,"netz":{"id":7,"wirksam":"alle"})")
                                                 << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente", "inhalt:Inhalt",
                                                                "sperrzeiten:Sperrzeiten", "netz:Netz"};
        // Overdue tests take precedence over the number of records: with 3 records and 2 overdue
        // the badge reads 2 and turns red.
        QTest::newRow("überfällige Prüfungen rot")
            << artikelVoll({}, R"(,"pruefungen":[{"id":1},{"id":2},{"id":3}],"pruef_stand":{"ueberfaellig":2,"faellig":1})")
            << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente", "pruefungen:Prüfungen(2!)", "inhalt:Inhalt",
                           "sperrzeiten:Sperrzeiten"};
        // With nothing overdue the badge falls back to counting the records, 3 here. The 2 that
        // are due soon do not appear in it.
        QTest::newRow("Prüfungen ohne Überfällige zählen die Nachweise")
            << artikelVoll({}, R"(,"pruefungen":[{"id":1},{"id":2},{"id":3}],"pruef_stand":{"ueberfaellig":0,"faellig":2})")
            << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente", "pruefungen:Prüfungen(3)", "inhalt:Inhalt",
                           "sperrzeiten:Sperrzeiten"};
        // Known kinds of test are enough for the tab to exist, so that a first record can be
        // entered; without any record there is nothing to count.
        QTest::newRow("nur Prüfarten, ohne Plakette")
            << artikelVoll({}, R"(,"pruefarten":[{"id":1,"name":"DGUV V3"}])")
            << QStringList{"verfuegbarkeit:Verfügbarkeit", "dokumente:Dokumente", "pruefungen:Prüfungen", "inhalt:Inhalt",
                           "sperrzeiten:Sperrzeiten"};
    }
    // Calls the function that derives the tabs directly on the parsed article. No page is opened,
    // so a failure here points to the rule and not to the display.
    void reiterJeNachArtikel()
    {
        QFETCH(QByteArray, voll);
        QFETCH(QStringList, reiter);
        QCOMPARE(reiterNamen(artikelReiter(ArtikelVoll::fromJson(JsonWert::ausJson(voll)))), reiter);
    }

    // Checks that the derived tabs reach the screen: the overdue badge in its colour, no badge on
    // a tab without a count, and the availability card as the first one shown.
    void reiterLeisteZeigtReiterUndRotePlakette()
    {
        m_u->zeigeArtikel(artikelVoll({}, R"(,"pruefungen":[{"id":1}],"pruef_stand":{"ueberfaellig":1})"));
        QWidget *reiter = finde(QStringLiteral("reiter-pruefungen"), m_u->seite);
        QVERIFY(reiter);
        QWidget *plakette = finde(QStringLiteral("reiter-zahl-pruefungen"), reiter);
        QVERIFY(plakette);
        QCOMPARE(plakette->accessibleName(), "1");
        // Samples the middle column close to the upper edge, where the fill shows without the
        // digit, so that the colour of the text cannot be hit.
        QCOMPARE(plakette->grab().toImage().pixelColor(plakette->width() / 2, 1).rgba(), farbe::fehlerContainer);
        QVERIFY(!finde(QStringLiteral("reiter-zahl-dokumente"), m_u->seite));
        QCOMPARE(m_u->seite->inhalt()->aktiverReiter(), "verfuegbarkeit");
        QVERIFY(qobject_cast<VerfuegbarkeitKarte *>(m_u->karte()));
    }

    // The complete article is loaded once, and the cards are built from it. Switching tabs must
    // therefore cause no request.
    void reiterWechselFragtNichts()
    {
        m_u->zeigeArtikel(artikelVoll());
        m_u->server.leereLog();
        QWidget *karte = m_u->waehleReiter(QStringLiteral("sperrzeiten"));
        QCOMPARE(karte->objectName(), "sperrzeiten-karte");
        QCOMPARE(m_u->seite->reiter(), "sperrzeiten");
        // Only the active tab's card exists.
        QVERIFY(!finde(QStringLiteral("verfuegbarkeit-karte"), m_u->seite));
        // Gives a request that was wrongly started time to reach the log before the test counts
        // zero.
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->server.anfragen().size(), 0);
    }

    // Another page can leave the name of a tab in a provider to have the article open on it. The
    // value is used up by the first page, so the second one starts on the usual tab again.
    void startReiterAusDemHalterEinmal()
    {
        // Has to be set before the page opens, because the page takes its first tab from there.
        m_u->container.read(artikelStartReiterProvider.notifier()).setze(QStringLiteral("netz"));
        m_u->zeigeArtikel(artikelVoll({}, R"(,"netz":{"id":7,"wirksam":"partner","wahlen":{"aus":"Nicht im Netz","partner":"Nur für Partner"}})"));
        QCOMPARE(m_u->seite->inhalt()->aktiverReiter(), "netz");
        // The first entry means that the article follows its category, and it names in brackets
        // what that comes to. The article states nothing for the category here, so the label of
        // "aus" is used.
        QCOMPARE(finde<AuswahlFeld>(QStringLiteral("netz-artikel-freigabe"), m_u->seite)->box()->itemText(0),
                 "Wie die Kategorie (Nicht im Netz)");
        // The holder is emptied a little later than the page is shown, so the test waits for it.
        // Opening the second page too early could still find the old name.
        QVERIFY(warteBis([&] { return !m_u->container.read(artikelStartReiterProvider); }));
        QCOMPARE(finde<ArtMarke>(QStringLiteral("marke-netz"), m_u->seite)->text(), "im Netz (Partner)");

        // The second page belongs to the window as its parent, so it is destroyed together with
        // the environment.
        auto *naechste = new ArtikelScreen(7, m_u->fenster.get(), m_u->container);
        QVERIFY(warteBis([&] { return naechste->inhalt() != nullptr; }));
        QCOMPARE(naechste->inhalt()->aktiverReiter(), "verfuegbarkeit");
    }

    // Saving the release changes what the article page shows elsewhere too, so the whole article
    // is read again, exactly once. The user must not be thrown back to the first tab by that.
    void netzReiterSpeichertUndLaedtDenArtikel()
    {
        m_u->server.route("POST", "/api/v1/material/7/netz",
                          Antwort::json(R"({"id":7,"wirksam":"alle","darf_manage":true,"meldung":"Freigabe gespeichert."})"));
        m_u->zeigeArtikel(artikelVoll({}, R"(,"netz":{"id":7,"wirksam":"partner","darf_manage":true,"beigetreten":true})"));
        QWidget *karte = m_u->waehleReiter(QStringLiteral("netz"));
        QVERIFY(karte);
        // Opening the page has already read the article once. With the log emptied, the count of 1
        // below stands for the reload after saving alone.
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("netz-artikel-speichern"), karte));
        QVERIFY(warteBis([&] { return meldung() == "Freigabe gespeichert."; }));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll")) == 1; }));
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->seite->inhalt()->aktiverReiter(), "netz");
        speichereBild(m_u->fenster.get(), QStringLiteral("artikel-netz"));
    }

    // A name left for the page may not fit the article: this one has no accessories tab. The page
    // then shows the first tab but remembers the request, so the shown tab and the remembered name
    // differ.
    void fehlenderReiterZeigtDenErsten()
    {
        m_u->container.read(artikelStartReiterProvider.notifier()).setze(QStringLiteral("zubehoer"));
        m_u->zeigeArtikel(artikelVoll());
        QCOMPARE(m_u->seite->inhalt()->aktiverReiter(), "verfuegbarkeit");
        // The page keeps the name until another tab is chosen.
        QCOMPARE(m_u->seite->reiter(), "zubehoer");
        QCOMPARE(m_u->seite->inhalt()->reiterLeiste()->aktiv(), 0);
    }

    // The period starts as 10 to 15 March, and the rows move one end. An end that would be
    // overtaken follows along: start 20 March gives 20 to 20, end 5 March gives 5 to 5. If the
    // order still holds, the other end keeps its day.
    void zeitraum_data()
    {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QDate>("tag");
        QTest::addColumn<QString>("abfrage");
        QTest::newRow("Anfang nach dem Ende schiebt das Ende") << "verfuegbarkeit-von" << QDate(2026, 3, 20)
                                                               << "von=2026-03-20&bis=2026-03-20";
        QTest::newRow("Anfang davor lässt das Ende") << "verfuegbarkeit-von" << QDate(2026, 3, 1) << "von=2026-03-01&bis=2026-03-15";
        QTest::newRow("Ende vor dem Anfang schiebt den Anfang") << "verfuegbarkeit-bis" << QDate(2026, 3, 5)
                                                                << "von=2026-03-05&bis=2026-03-05";
        QTest::newRow("Ende danach lässt den Anfang") << "verfuegbarkeit-bis" << QDate(2026, 3, 30) << "von=2026-03-10&bis=2026-03-30";
    }
    // Picks a day in one field and reads the period from the query of the single request that
    // follows.
    void zeitraum()
    {
        QFETCH(QString, feld);
        QFETCH(QDate, tag);
        QFETCH(QString, abfrage);
        // The period comes from the reply and not from today's date, so the result is the same on
        // whatever day the test runs.
        m_u->zeigeArtikel(artikelVoll({}, R"(,"von":"2026-03-10","bis":"2026-03-15","verfuegbarkeit":{"stock":4,"free":2})"));
        auto *von = finde<DatumFeld>(QStringLiteral("verfuegbarkeit-von"), m_u->seite);
        QCOMPARE(von->anzeige(), "10.03.2026");
        m_u->server.leereLog();
        waehleTag(finde(feld, m_u->seite), tag);
        QVERIFY(warteBis([&] { return m_u->anfragenAn(QStringLiteral("/api/v1/material/7/voll")) == 1; }));
        QCOMPARE(m_u->letzteNach(QStringLiteral("/api/v1/material/7/voll")).abfrage(), abfrage);
        // The fields show the period the server used; this one sends the old one again.
        KatalogUmgebung::ruhe();
        QVERIFY(m_u->seite->inhalt());
        // The reply still says 10 March although another day was picked. The field has to follow
        // the reply, because the figures next to it were calculated for that period.
        QCOMPARE(finde<DatumFeld>(QStringLiteral("verfuegbarkeit-von"), m_u->seite)->anzeige(), "10.03.2026");
    }

    // A period with one end missing cannot be asked for, so clearing a field sends nothing. The
    // page also keeps no start of its own, and the period remains the one chosen by the server.
    void zeitraumLeerenSchicktNichts()
    {
        m_u->zeigeArtikel(artikelVoll({}, R"(,"von":"2026-03-10","bis":"2026-03-15","verfuegbarkeit":{"stock":4,"free":2})"));
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("datum-entfernen"), finde(QStringLiteral("verfuegbarkeit-bis"), m_u->seite)));
        KatalogUmgebung::ruhe();
        QCOMPARE(m_u->server.anfragen().size(), 0);
        QVERIFY(!m_u->seite->von());
    }

    // The rows name the texts that must appear and, where it matters, those that must not. The
    // figures are picked so that different fields cannot be mistaken for each other.
    void verfuegbarkeit_data()
    {
        QTest::addColumn<QByteArray>("voll");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QStringList>("fehlt");
        // A negative number free at the supplier is turned into a shortage: -3 reads "3 zu wenig".
        // Without free_hard in the reply the sentence about offers and options has to stay away.
        QTest::newRow("Lieferant zu wenig")
            << artikelVoll({}, R"(,"verfuegbarkeit":{"stock":2,"free":1,"subhire_stock":6,"subhire_free":-3})")
            << QStringList{"Beim Lieferanten stehen 6 Stück – im Zeitraum 3 zu wenig."}
            << QStringList{"Ohne Angebote und Optionen wären 1 Stück frei."};
        // The supplier's stock is given but not how much of it is free. The missing number counts
        // as 0 and is shown as such.
        QTest::newRow("Lieferant frei") << artikelVoll({}, R"(,"verfuegbarkeit":{"stock":2,"free":1,"subhire_stock":6})")
                                        << QStringList{"Beim Lieferanten stehen 6 Stück – davon im Zeitraum 0 frei."} << QStringList{};
        // free_hard leaves out offers and options. Because its 4 is more than the 1 that is free,
        // the sentence explains the difference.
        QTest::newRow("ohne Angebote") << artikelVoll({}, R"(,"verfuegbarkeit":{"stock":5,"free":1,"free_hard":4,"worst_day":"2026-03-12"})")
                                       << QStringList{"Bestand", "5", "Frei im Zeitraum", "Engster Tag", "12.03.2026",
                                                      "Ohne Angebote und Optionen wären 4 Stück frei."}
                                       << QStringList{};
        QTest::newRow("Dienstleistung") << artikelVoll(R"("kind":"service")")
                                        << QStringList{"Dienstleistung – keine Verfügbarkeitsprüfung."} << QStringList{"Bestand"};
        // A rented-in article has no stock of its own, and without a quantity at the supplier
        // there is nothing to calculate with. The card then explains what to enter and shows no
        // figures.
        QTest::newRow("Zumietung ohne Lieferantenbestand")
            << artikelVoll(R"("is_subhire":1)", R"(,"verfuegbarkeit":{"unlimited":true})")
            << QStringList{"Zumietung – gehört einer anderen Firma, darum kein eigener Bestand. Tragt beim Bearbeiten «Verfügbare "
                           "Menge beim Lieferanten» ein, dann wird auch hier gerechnet."}
            << QStringList{"Bestand"};
        // With 6 at the supplier and 2 of them free, the card calculates with the supplier's
        // figures and says that there is no own stock.
        QTest::newRow("Zumietung mit Lieferantenbestand")
            << artikelVoll(R"("is_subhire":1)", R"(,"verfuegbarkeit":{"unlimited":true,"subhire_stock":6,"subhire_free":2})")
            << QStringList{"Beim Lieferanten", "6", "Davon frei im Zeitraum", "Eigener Bestand: keiner – der Artikel wird zugemietet."}
            << QStringList{"Bestand"};
        // The minimum of 5 is compared with a stock of 3, so the warning appears although all 3
        // pieces are free.
        QTest::newRow("Mindestbestand unterschritten")
            << artikelVoll(R"("stock_qty":3,"min_stock":5)", R"(,"verfuegbarkeit":{"stock":3,"free":3})")
            << QStringList{"Mindestbestand 5", "unterschritten"} << QStringList{};
        QTest::newRow("ein Stück verbaut")
            << artikelVoll({}, R"(,"verfuegbarkeit":{"stock":3,"free":3},"verbaut_in":[{"id":12,"name":"Case 4 × MAC","stueck":1}])")
            << QStringList{"1 verbaut", "– darum steht ein Stück nicht mehr einzeln zur Verfügung:", "Case 4 × MAC (1)"}
            << QStringList{};
        // The number in the heading is the sum over the assemblies, 1 + 2 = 3, and not the number
        // of entries, which is 2. One piece alone has its own singular sentence in the row before.
        QTest::newRow("drei Stück verbaut")
            << artikelVoll({}, R"(,"verfuegbarkeit":{"stock":3,"free":3},"verbaut_in":[{"id":12,"name":"A","stueck":1},{"id":13,"name":"B","stueck":2}])")
            << QStringList{"3 verbaut", "– darum stehen 3 Stück nicht mehr einzeln zur Verfügung:", "A (1)", "B (2)"} << QStringList{};
    }
    // Compares whole labels, not parts of them: the list must hold a string equal to the expected
    // one. So "Bestand" can be required to be absent even though "Eigener Bestand: keiner – …" is
    // on the card.
    void verfuegbarkeit()
    {
        QFETCH(QByteArray, voll);
        QFETCH(QStringList, texte);
        QFETCH(QStringList, fehlt);
        m_u->zeigeArtikel(voll);
        const QStringList gezeigt = sichtbareTexte(m_u->karte());
        for (const QString &t : texte)
            QVERIFY2(gezeigt.contains(t), qPrintable(t + QStringLiteral(" fehlt in ") + gezeigt.join(u'|')));
        for (const QString &t : fehlt)
            QVERIFY2(!gezeigt.contains(t), qPrintable(t));
    }

    // The second number is the limit up to which a quantity counts as scarce, the limit included.
    // Zero and less are red; with a limit of 2, a 2 is scarce and a 3 is fine; with a limit of 1,
    // as used for suppliers, a 2 is already fine.
    void freiPlaketteFarben_data()
    {
        QTest::addColumn<qint64>("frei");
        QTest::addColumn<qint64>("knapp");
        QTest::addColumn<QRgb>("farbe");
        QTest::newRow("0") << qint64(0) << qint64(2) << farbe::fehlerContainer;
        QTest::newRow("-1") << qint64(-1) << qint64(2) << farbe::fehlerContainer;
        QTest::newRow("2 von 2") << qint64(2) << qint64(2) << farbe::tertiaerContainer;
        QTest::newRow("3 von 2") << qint64(3) << qint64(2) << farbe::sekundaerContainer;
        QTest::newRow("1 beim Lieferanten") << qint64(1) << qint64(1) << farbe::tertiaerContainer;
        QTest::newRow("2 beim Lieferanten") << qint64(2) << qint64(1) << farbe::sekundaerContainer;
    }
    // Builds the badge on its own, without a page, and asks for its fill colour directly.
    void freiPlaketteFarben()
    {
        QFETCH(qint64, frei);
        QFETCH(qint64, knapp);
        QFETCH(QRgb, farbe);
        QCOMPARE(FreiPlakette(frei, knapp).fuellung().rgba(), farbe);
    }

    // The entry for an assembly the article is built into leads to the page of that assembly, 12,
    // and not to a project or back to article 7.
    void verbautInOeffnetDenKit()
    {
        m_u->zeigeArtikel(artikelVoll({}, R"(,"verfuegbarkeit":{"stock":3,"free":3},"verbaut_in":[{"id":12,"name":"Case","stueck":1}])"));
        klicke(finde(QStringLiteral("verbaut-in-12"), m_u->seite));
        QCOMPARE(zielText(stand().aktuell), "ArtikelZiel(12)");
    }

    // One booking belongs to a project and can be opened, the other has no project id and must
    // stay put. The second is clicked first, so that the list of open projects is still empty when
    // the test checks it.
    void belegungen()
    {
        m_u->zeigeArtikel(artikelVoll(
            {}, R"(,"verfuegbarkeit":{"stock":8,"free":2},"belegt":[{"project_id":5,"number":"P-2026-005","name":"Gala","status":"bestaetigt","qty":4,"subhire_qty":2,"from":"2026-03-10","to":"2026-03-12"},{"number":"X","name":"Ohne Projekt","qty":1,"customer":"Muster GmbH"}])"));
        QWidget *gala = finde(QStringLiteral("belegt-5"), m_u->seite);
        QVERIFY(gala);
        // The customer is missing and becomes a dash, the rented-in 2 stand next to the quantity
        // of 4, and the two days in the same month are drawn together to "10.–12.03.2026".
        QCOMPARE(sichtbareTexte(gala), QStringList({"Gala", "P-2026-005", "–", "4", "+2 zugemietet", "10.–12.03.2026", "Bestätigt"}));
        // Without a project id nothing opens: a tab for project 0 would show no project.
        QWidget *ohne = finde(QStringLiteral("belegt-0"), m_u->seite);
        QVERIFY(sichtbareTexte(ohne).contains("Muster GmbH"));
        klicke(ohne);
        // A click that did open something might take effect late, so the test lets the event loop
        // settle before it looks for open projects.
        KatalogUmgebung::ruhe();
        QVERIFY(stand().offene.isEmpty());

        klicke(gala);
        QVERIFY(warteBis([&] { return !stand().offene.isEmpty(); }));
        // The open project carries its number as well as its id, both taken from the booking, and
        // its page starts on the items.
        QCOMPARE(stand().offene.constFirst().projektId, 5);
        QCOMPARE(stand().offene.constFirst().nummer, "P-2026-005");
        QCOMPARE(zielText(stand().aktuell), "ProjektZiel(5, positionen)");
    }

    void kopf_data()
    {
        QTest::addColumn<QByteArray>("voll");
        QTest::addColumn<QStringList>("marken");
        QTest::addColumn<bool>("bearbeiten");
        // An article without is_active counts as active; a missing value must not show the mark
        // for a retired article.
        QTest::newRow("ohne is_active aktiv") << QByteArray(R"({"artikel":{"id":7,"name":"Pult"},"rechte":{"bearbeiten":1}})")
                                              << QStringList{} << true;
        QTest::newRow("stillgelegt") << artikelVoll(R"("is_active":0)") << QStringList{"stillgelegt"} << true;
        QTest::newRow("Zumietung im Netz") << artikelVoll(R"("is_subhire":1)", R"(,"netz":{"id":7,"wirksam":"alle"})")
                                           << QStringList{"Zumietung", "im Netz"} << true;
        QTest::newRow("ohne Recht") << artikelVoll({}, {}, R"({"bearbeiten":0})") << QStringList{} << false;
    }
    // The marks are collected in the fixed order of the list in the loop, so the expected lists
    // follow that order and say nothing about where the marks stand on the page.
    void kopf()
    {
        QFETCH(QByteArray, voll);
        QFETCH(QStringList, marken);
        QFETCH(bool, bearbeiten);
        m_u->zeigeArtikel(voll);
        QStringList gezeigt;
        for (const char *schluessel : {"marke-zumietung", "marke-stillgelegt", "marke-netz"}) {
            if (auto *m = finde<ArtMarke>(QString::fromLatin1(schluessel), m_u->seite))
                gezeigt << m->text();
        }
        QCOMPARE(gezeigt, marken);
        QWidget *knopf = finde(QStringLiteral("artikel-bearbeiten"), m_u->seite);
        // Without the right to edit the button is missing altogether. Where it exists, it has to
        // lead to the form of this very article.
        QCOMPARE(knopf != nullptr, bearbeiten);
        if (knopf) {
            klicke(knopf);
            QCOMPARE(zielText(stand().aktuell), "ArtikelFormZiel(7, Artikel, –)");
        }
    }

    // The rows list labels and values in the order in which they stand on the card. They need not
    // be complete: other lines may lie between them.
    void stammdaten_data()
    {
        QTest::addColumn<QByteArray>("artikel");
        QTest::addColumn<QStringList>("zeilen");
        // Empty and missing texts become a dash, while a missing VAT becomes "0 %" and a missing
        // web flag "nein".
        QTest::newRow("Grundwerte") << QByteArray(R"("sku":"","price_day":12)")
                                    << QStringList{"Artikelnummer", "–", "Art", "Mengenartikel", "Kategorie", "–", "Tagespreis",
                                                   "12,00 € netto", "MwSt.", "0 %", "Lagerplatz", "–", "Barcode", "–",
                                                   "Mietkatalog Web", "nein"};
        // Numbers may come as text with a comma: "3,5" is read as 3.50. Text that is no number,
        // such as "abc", counts as 0 and does not break the card.
        QTest::newRow("Verkauf mit Gewicht") << QByteArray(R"("price_mode":"sale","price_sale":"3,5","weight_kg":12.5,"vat_percent":19,"power_watt":"abc")")
                                             << QStringList{"Preisart", "Verkauf", "Verkaufspreis", "3,50 € netto", "MwSt.", "19 %",
                                                            "Gewicht", "12,50 kg", "Leistung", "0 W"};
        // A rented-in article shows its supplier even when there is none, as "noch offen", because
        // that still has to be settled. The flat price without a value reads 0,00 and the purchase
        // price says that none is stored.
        QTest::newRow("Zumietung ohne Lieferant") << QByteArray(R"("is_subhire":1,"price_mode":"flat")")
                                                  << QStringList{"Preisart", "Pauschal", "Pauschalpreis", "0,00 € netto",
                                                                 "Zumietung von", "noch offen", "Einkauf je Tag", "– nicht hinterlegt"};
        // The same supplier fields on an article of one's own mean something else: the label says
        // that it is rented in just when stock runs short.
        QTest::newRow("Lieferant bei Engpass") << QByteArray(R"("supplier_id":3,"supplier_name":"Verleih Nord","purchase_day_rate":40,"hat_angebot":1,"offer_name":"Angebot.pdf")")
                                               << QStringList{"Bei Engpass zumieten von", "Verleih Nord", "Einkauf je Tag", "40,00 € netto",
                                                              "Angebot", "Angebot.pdf"};
        // The note holds markup on purpose. It has to appear letter for letter, which the check
        // for plain text at the end of the test backs up.
        QTest::newRow("Shop und Texte") << QByteArray(R"("web_visible":1,"web_highlight":1,"short_desc":"Kurz","notes":"<b>intern</b>")")
                                        << QStringList{"Mietkatalog Web", "ja", "Highlight im Shop", "★ ja", "Kurzbeschreibung", "Kurz",
                                                       "Interne Notiz", "<b>intern</b>"};
    }
    void stammdaten()
    {
        QFETCH(QByteArray, artikel);
        QFETCH(QStringList, zeilen);
        m_u->zeigeArtikel(artikelVoll(artikel));
        QWidget *karte = finde(QStringLiteral("stammdaten-karte"), m_u->seite);
        const QStringList gezeigt = sichtbareTexte(karte);
        // Each search starts behind the previous hit, so the texts have to come in this order. It
        // also makes repeated values count: the dash for the category cannot be met by the earlier
        // dash of the article number.
        qsizetype ab = 0;
        for (const QString &z : zeilen) {
            const qsizetype i = gezeigt.indexOf(z, ab);
            QVERIFY2(i >= 0, qPrintable(z + QStringLiteral(" fehlt (in Folge) in ") + gezeigt.join(u'|')));
            ab = i + 1;
        }
        // Server texts are plain text.
        for (QLabel *l : karte->findChildren<QLabel *>())
            QCOMPARE(l->textFormat(), Qt::PlainText);
    }

    // An offer without a file name gets the link text "ansehen" and a file name formed from the
    // article id. The downloaded bytes must be complete on disk by the time the file is handed to
    // the opener.
    void angebotOhneNamen()
    {
        m_u->server.route("GET", "/api/v1/material/7/angebot", Antwort::daten("%PDF-1.4 Angebot", "application/pdf"));
        m_u->zeigeArtikel(artikelVoll(R"("supplier_id":3,"hat_angebot":1)"));
        auto *link = finde(QStringLiteral("stammdaten-angebot"), m_u->seite);
        QCOMPARE(sichtbareTexte(link->parentWidget()), QStringList({"ansehen"}));
        klicke(link);
        QVERIFY(warteBis([&] { return !m_u->oeffner.geoeffnet.isEmpty(); }));
        const QString pfad = m_u->oeffner.geoeffnet.constFirst().toLocalFile();
        // Only the end of the name is compared; what stands before "-angebot-7.pdf" is left open.
        QVERIFY2(pfad.endsWith(QStringLiteral("-angebot-7.pdf")), qPrintable(pfad));
        QFile datei(pfad);
        QVERIFY(datei.open(QIODevice::ReadOnly));
        QCOMPARE(datei.readAll(), "%PDF-1.4 Angebot");
    }

    // When the download fails there is no file to show: the user gets the message, and the opener
    // must not have been called.
    void angebotFehlerOeffnetNichts()
    {
        m_u->server.route("GET", "/api/v1/material/7/angebot", Antwort::fehler(404, QStringLiteral("not_found")));
        m_u->zeigeArtikel(artikelVoll(R"("supplier_id":3,"hat_angebot":1)"));
        klicke(finde(QStringLiteral("stammdaten-angebot"), m_u->seite));
        QVERIFY(warteBis([] { return !meldung().isEmpty(); }));
        QCOMPARE(meldung(), "Nicht gefunden.");
        QVERIFY(m_u->oeffner.geoeffnet.isEmpty());
    }

    // The picture card exists only for an article that names a picture. The test starts without
    // one, changes the article on the server and reloads, so it also covers the card appearing on
    // a page that is already open.
    void bildKarteNurMitBild()
    {
        // The picture data is empty, and the card must come all the same: it depends on the
        // article naming a picture, not on the bytes.
        m_u->server.route("GET", "/api/v1/material/7/bild/gross", Antwort::daten({}, "image/png"));
        m_u->zeigeArtikel(artikelVoll());
        QVERIFY(!finde(QStringLiteral("bild-karte"), m_u->seite));
        m_u->dient(artikelVoll(R"("image":"pult.png")"));
        // The changed article has to be served before the reload is triggered, otherwise the page
        // would read the old one again.
        technikNeuLaden(m_u->container);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("artikel-bild"), finde(QStringLiteral("bild-karte"), m_u->seite)) != nullptr; }));
    }

    // An article without an id counts as not loaded. Pressing the button must fetch it again with
    // one request, and without a period in the query, since none was chosen.
    void ladefehlerMitNochmal()
    {
        m_u->zeigeArtikel(R"({"artikel":{"name":"ohne Id"}})");
        auto *text = finde<QLabel>(QStringLiteral("ladefehler"), m_u->seite);
        QVERIFY(text);
        QCOMPARE(text->text(), "Der Artikel konnte nicht geladen werden.");
        m_u->dient(artikelVoll());
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("erneut-versuchen"), m_u->seite));
        QVERIFY(warteBis([&] { return m_u->seite->inhalt() != nullptr; }));
        // The shown article loads its picture and cards too: the one path is read.
        const QList<FakeServer::Anfrage> neu = m_u->anfragenNach(QStringLiteral("/api/v1/material/7/voll"));
        QCOMPARE(neu.size(), 1);
        QVERIFY(neu.constFirst().abfrage().isEmpty());
    }

    // Goes through the seven tabs of a richly filled article, saves a picture of each and checks
    // two rules on whatever is shown: texts with a '<' are plain text, and the stops of the Tab
    // key have names.
    void bilderJeReiter()
    {
        m_u->zeigeArtikel(reichesVoll(), {1280, 900});
        const QStringList namen{"verfuegbarkeit", "dokumente", "geraete", "pruefungen", "inhalt", "sperrzeiten", "netz"};
        for (const QString &name : namen) {
            // The article has to offer all seven tabs; a missing one is reported by its name and
            // not by a later failure.
            QVERIFY2(m_u->waehleReiter(name), qPrintable(name));
            KatalogUmgebung::ruhe(120);
            speichereBild(m_u->fenster.get(), QStringLiteral("artikel-") + name);
            // Server texts are plain text.
            for (QLabel *l : m_u->seite->findChildren<QLabel *>()) {
                // The one explanation excepted here is allowed to carry formatting. Labels without
                // a '<' are skipped, because for them the format makes no difference.
                if (l->text().contains(u'<') && l->objectName() != u"bestandteile-erklaerung")
                    QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->text()));
            }
            // Every stop of the Tab key is named for assistive technology.
            QCOMPARE(stummeStopps(m_u->seite).join(u';'), QString());
        }
        // The last picture shows the page in a narrow window, after going back to the first tab.
        m_u->fenster->resize(820, 1000);
        m_u->waehleReiter(QStringLiteral("verfuegbarkeit"));
        KatalogUmgebung::ruhe(120);
        speichereBild(m_u->fenster.get(), QStringLiteral("artikel-schmal"));
    }

    // At 1200 the master data stand in a side column of fixed width; with the window at 900 they
    // move below the card.
    void zweiSpaltenAb900()
    {
        m_u->zeigeArtikel(artikelVoll(), {1200, 800});
        QVERIFY(m_u->seite->inhalt()->zweiSpaltig());
        QWidget *stammdaten = finde(QStringLiteral("stammdaten-karte"), m_u->seite);
        QCOMPARE(stammdaten->parentWidget()->width(), ArtikelInhalt::seitenspalte);
        m_u->fenster->resize(900, 800);
        // The layout follows the resize through the event loop, so the change is awaited before
        // positions are read.
        QVERIFY(warteBis([&] { return !m_u->seite->inhalt()->zweiSpaltig(); }));
        KatalogUmgebung::ruhe();
        // Both positions are mapped to the page because the two cards have different parents. The
        // pointer from before the resize is used again, so the card has to be moved and not
        // rebuilt.
        QVERIFY(stammdaten->mapTo(m_u->seite, QPoint(0, 0)).y() > m_u->karte()->mapTo(m_u->seite, QPoint(0, 0)).y());
    }
};

// The generated .moc follows the class for the same reason as in any .cpp file that declares a
// Q_OBJECT class: its code needs the full definition.
QUORVEL_TEST(ArtikelScreenTest)
#include "test_artikel_screen.moc"

/*
 * Tests the cost page of a project as a whole: layout, header, ways out of the page, the guard for
 * unsaved entries, load errors, and when the hired items card is rebuilt. Most tests call
 * zeigeKosten on the fixture with page JSON, click widgets by object name and then read the
 * navigation state; the load error tests set their own route, sign in and create the screen
 * themselves. The small helpers read navigation, texts and positions from that fixture. Two pure
 * functions, feldZahl and zumietAbdruck, are tested at the end without a page.
 */
#include "core/ui/zweispalten.h"
#include "features/kosten/presentation/kosten_providers.h"
#include "features/kosten/presentation/kosten_seite_ansicht.h"
#include "features/kosten/presentation/zumietung_karte.h"
#include "features/projekte/models/projekt.h"
#include "kostentest.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The notifier is the side that changes the navigation; aktuell below reads the resulting state
// and must be called again after each step.
NavigationController &nav(KostenSeitenTest &u)
{
    return u.container.read(navigationProvider.notifier());
}

Ziel aktuell(KostenSeitenTest &u)
{
    return u.container.read(navigationProvider).aktuell;
}

// Targets can be of different types, such as a project or an area. As text they can be compared
// with one another, for instance before and after a click.
QString wo(KostenSeitenTest &u)
{
    return zielText(aktuell(u));
}

QString text(KostenSeitenTest &u, const char *schluessel)
{
    return angezeigterText(finde(QString::fromLatin1(schluessel), u.fenster.get()));
}

// Makes the cards' column exactly `breite` wide.
void setzeSpaltenBreite(KostenSeitenTest &u, int breite)
{
    // The column is narrower than the window by its surroundings, so the window width is corrected
    // by the missing difference. With a window of 1100 and a column of 1060, a wanted width of
    // 1000 gives 1100 + 1000 - 1060 = 1040.
    auto *spalten = finde<ZweiSpalten>(QStringLiteral("kosten-spalten"), u.fenster.get());
    // Gives up after three attempts, since a resize may itself change the difference; the caller
    // therefore has to check the width reached.
    for (int i = 0; i < 3 && spalten->width() != breite; ++i) {
        u.fenster->resize(u.fenster->width() + breite - spalten->width(), u.fenster->height());
        // The layout has to run before the next pass reads the column width, or the same
        // difference would be applied twice.
        QCoreApplication::processEvents();
    }
}

// Counts loads of the cost page, which tells a reload or an automatic retry from a page that
// stayed as it was.
int anfragen(KostenSeitenTest &u)
{
    int n = 0;
    for (const FakeServer::Anfrage &a : u.server.anfragen())
        n += a.pfad == u"/api/v1/projekte/42/kosten";
    return n;
}

// The cards may sit in different parents, so their positions are compared in window coordinates. A
// smaller value is further up.
int oben(KostenSeitenTest &u, const char *schluessel)
{
    QWidget *w = finde(QString::fromLatin1(schluessel), u.fenster.get());
    return w->mapTo(u.fenster.get(), QPoint(0, 0)).y();
}

} // namespace

class KostenSeiteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The two widths lie on either side of the switch: 1000 still gives two columns, 999 gives
    // one.
    void spalten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<bool>("nebeneinander");
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("999") << 999 << false;
    }
    void spalten()
    {
        QFETCH(int, breite);
        QFETCH(bool, nebeneinander);
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson(nullptr, personalJson), {1100, 900}));
        setzeSpaltenBreite(u, breite);
        auto *spalten = finde<ZweiSpalten>(QStringLiteral("kosten-spalten"), u.fenster.get());
        // Makes sure the width was really reached, because at a limit this sharp one pixel would
        // test the other case.
        QCOMPARE(spalten->width(), breite);
        QCOMPARE(spalten->nebeneinander(), nebeneinander);
        const QStringList haupt{"karte-zumietung", "karte-personal", "karte-weitere-kosten"};
        if (nebeneinander) {
            QCOMPARE(finde(QStringLiteral("karte-ergebnis"), u.fenster.get())->width(), KostenSeiteAnsicht::seitenBreite);
            QCOMPARE(oben(u, "karte-ergebnis"), oben(u, "karte-zumietung"));
        } else {
            // In one column the side cards move below the main cards, with the result first and
            // the lookup card after it.
            QVERIFY(oben(u, "karte-ergebnis") > oben(u, "karte-weitere-kosten"));
            QVERIFY(oben(u, "karte-nachschlagen") > oben(u, "karte-ergebnis"));
        }
        QVERIFY(oben(u, "karte-personal") > oben(u, "karte-zumietung"));
        QVERIFY(oben(u, "karte-weitere-kosten") > oben(u, "karte-personal"));
        // The width is part of the picture's name, so the two rows do not overwrite each other.
        speichereBild(u.fenster.get(), QStringLiteral("kosten-seite-%1").arg(breite));
    }

    void kopf_data()
    {
        QTest::addColumn<QByteArray>("projekt");
        QTest::addColumn<QString>("krume");
        QTest::newRow("mit Nummer") << QByteArray("'id':42,'number':'P-2026-014','name':'Stadtfest'") << "P-2026-014";
        // Without a project number the breadcrumb falls back to the id, so it is not left empty.
        QTest::newRow("ohne Nummer") << QByteArray("'id':42,'name':'Stadtfest'") << "42";
    }
    void kopf()
    {
        QFETCH(QByteArray, projekt);
        QFETCH(QString, krume);
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson(projekt.constData())));
        QCOMPARE(text(u, "kosten-krume-projekt"), krume);
        QCOMPARE(text(u, "kosten-krume-projekte"), "Projekte");
        QCOMPARE(text(u, "kosten-krume-hier"), "Wirtschaftlichkeit");
        QCOMPARE(text(u, "kosten-titel"), "Stadtfest");
        QCOMPARE(text(u, "kosten-zum-projekt"), "Zum Projekt");
    }

    // The first two rows start with the project already open as a tab, the last two without it;
    // both cases are tried through two different widgets.
    void zumProjekt_data()
    {
        QTest::addColumn<bool>("offen");
        QTest::addColumn<QString>("schluessel");
        QTest::newRow("offen, Knopf") << true << "kosten-zum-projekt";
        QTest::newRow("offen, Krume") << true << "kosten-krume-projekt";
        QTest::newRow("neu, Knopf") << false << "kosten-zum-projekt";
        QTest::newRow("neu, Nachschlagen") << false << "nachschlagen-projekt";
    }
    void zumProjekt()
    {
        QFETCH(bool, offen);
        QFETCH(QString, schluessel);
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson()));
        // Opens the project, selects the schedule and then moves to another area, so the way back
        // has a remembered tab to return to.
        if (offen) {
            nav(u).oeffneProjekt(Projekt::fromJson(JsonWert::objekt({{"id", 42}, {"number", "P-2026-014"}, {"name", "Stadtfest"}})));
            nav(u).waehleReiter(Reiter::zeitplan);
            nav(u).geheZu(Bereich::kunden);
        }
        klicke(finde(schluessel, u.fenster.get()));
        QVERIFY(warteBis([&] { return std::holds_alternative<ProjektZiel>(aktuell(u)); }));
        const ProjektZiel ziel = std::get<ProjektZiel>(aktuell(u));
        QCOMPARE(ziel.projektId, 42);
        // An open project comes back on the tab last chosen; one opened for the first time starts
        // with the positions.
        QCOMPARE(ziel.reiter, offen ? Reiter::zeitplan : Reiter::positionen);
        // The project may appear in the list once only, even if it was open before. In the rows
        // that start without it, number and name can come only from the cost page's data.
        const QList<OffenesProjekt> offene = u.container.read(navigationProvider).offene;
        QCOMPARE(offene.size(), 1);
        QCOMPARE(offene.at(0).nummer, "P-2026-014");
        QCOMPARE(offene.at(0).name, "Stadtfest");
    }

    // Opened from its project, the cost page is the tab's last page: "Zum Projekt" still leads
    // to the project.
    void zumProjektVonDerKostenseite()
    {
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson()));
        nav(u).oeffneProjekt(Projekt::fromJson(JsonWert::objekt({{"id", 42}, {"number", "P-2026-014"}, {"name", "Stadtfest"}})));
        nav(u).zeigeKosten(42);
        // Confirms the starting point: the cost page must be the current target, or the click
        // would prove nothing.
        QCOMPARE(wo(u), zielText(KostenZiel{42}));
        klicke(finde(QStringLiteral("kosten-zum-projekt"), u.fenster.get()));
        QVERIFY(warteBis([&] { return wo(u) == zielText(ProjektZiel{42, Reiter::positionen}); }));
    }

    // The rows are different links that leave the page; each must ask first while something is
    // unsaved.
    void ungespeichertFragtBeiJedemWeg_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::newRow("Projekte") << "kosten-krume-projekte";
        QTest::newRow("Nummer") << "kosten-krume-projekt";
        QTest::newRow("Zum Projekt") << "kosten-zum-projekt";
        QTest::newRow("Personal") << "personal-11";
        QTest::newRow("Nachschlagen") << "nachschlagen-projekt";
        QTest::newRow("Auswertung") << "kosten-auswertung";
    }
    void ungespeichertFragtBeiJedemWeg()
    {
        QFETCH(QString, schluessel);
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson(nullptr, personalJson)));
        const QString vorher = wo(u);
        // Only the address of this variable matters: it stands for an input row that reports
        // unsaved entries. It has to stay the same for the later report that clears it.
        int zeile = 0;
        u.screen->_melde(&zeile, true);
        klicke(finde(schluessel, u.fenster.get()));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(angezeigterText(finde(QStringLiteral("frage-text"), frage)), "Was hier eingetragen ist, wird nicht gespeichert.");
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        // Leaves time for a navigation that should not happen; without the wait the comparison
        // could pass before a late change.
        QTest::qWait(60);
        QCOMPARE(wo(u), vorher);
        // Saved again: leaving asks nothing.
        u.screen->_melde(&zeile, false);
        klicke(finde(schluessel, u.fenster.get()));
        QVERIFY(warteBis([&] { return wo(u) != vorher; }));
        QVERIFY(!findeDialog(QStringLiteral("frage"), 100));
    }

    // The page remembers which rows are unsaved, not how many reports came in. Row a reports twice
    // and is cleared once; a plain counter would still stand at 1 after b is cleared, and the last
    // check would fail.
    void zweiZeilenEineGespeichert()
    {
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson()));
        int a = 0;
        int b = 0;
        u.screen->_melde(&a, true);
        u.screen->_melde(&b, true);
        u.screen->_melde(&a, true);
        u.screen->_melde(&a, false);
        QVERIFY(u.screen->hatUngespeichertes());
        u.screen->_melde(&b, false);
        QVERIFY(!u.screen->hatUngespeichertes());
    }

    void schutzGehtMitDerSeite()
    {
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson()));
        // The guard is held here on its own, so that it can be asked after the page has been
        // deleted.
        const auto schutz = u.container.read(verlassenSchutzProvider);
        QVERIFY(schutz->hatPruefung());
        // Deleting the page must also remove its check, otherwise the guard would call into a
        // destroyed object on the next navigation.
        delete u.screen;
        QVERIFY(!schutz->hatPruefung());

        u.screen = new KostenScreen(42, u.fenster.get(), u.container);
        QVERIFY(schutz->hatPruefung());
        // Another check is registered after the page's own. When the page goes, it may take back
        // its own registration but not this newer one.
        auto fremd = schutz->melde([]() -> QCoro::Task<bool> { co_return true; });
        delete u.screen;
        QVERIFY(schutz->hatPruefung());
        QVERIFY(fremd.gilt());
    }

    void ladefehlerUndErneutVersuchen()
    {
        KostenSeitenTest u;
        // The error route must be in place before the page is created, since the page loads its
        // data when it is shown.
        u.server.route("GET", "/api/v1/projekte/42/kosten", Antwort::fehler(500, QStringLiteral("server_error"), {"Datenbank weg."}));
        QVERIFY(u.sitzung.meldeAn(KostenSeitenTest::editor));
        u.zeige<KostenScreen>([&u] { return new KostenScreen(42, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("ladefehler")));
        QCOMPARE(text(u, "ladefehler"), "Datenbank weg.");
        // Moving the clock on by a minute would set off a timed retry if there were one; the count
        // of 1 shows that the page waits for the button.
        u.uhr.vorspulen(60000);
        QTest::qWait(60);
        QCOMPARE(anfragen(u), 1);
        // The route is replaced before the click, so that the second attempt meets a good answer.
        u.server.route("GET", "/api/v1/projekte/42/kosten", Antwort::json(kostenJson()));
        klicke(finde(QStringLiteral("erneut-versuchen"), u.fenster.get()));
        QVERIFY(u.warteAuf(QStringLiteral("kosten-ansicht")));
    }

    void ladefehlerOhneText()
    {
        KostenSeitenTest u;
        // The status is fine here but the project has no data, so there is no server message to
        // show and the page uses its own text.
        u.server.route("GET", "/api/v1/projekte/42/kosten", Antwort::json(ausHochkomma("{'projekt':{}}")));
        QVERIFY(u.sitzung.meldeAn(KostenSeitenTest::editor));
        u.zeige<KostenScreen>([&u] { return new KostenScreen(42, nullptr, u.container); });
        QVERIFY(u.warteAuf(QStringLiteral("ladefehler")));
        QCOMPARE(text(u, "ladefehler"), "Die Kostenseite konnte nicht geladen werden.");
    }

    void personal()
    {
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson(nullptr, personalJson)));
        QCOMPARE(text(u, "personal-11"), "Tontechnik");
        // The line multiplies daily rate and days: 420.00 × 1.50 = 630.00, and below 350.00 × 2.00
        // = 700.00.
        QCOMPARE(text(u, "personal-rechnung-11"), "420,00 € × 1,50 Tage = 630,00 €");
        QCOMPARE(text(u, "personal-rechnung-12"), "350,00 € × 2,00 Tage = 700,00 €");
        QVERIFY(gezeigteTexte(u.fenster.get()).contains(QStringLiteral("Jana Roth")));
        QCOMPARE(text(u, "personal-herkunft"), "Kommt aus dem Reiter Personal im Projekt und wird hier nur gezeigt.");
        klicke(finde(QStringLiteral("personal-12"), u.fenster.get()));
        // The click on row 12 has to lead to that staffing need and carry the project id along,
        // which both comparisons below check.
        QVERIFY(warteBis([&] { return std::holds_alternative<BedarfZiel>(aktuell(u)); }));
        QCOMPARE(std::get<BedarfZiel>(aktuell(u)).bedarfId, 12);
        QCOMPARE(std::get<BedarfZiel>(aktuell(u)).projektId, 42);
    }

    void ohnePersonal()
    {
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson()));
        QCOMPARE(text(u, "personal-leer"),
                 "Noch niemand fest gebucht. Sobald ein Bedarf besetzt ist und ein Tagessatz vereinbart wurde, steht er "
                 "hier und zählt in der Marge mit.");
        // The note about where the rows come from belongs to the rows and must be absent when
        // there are none.
        QVERIFY(!finde(QStringLiteral("personal-herkunft"), u.fenster.get()));
    }

    // A missing date becomes a dash, and another dash joins the two dates. So a missing start
    // gives two dashes before the end date, and two missing dates give three dashes.
    void nachschlagen_data()
    {
        QTest::addColumn<QByteArray>("projekt");
        QTest::addColumn<QString>("nutzung");
        QTest::newRow("beide") << QByteArray("'id':42,'name':'Stadtfest','status_label':'Bestätigt','nutzung_von':'2026-07-03',"
                                             "'nutzung_bis':'2026-07-05'")
                               << "03.07.2026–05.07.2026";
        QTest::newRow("ohne Anfang") << QByteArray("'id':42,'name':'Stadtfest','status_label':'Bestätigt','nutzung_bis':'2026-07-05'")
                                     << "––05.07.2026";
        QTest::newRow("keins") << QByteArray("'id':42,'name':'Stadtfest','status_label':'Bestätigt'") << "–––";
    }
    void nachschlagen()
    {
        QFETCH(QByteArray, projekt);
        QFETCH(QString, nutzung);
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson(projekt.constData())));
        QCOMPARE(text(u, "nachschlagen-projekt"), "Stadtfest");
        QCOMPARE(text(u, "nachschlagen-nutzung"), nutzung);
        QCOMPARE(text(u, "nachschlagen-status"), "Bestätigt");
        klicke(finde(QStringLiteral("kosten-auswertung"), u.fenster.get()));
        QVERIFY(warteBis([&] { return wo(u) == zielText(BereichZiel{Bereich::auswertung}); }));
    }

    // A reload may replace the card only when certain data has changed. A new name alone keeps the
    // existing widget, while another supplier or an added offer leads to a new one.
    void zumietungskarteNachAbdruck_data()
    {
        QTest::addColumn<QByteArray>("danach");
        QTest::addColumn<bool>("neu");
        QTest::newRow("gleich") << QByteArray("'positionen':[{'id':1,'supplier_id':3,'name':'Truss'}]") << false;
        QTest::newRow("nur Name anders") << QByteArray("'positionen':[{'id':1,'supplier_id':3,'name':'Truss 2 m'}]") << false;
        QTest::newRow("anderer Lieferant") << QByteArray("'positionen':[{'id':1,'supplier_id':4,'name':'Truss'}]") << true;
        QTest::newRow("Angebot dazu") << QByteArray("'positionen':[{'id':1,'supplier_id':3,'hat_angebot':1}]") << true;
    }
    void zumietungskarteNachAbdruck()
    {
        QFETCH(QByteArray, danach);
        QFETCH(bool, neu);
        KostenSeitenTest u;
        QVERIFY(u.zeigeKosten(kostenJson(nullptr, "'positionen':[{'id':1,'supplier_id':3,'name':'Truss'}]")));
        // QPointer turns null when the widget is destroyed, so it tells a rebuilt card from one
        // that was kept. A plain pointer would dangle.
        const QPointer<QWidget> vorher = finde(QStringLiteral("karte-zumietung"), u.fenster.get());
        QVERIFY(vorher);
        // The new answer must be registered before the reload is started, or the page would
        // receive the old data again.
        u.server.route("GET", "/api/v1/projekte/42/kosten", Antwort::json(kostenJson(nullptr, danach.constData())));
        kosten_screen::kostenNeuLadenIn(u.container, 42);
        QVERIFY(warteBis([&] { return anfragen(u) == 2; }));
        // The count of 2 says only that the request has arrived; the page still needs time to take
        // in the answer.
        QTest::qWait(100);
        // Widgets released with deleteLater are destroyed when their deferred delete event is
        // handled. Sending these events here makes the null check below reliable.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(vorher.isNull(), neu);
        QVERIFY(finde(QStringLiteral("karte-zumietung"), u.fenster.get()));
    }

    // No value gives an empty field, while 0 is a real value and gives "0,00". Numbers use German
    // separators and two decimals: 1234.5 becomes "1.234,50".
    void feldZahl_data()
    {
        QTest::addColumn<std::optional<double>>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("keine") << std::optional<double>() << "";
        QTest::newRow("0") << std::optional<double>(0) << "0,00";
        QTest::newRow("1234.5") << std::optional<double>(1234.5) << "1.234,50";
        QTest::newRow("-5") << std::optional<double>(-5) << "-5,00";
    }
    void feldZahl()
    {
        QFETCH(std::optional<double>, wert);
        QFETCH(QString, text);
        QCOMPARE(zumietung_karte::feldZahl(wert), text);
    }

    // Two lists have the same fingerprint when nothing relevant differs between them, and the
    // checks below fix what counts as a difference.
    void abdruck()
    {
        const auto abdruck = [](const char *positionen) {
            const QByteArray json = "{'projekt':{'id':1},'positionen':" + QByteArray(positionen) + "}";
            return zumietung_karte::zumietAbdruck(KostenSeite::fromJson(hochkommaJson(json).toMap()));
        };
        // An amount sent as a number and the same amount sent as text must match, or a mere change
        // of notation would count as new data.
        QCOMPARE(abdruck("[{'id':1,'purchase_total':5}]"), abdruck("[{'id':1,'purchase_total':'5'}]"));
        // A missing amount is not the same as 0, in line with feldZahl, which shows the two
        // differently.
        QVERIFY(abdruck("[{'id':1}]") != abdruck("[{'id':1,'purchase_total':0}]"));
        // The slash in the name must not cut it short: "a/b" and "a" are different offers.
        QVERIFY(abdruck("[{'id':1,'offer_name':'a/b'}]") != abdruck("[{'id':1,'offer_name':'a'}]"));
        // The order of the positions counts as well, so the same two entries swapped give another
        // fingerprint.
        QVERIFY(abdruck("[{'id':1},{'id':2}]") != abdruck("[{'id':2},{'id':1}]"));
        QCOMPARE(abdruck("[]"), QString());
    }
};

QUORVEL_TEST(KostenSeiteTest)
#include "test_kosten_seite.moc"

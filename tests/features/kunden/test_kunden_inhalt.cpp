/*
 * Runs the customer page in a real window against a fake server and checks what it shows and what
 * it asks for. A test routes a reply for the list path, shows KundenInhalt, waits until the list
 * provider has stopped loading and then compares texts, titles, request counts and the last query.
 * One bool turns the same page into the supplier list, and the helpers pass it on to both the
 * widget and the provider. Two kinds of time are at work: replies are awaited with warteBis, while
 * the pause of the search runs on m_u->uhr, which moves when a test winds it forward.
 */
#include "kundentest.h"

#include "core/api/apiclient.h"
#include "core/ui/asyncview.h"
#include "core/ui/blaetterleiste.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "features/kunden/presentation/kunden_inhalt.h"
#include "features/kunden/presentation/kunden_providers.h"
#include "navigation/navigationcontroller.h"
#include "support/seitenumgebung.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Both lists ask under this path. The supplier list differs by "lieferant=1" in its query, so one
// route answers either page.
const QString kundenPfad = QStringLiteral("/api/v1/kunden");

// The three pages of a list of 25 customers, answered by the page asked for.
FakeServer::Handler dreiSeiten()
{
    return [](const FakeServer::Anfrage &a) {
        // A request without "seite" gives an empty text, which toInt() turns into 0 and max()
        // lifts to 1. With "seite=2" the reply holds the customer with id 2, a total of 25 and
        // page 2 of 3.
        const int n = std::max(1, a.query.queryItemValue(QStringLiteral("seite")).toInt());
        return Antwort::json(kundenSeiteJson({kundeJson(n, "Kunde " + QByteArray::number(n))}, 25, n, 3));
    };
}

} // namespace

// All state of a test hangs on m_u, which init() builds anew. Routes, request log, filters and
// window therefore do not carry over from one data row to the next.
class KundenInhaltTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SeitenUmgebung> m_u;

    const FutureProvider<KundenSeite> &liste(bool lieferanten) const
    {
        // Has to follow the same flag as the widget. With the wrong provider zeigeSeite() would
        // wait for a list that the page does not show.
        return lieferanten ? lieferantenListeProvider : kundenListeProvider;
    }

    // The page in a window once its list has arrived.
    KundenInhalt *zeigeSeite(bool lieferanten = false)
    {
        // The page goes down with the window, as seiteWegVorDemFeuern() checks, so the returned
        // pointer is good until m_u->fenster is reset or cleanup() runs.
        auto *seite = m_u->zeige(new KundenInhalt(lieferanten, nullptr, m_u->container));
        // Asks just whether loading is over, so a list that ended in an error passes as well.
        // Tests of the error state wait on the view itself instead.
        if (!warteBis([&] { return !m_u->container.read(liste(lieferanten)).isLoading(); }))
            haengt("Kundenliste");
        // The wait above looks at the provider and not at the widgets, so there is a pause before
        // the caller reads what the page shows.
        SeitenUmgebung::ruhe();
        return seite;
    }

    // Sets the route first, because showing the page is what sends the request. Pass a QByteArray:
    // a bare string literal would rather convert to bool and pick the overload above, with no
    // route set.
    KundenInhalt *zeigeSeite(const QByteArray &antwort, bool lieferanten = false)
    {
        m_u->server.route("GET", kundenPfad, Antwort::json(antwort));
        return zeigeSeite(lieferanten);
    }

    // The object name belongs to a widget around the line edit, so the edit is fetched as its
    // child. The page has to be shown already.
    QLineEdit *suchzeile(QWidget *seite) { return finde(QStringLiteral("kunden-suche"), seite)->findChild<QLineEdit *>(); }

private Q_SLOTS:
    // Qt Test calls this before each test function and again for each of its data rows.
    void init()
    {
        m_u = std::make_unique<SeitenUmgebung>();
        // A failed check in init() makes Qt Test skip the test function, so no page is built
        // without a signed-in user.
        QVERIFY(m_u->meldeAn(kundenNutzer));
    }
    // Runs after a failed test too, so page and container are gone before the next init() builds
    // new ones.
    void cleanup() { m_u.reset(); }

    void zellen_data()
    {
        QTest::addColumn<QByteArray>("kunde");
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<bool>("gedimmt");
        // The full row: zip and city share one text, and the discount is cut to one decimal with a
        // comma, 12.34 giving "12,3 %".
        QTest::newRow("voll") << QByteArray(R"({"id":1,"number":"K-1001","company":"Stadtwerke Lindenau","zip":"04177","city":"Leipzig",)"
                                            R"("email":"einkauf@swl.example","phone":"0341 1234","discount_percent":12.34,"project_count":4,"is_active":1})")
                              << QStringList({"K-1001", "Stadtwerke Lindenau", "04177 Leipzig", "einkauf@swl.example", "0341 1234", "12,3 %", "4"})
                              << false;
        // The missing number still counts as an empty text. The place becomes a dash, and a single
        // further dash stands where the full row has email, phone and discount. The text "1"
        // counts as active, so there is no mark and no dimming.
        QTest::newRow("nichts") << QByteArray(R"({"id":2,"company":"Kulturbüro Ahrweiler","is_active":"1","discount_percent":0})")
                                << QStringList({"", "Kulturbüro Ahrweiler", "–", "–", "0"}) << false;
        // Without "is_active" a record counts as shut down, which adds the mark and dims the row.
        // The marks follow the company, and the discount sent as the text "7,5" is read as a
        // number.
        QTest::newRow("stillgelegter Lieferant")
            << QByteArray(R"({"id":3,"company":"Bühnenbau Sauer OHG","is_supplier":1,"discount_percent":"7,5","phone":"030 99"})")
            << QStringList({"", "Bühnenbau Sauer OHG", "stillgelegt", "Lieferant", "–", "030 99", "7,5 %", "0"}) << true;
        // Tags in stored values are expected as plain characters. A city without a zip stands
        // alone, with no blank before it.
        QTest::newRow("Auszeichnung als Text") << QByteArray(R"({"id":4,"company":"<b>Nord</b>","city":"<i>Kiel</i>","is_active":1})")
                                               << QStringList({"", "<b>Nord</b>", "<i>Kiel</i>", "–", "0"}) << false;
    }
    void zellen()
    {
        QFETCH(QByteArray, kunde);
        QFETCH(QStringList, texte);
        QFETCH(bool, gedimmt);
        auto *seite = zeigeSeite(kundenSeiteJson({kunde}));
        auto *zeile = qobject_cast<TabellenZeile *>(seite->tabelle()->zeilen()->zeile(0));
        // The cast gives null for any other kind of row, so the check has to come before the first
        // use.
        QVERIFY(zeile);
        QCOMPARE(gezeigteTexte(zeile), texte);
        QCOMPARE(zeile->gedimmt(), gedimmt);
        // Rows without marks run through this loop without a comparison. fromRgba() takes the
        // alpha first, so the leading FF means opaque.
        for (auto *marke : zeile->findChildren<ListenMarke *>())
            QCOMPARE(marke->fuellung(), QColor::fromRgba(0xFFEDF0F5));
    }

    void titelUndNeuerKnopf_data()
    {
        QTest::addColumn<bool>("lieferanten");
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("neu");
        // The 57 is the total named by the server. The reply itself carries a single record, so a
        // title that counted rows would read 1.
        QTest::newRow("Kunden") << false << kundenNutzer << "57 Kunden" << "Neuer Kunde";
        QTest::newRow("Lieferanten") << true << kundenNutzer << "57 Lieferanten" << "Neuer Lieferant";
        // An empty text stands for a button that must not exist.
        QTest::newRow("ohne Bearbeiten") << false << kundenNurLesen << "57 Kunden" << "";
    }
    void titelUndNeuerKnopf()
    {
        QFETCH(bool, lieferanten);
        QFETCH(QByteArray, nutzer);
        QFETCH(QString, titel);
        QFETCH(QString, neu);
        // The user is swapped before the page is built, so the page starts out with the rights of
        // this row.
        m_u->sitzung.ladeNutzerNeu(nutzer);
        auto *seite = zeigeSeite(kundenSeiteJson({kundeJson(7, "Messe Nordhafen GmbH")}, 57, 1, 3), lieferanten);
        QCOMPARE(seite->objectName(), lieferanten ? "bereich-lieferanten" : "bereich-kunden");
        QCOMPARE(seite->kopf()->titel(), titel);
        auto *knopf = finde<Knopf>(QStringLiteral("kunden-neu"), seite);
        // A missing button is compared as an empty text, which lets one line check both whether it
        // is there and what it says.
        QCOMPARE(knopf ? knopf->text() : QString(), neu);
        // Rows open the customer page with or without the edit right.
        klicke(finde(QStringLiteral("kunde-7"), seite));
        QCOMPARE(zielText(m_u->container.read(navigationProvider).aktuell), "KundeZiel(7)");
        if (knopf) {
            klicke(knopf);
            const Ziel ziel = m_u->container.read(navigationProvider).aktuell;
            // No id means a new record, and the supplier flag comes from the page the button sits
            // on. std::get throws if the click led to some other target.
            QCOMPARE(std::get<KundeFormZiel>(ziel).kundeId, std::nullopt);
            QCOMPARE(std::get<KundeFormZiel>(ziel).lieferant, lieferanten);
        }
    }

    void titelVorDerErstenSeiteUndBeimNachladen()
    {
        m_u->server.route("GET", kundenPfad, dreiSeiten());
        m_u->server.route("GET", kundenPfad, [](const FakeServer::Anfrage &a) {
            // Page 1 is asked for without "seite", so the mere presence of the key tells the
            // second request from the first.
            const bool zweite = a.query.hasQueryItem(QStringLiteral("seite"));
            return Antwort::json(kundenSeiteJson({kundeJson(1, "Nord")}, zweite ? 12 : 25, zweite ? 2 : 1, 3))
                .verzoegert(zweite ? 400 : 300);
        });
        // Not built through zeigeSeite(), which would wait for the list and so miss the title
        // without a count.
        auto *seite = m_u->zeige(new KundenInhalt(false, nullptr, m_u->container));
        QCOMPARE(seite->kopf()->titel(), "Kunden");
        QVERIFY(warteBis([&] { return seite->kopf()->titel() == u"25 Kunden"; }));
        klicke(seite->tabelle()->blaetterleiste()->weiter());
        // Shorter than the 400 by which the second reply is held back, so the next two checks meet
        // the page while it is still loading.
        SeitenUmgebung::ruhe(100);
        QVERIFY(m_u->container.read(kundenListeProvider).isLoading());
        QCOMPARE(seite->kopf()->titel(), "25 Kunden"); // the last count while the next page loads
        QVERIFY(warteBis([&] { return seite->kopf()->titel() == u"12 Kunden"; }));
    }

    void leer_data()
    {
        QTest::addColumn<bool>("lieferanten");
        QTest::addColumn<QString>("text");
        QTest::newRow("Kunden") << false << "Keine Kunden gefunden.";
        QTest::newRow("Lieferanten") << true << "Keine Lieferanten gefunden.";
    }
    void leer()
    {
        QFETCH(bool, lieferanten);
        QFETCH(QString, text);
        auto *seite = zeigeSeite(kundenSeiteJson({}), lieferanten);
        QCOMPARE(finde<QLabel>(QStringLiteral("leer-hinweis"), seite)->text(), text);
        QVERIFY(seite->tabelle()->zeigtLeer());
        // A filter in its start state adds nothing to the query: the customer list sends none at
        // all, the supplier list just its own flag.
        QCOMPARE(m_u->letzteNach(kundenPfad).abfrage(), lieferanten ? QStringLiteral("lieferant=1") : QString());
    }

    void ladefehler_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The status is 200, yet one record without an id fails the whole list, even though the
        // first record could be read.
        QTest::newRow("Eintrag ohne id") << QByteArray(R"({"kunden":[{"id":1,"company":"Nord"},{"company":"Süd"}]})") << 200
                                         << "Die Kunden konnten nicht geladen werden.";
        // The expected text comes from ApiClient itself, so this row checks that the page passes
        // the message on and does not depend on its wording.
        QTest::newRow("403") << QByteArray(R"({"error":"forbidden","messages":[]})") << 403
                             << ApiClient::fehlerAusAntwort(403, JsonWert::ausJson(R"({"error":"forbidden"})")).displayMessage();
    }
    void ladefehler()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, text);
        m_u->server.route("GET", kundenPfad, Antwort::json(antwort, status));
        auto *seite = m_u->zeige(new KundenInhalt(false, nullptr, m_u->container));
        auto *ansicht = finde<AsyncViewBasis>(QStringLiteral("kunden-liste"), seite);
        // The clock stands, so the provider's own retries wait.
        QVERIFY(warteBis([&] { return ansicht->zeigt() == AsyncViewBasis::Zeigt::fehler; }));
        QCOMPARE(m_u->anfragenAn(kundenPfad), 1);
        QVERIFY(texteIn(ansicht).contains(text));
        QVERIFY(texteIn(ansicht).contains(QStringLiteral("Erneut versuchen")));
        const int vorher = m_u->anfragenAn(kundenPfad);
        // The good reply has to be in place before the click, since the click sends the request at
        // once.
        m_u->server.route("GET", kundenPfad, Antwort::json(kundenSeiteJson({kundeJson(1, "Nord")})));
        klicke(finde(QStringLiteral("erneut-versuchen"), ansicht));
        QVERIFY(warteBis([&] { return ansicht->zeigt() == AsyncViewBasis::Zeigt::daten; }));
        QCOMPARE(m_u->anfragenAn(kundenPfad), vorher + 1);
        // A total of one takes the singular.
        QCOMPARE(seite->kopf()->titel(), "1 Kunde");
    }

    void sucheWartetAufDiePause()
    {
        auto *seite = zeigeSeite(kundenSeiteJson({kundeJson(1, "Nord")}, 25, 1, 3));
        m_u->server.route("GET", kundenPfad, Antwort::json(kundenSeiteJson({kundeJson(1, "Nord")})));
        // Clears away the request of the first load, so the counts below belong to the search
        // alone.
        m_u->server.leereLog();
        QLineEdit *zeile = suchzeile(seite);
        zeile->setFocus();
        QTest::keyClicks(zeile, QStringLiteral("abc"));
        m_u->uhr.vorspulen(200);
        QTest::keyClicks(zeile, QStringLiteral("def"));
        // 349 after the last key but 549 after the first. Had "def" not started the pause of 350
        // anew, the request would have gone out 150 after it and the count below would not be 0.
        m_u->uhr.vorspulen(349);
        SeitenUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(kundenPfad), 0);
        m_u->uhr.vorspulen(1);
        // Waits for at least one request, then rests and compares with exactly one, so that a
        // second request close behind would be noticed.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(kundenPfad) >= 1; }));
        SeitenUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(kundenPfad), 1);
        QCOMPARE(m_u->letzteNach(kundenPfad).abfrage(), QStringLiteral("q=abcdef"));
    }

    void sucheNimmtDieBoxBeimFeuernUndBlanksFallenWeg()
    {
        auto *seite = zeigeSeite(kundenSeiteJson({kundeJson(1, "Nord")}));
        QLineEdit *zeile = suchzeile(seite);
        zeile->setFocus();
        QTest::keyClicks(zeile, QStringLiteral("   "));
        // Ticked while the search waits: the search keeps the box as the filter holds it then.
        klicke(finde(QStringLiteral("kunden-stillgelegte"), seite));
        // The log is not cleared here: one request came from showing the page, the second from the
        // box.
        QVERIFY(warteBis([&] { return m_u->anfragenAn(kundenPfad) == 2; }));
        QCOMPARE(m_u->letzteNach(kundenPfad).abfrage(), QStringLiteral("inaktiv=1"));
        m_u->uhr.vorspulen(350);
        SeitenUmgebung::ruhe();
        QVERIFY((m_u->container.read(kundenFilterProvider) == KundenFilter{.stillgelegte = true}));
        // The same filter: nothing asked again.
        QCOMPARE(m_u->anfragenAn(kundenPfad), 2);
    }

    void seiteWegVorDemFeuern()
    {
        QPointer<KundenInhalt> seite = zeigeSeite(kundenSeiteJson({kundeJson(1, "Nord")}));
        QTest::keyClicks(suchzeile(seite), QStringLiteral("Nord"));
        // The pause is still running here, because the clock has not moved since the typing.
        const int vorher = m_u->anfragenAn(kundenPfad);
        m_u->fenster.reset();
        QVERIFY(seite.isNull());
        // Far beyond the pause of 350, so a timer that outlived the page would have fired. The
        // filter lives in the container and can still be read afterwards.
        m_u->uhr.vorspulen(1000);
        SeitenUmgebung::ruhe();
        QCOMPARE(m_u->anfragenAn(kundenPfad), vorher);
        QCOMPARE(m_u->container.read(kundenFilterProvider).suche, "");
    }

    void stillgelegteZeigen()
    {
        auto *seite = zeigeSeite(kundenSeiteJson({kundeJson(1, "Nord")}, 25, 2, 3));
        m_u->container.read(kundenFilterProvider.notifier()).setze({.seite = 2, .suche = QStringLiteral("a")});
        // The request for page 2 has to be in the log before leereLog(), or it could turn up later
        // and be counted as the one of the click.
        QVERIFY(warteBis([&] { return m_u->letzteNach(kundenPfad).abfrage() == u"q=a&seite=2"; }));
        m_u->server.route("GET", kundenPfad, Antwort::json(kundenSeiteJson(
            {R"({"id":1,"company":"Nord","is_active":0})", R"({"id":2,"company":"Süd","is_active":1})",
             R"({"id":3,"company":"West","is_supplier":1})"})));
        m_u->server.leereLog();
        klicke(finde(QStringLiteral("kunden-stillgelegte"), seite));
        QVERIFY(warteBis([&] { return m_u->anfragenAn(kundenPfad) == 1; }));
        QCOMPARE(m_u->letzteNach(kundenPfad).abfrage(), QStringLiteral("q=a&inaktiv=1")); // back to page 1
        QVERIFY(warteBis([&] { return seite->tabelle()->zeilen()->anzahl() == 3; }));
        for (int i = 0; i < 3; ++i) {
            auto *zeile = qobject_cast<TabellenZeile *>(seite->tabelle()->zeilen()->zeile(i));
            // Just the second record has "is_active" set to 1. The first has 0 and the third lacks
            // the key, which counts as shut down too.
            const bool aktiv = i == 1;
            QCOMPARE(zeile->gedimmt(), !aktiv);
            QCOMPARE(gezeigteTexte(zeile).contains(QStringLiteral("stillgelegt")), !aktiv);
        }
        QVERIFY(finde<Haken>(QStringLiteral("kunden-stillgelegte"), seite)->an());
    }

    void blaettern()
    {
        m_u->server.route("GET", kundenPfad, dreiSeiten());
        auto *seite = zeigeSeite();
        Blaetterleiste *blaetter = seite->tabelle()->blaetterleiste();
        // isVisibleTo() asks whether the pager would show whenever the page does, so the result
        // does not depend on the window being visible.
        QVERIFY(blaetter->isVisibleTo(seite));
        QCOMPARE(blaetter->text(), "Seite 1 von 3");
        QVERIFY(!blaetter->zurueck()->isVisibleTo(seite));
        QVERIFY(blaetter->weiter()->isVisibleTo(seite));
        klicke(blaetter->weiter());
        QVERIFY(warteBis([&] { return blaetter->text() == u"Seite 2 von 3"; }));
        QCOMPARE(m_u->letzteNach(kundenPfad).abfrage(), QStringLiteral("seite=2"));
        QVERIFY(blaetter->zurueck()->isVisibleTo(seite));
        QVERIFY(blaetter->weiter()->isVisibleTo(seite));
        klicke(blaetter->zurueck());
        QVERIFY(warteBis([&] { return blaetter->text() == u"Seite 1 von 3"; }));
        // Back on page 1 the query is empty again, as page 1 is not written into it.
        QCOMPARE(m_u->letzteNach(kundenPfad).abfrage(), QString());
        // Jumps there through the filter, without the pager, which has to follow the reply all the
        // same.
        m_u->container.read(kundenFilterProvider.notifier()).setze({.seite = 3});
        QVERIFY(warteBis([&] { return blaetter->text() == u"Seite 3 von 3"; }));
        // On the last page only "zurück".
        QVERIFY(blaetter->zurueck()->isVisibleTo(seite));
        QVERIFY(!blaetter->weiter()->isVisibleTo(seite));
        // One page: no pager.
        m_u->server.route("GET", kundenPfad, Antwort::json(kundenSeiteJson({kundeJson(1, "Nord")})));
        // The empty filter differs from the one for page 3, so the list asks again and gets the
        // reply with a single page.
        m_u->container.read(kundenFilterProvider.notifier()).setze({});
        QVERIFY(warteBis([&] { return !blaetter->isVisibleTo(seite); }));
    }

    void zeilenBleibenBeimNachladen()
    {
        auto *seite = zeigeSeite(kundenSeiteJson({kundeJson(1, "Nord"), kundeJson(2, "Süd")}));
        // QPointers turn null when their widget is deleted, so a row that was built anew cannot
        // pass for the old one.
        QPointer<QWidget> nord = finde(QStringLiteral("kunde-1"), seite);
        QPointer<QWidget> sued = finde(QStringLiteral("kunde-2"), seite);
        m_u->server.route("GET", kundenPfad, Antwort::json(kundenSeiteJson({kundeJson(1, "Nord"), kundeJson(2, "Süd-West")})));
        kundenListenNeuHolen(m_u->container);
        // The new name has to appear in the old widget. The lookups by name below then show that
        // no second row has taken its place.
        QVERIFY(warteBis([&] { return gezeigteTexte(sued).contains(QStringLiteral("Süd-West")); }));
        QCOMPARE(finde(QStringLiteral("kunde-1"), seite), nord.data());
        QCOMPARE(finde(QStringLiteral("kunde-2"), seite), sued.data());
    }
};
QUORVEL_TEST(KundenInhaltTest)

#include "test_kunden_inhalt.moc"

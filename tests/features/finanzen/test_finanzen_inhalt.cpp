/*
 * Drives the finance area through its widgets against a fake server and checks texts, requests and
 * navigation. A FinanzUmgebung answers the invoice list and the dunning run and signs a user in; a
 * test then opens the area, waits for the answer and looks widgets up by keys that end in a tab
 * key or an invoice id. Filter and statement live in providers of the container, so a test can set
 * them there without clicking, and they outlive a deleted page. A route that has to shape the
 * first load is replaced before the area is shown, because showing it starts the request.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/farben.h"
#include "core/ui/knopf.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/tabellenzeile.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "features/finanzen/presentation/finanzen_teile.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "finanzentest.h"

#include <QCalendarWidget>
#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Gives "(fehlt)" for a widget that is not there, so the comparison fails with a readable value
// instead of the test crashing on a null pointer.
QString postenText(QWidget *wurzel, const QString &schluessel)
{
    QWidget *w = finde(schluessel, wurzel);
    return w ? angezeigterText(w) : QStringLiteral("(fehlt)");
}

// Waits for the row of invoice 1, so the answer in use must contain that id. Call it before
// checking that something is absent, as before the rows have loaded such a check would hold for
// the wrong reason.
bool zeilenDa(FinanzUmgebung &u)
{
    return warteBis([&] { return finde(QStringLiteral("posten-zeile-1"), u.fenster.get()) != nullptr; });
}

} // namespace

// Covers the frame around the tabs: the counts on them and the tab a visit starts with.
class FinanzenInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The counts of the tabs: overdue invoices in red, proposals of a reading, due dunning rows.
    void plaketten()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        // The proposals carry nothing but an amount, which is enough to be read and counted: three
        // entries give the count 3 below.
        u.server.route("POST", "/api/v1/finanzen/auszug",
                       Antwort::json(ausHochkomma("{'format':'camt','vorschlaege':[{'betrag':1},{'betrag':2},{'betrag':3}]}")));
        auto *seite = u.zeigeBereich();
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-posten"), seite) != nullptr; }));
        QWidget *posten = finde(QStringLiteral("reiter-zahl-posten"), seite);
        // The 2 is anzahl_ueberfaellig from the totals of the answer. Counting rows would give 1,
        // since RE-4 alone has the state ueberfaellig.
        QCOMPARE(posten->accessibleName(), "2");
        // The pixel is taken in the middle of the width but close to the top edge, to hit the
        // background and not the digit.
        QCOMPARE(posten->grab().toImage().pixelColor(posten->width() / 2, 1).rgba(), farbe::fehlerContainer);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-mahnungen"), seite) != nullptr; }));
        // mahnlaufJson holds a single invoice, and its schritt is set, so it counts as due.
        QCOMPARE(finde(QStringLiteral("reiter-zahl-mahnungen"), seite)->accessibleName(), "1");
        // Before a statement has been read the tab has no count widget at all, not one that shows
        // 0.
        QVERIFY(!finde(QStringLiteral("reiter-zahl-zahlungen"), seite));

        // Starts the reading on the notifier, past the file dialog. The content of the file does
        // not matter here, as the route answers with the three proposals whatever is uploaded.
        u.container.read(auszugProvider.notifier()).lesen(u.datei(QStringLiteral("a.xml"), "<Document/>"));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("reiter-zahl-zahlungen"), seite) != nullptr; }));
        QCOMPARE(finde(QStringLiteral("reiter-zahl-zahlungen"), seite)->accessibleName(), "3");
    }

    // Each visit starts on "Offene Posten"; the filter is kept.
    void rueckkehrBeginntBeiPosten()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        auto *seite = u.zeigeReiter(QStringLiteral("mahnungen"));
        // The index counts from 0 in the order posten, zahlungen, mahnungen.
        QCOMPARE(seite->index(), 2);
        QVERIFY(finde(QStringLiteral("finanzen-mahnungen"), seite));
        // The filter belongs to the container and not to the page, so deleting the page below must
        // leave it as it is.
        u.container.read(postenFilterProvider.notifier()).setze({true, QString()});
        delete seite;
        auto *wieder = u.zeigeBereich();
        QCOMPARE(wieder->index(), 0);
        QVERIFY(finde(QStringLiteral("finanzen-posten"), wieder));
        QVERIFY(zeilenDa(u));
        // The new page asks with the kept filter. Its period is empty and therefore adds no zeit
        // parameter to the query.
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/finanzen/posten")).abfrage(), "zeigen=alle");
    }
};

// Covers the tab with the open invoices: what a row shows, marking as paid, the payment date, the
// filters, the rights, and empty or unreadable answers.
class OffenePostenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilen()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        auto *seite = u.zeigeBereich();
        QVERIFY(zeilenDa(u));
        // RE-2 has an empty kunde, and a dash stands in for it.
        QVERIFY(gezeigteTexte(finde(QStringLiteral("posten-zeile-2"), seite)).contains(u"–"));
        // Put together from gezahlt 1000, zahlungen_anzahl 3 and zahlung_zuletzt 2024-03-05.
        QCOMPARE(postenText(seite, QStringLiteral("posten-eingang-2")), "1.000,00 € eingegangen in 3 Zahlungen, zuletzt 05.03.2024");
        // 499.996 is rounded to cents and shows as 500,00. With one payment and no date in the
        // answer, the text names neither a count nor a last day.
        QCOMPARE(postenText(seite, QStringLiteral("posten-eingang-3")), "500,00 € eingegangen");
        QCOMPARE(postenText(seite, QStringLiteral("posten-plakette-2")), "teilweise bezahlt");
        QCOMPARE(postenText(seite, QStringLiteral("posten-plakette-3")), "bezahlt");
        QCOMPARE(postenText(seite, QStringLiteral("posten-plakette-4")), "12 Tage überfällig");
        QCOMPARE(postenText(seite, QStringLiteral("posten-plakette-1")), "offen");
        QCOMPARE(finde<QLabel>(QStringLiteral("posten-plakette-4"), seite)->palette().color(QPalette::WindowText).rgba(),
                 farbe::fehler);
        // Settled at 0.004: dimmed and without "bezahlt"; 0.005 still open.
        QVERIFY(finde<TabellenZeile>(QStringLiteral("posten-zeile-3"), seite)->gedimmt());
        // The limit lies at half a cent: 0.004 rounds to 0.00 and leaves nothing to pay, while
        // 0.005 still counts as a cent and keeps the button.
        QVERIFY(!finde(QStringLiteral("posten-bezahlt-3"), seite));
        QVERIFY(!finde<TabellenZeile>(QStringLiteral("posten-zeile-4"), seite)->gedimmt());
        QVERIFY(finde(QStringLiteral("posten-bezahlt-4"), seite));
        QCOMPARE(finde(QStringLiteral("posten-zahlungen-2"), seite)->toolTip(), "3 Zahlungen ansehen");
        QCOMPARE(finde(QStringLiteral("posten-zahlungen-3"), seite)->toolTip(), "Eine Zahlung ansehen");
        // RE-1 has no payments in the answer, so there is nothing to view and the button is not
        // built.
        QVERIFY(!finde(QStringLiteral("posten-zahlungen-1"), seite));
        const QStringList summe = gezeigteTexte(finde(QStringLiteral("posten-summen"), seite));
        // The overdue sum must come from summen: the one overdue row has 0.005 open, which could
        // not add up to 250. The open sum would not tell the two apart, as the rows add up to
        // 202.509 and round to 202,51 as well.
        QVERIFY2(summe.contains(u"250,00 € überfällig") && summe.contains(u"202,51 €"), qPrintable(summe.join(u'|')));
        // Lets the window come to rest before its picture is stored.
        SeitenUmgebung::ruhe(200);
        speichereBild(u.fenster.get(), QStringLiteral("finanzen-posten"));

        klicke(finde(QStringLiteral("posten-zeile-1"), seite));
        // A click on the row leads to the document with the id of the invoice. It is read from the
        // navigation state, so no document page has to be opened for it.
        QCOMPARE(zielText(u.container.read(navigationProvider).aktuell), zielText(BelegZiel{1}));
    }

    // Each row gives the server's answer, the message expected for it, and whether the list is
    // fetched again afterwards.
    void bezahlt_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("meldung");
        QTest::addColumn<bool>("neuGeladen");
        // The amount in the message is the gebucht of the answer, 12.5 shown as 12,50 €.
        QTest::newRow("gebucht") << QByteArray("{\"gebucht\":12.5}") << 200 << "RE-1 als bezahlt abgehakt: 12,50 €." << true;
        // Mended: nothing booked is not reported as success.
        QTest::newRow("nichts gebucht") << QByteArray("{}") << 200 << "Für RE-1 wurde nichts gebucht." << true;
        // A rejection shows the server's own text and leaves the list alone, since nothing has
        // changed there.
        QTest::newRow("abgelehnt") << QByteArray("{\"error\":\"validation\",\"messages\":[\"Schon bezahlt.\"]}") << 422
                                   << "Schon bezahlt." << false;
    }
    void bezahlt()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(int, status);
        QFETCH(QString, meldung);
        QFETCH(bool, neuGeladen);
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("POST", "/api/v1/finanzen/posten/1/bezahlt", Antwort::json(antwort, status));
        auto *seite = u.zeigeBereich();
        QVERIFY(zeilenDa(u));
        // Counted after the rows have arrived, so that the first load is not taken for the reload
        // expected later.
        const int vorher = u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten"));
        auto *knopf = finde(QStringLiteral("posten-bezahlt-1"), seite);
        klicke(knopf);
        // A second press while the write runs sends nothing.
        klicke(knopf);
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        const QList<FakeServer::Anfrage> schreiben = u.anfragenNach(QStringLiteral("/api/v1/finanzen/posten/1/bezahlt"));
        QCOMPARE(schreiben.size(), 1);
        // The date button was not touched, so the body carries the day of the test clock, 2 March
        // 2026.
        QCOMPARE(schreiben.first().body, "{\"datum\":\"2026-03-02\"}");
        QVERIFY(schreiben.first().hatHeader("Idempotency-Key"));
        // The reload may start after the message appears, so it is waited for. After a rejection
        // the count must still be the one from before the press.
        if (neuGeladen)
            QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten")) > vorher; }));
        else
            QCOMPARE(u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten")), vorher);
    }

    // A tick that brings the same answers makes no widget, on each tab of the area.
    void tickBautNichts_data()
    {
        QTest::addColumn<QString>("reiter");
        QTest::newRow("Offene Posten") << QStringLiteral("posten");
        QTest::newRow("Zahlungen zuordnen") << QStringLiteral("zahlungen");
        QTest::newRow("Mahnungen") << QStringLiteral("mahnungen");
    }
    void tickBautNichts()
    {
        QFETCH(QString, reiter);
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.zeigeReiter(reiter);
        // Covers both lists, whichever tab is open, and serves twice: for the first load and as
        // the end of the tick.
        const auto geladen = [&] {
            return !u.container.read(postenListeProvider).isLoading() && !u.container.read(mahnlaufProvider).isLoading();
        };
        QVERIFY(warteBis(geladen));
        // Widgets built late by the first load must be finished before the counting starts, or
        // they would be taken for work of the tick.
        FinanzUmgebung::ruhe();
        NeueWidgets neu;
        QVERIFY(tickAbwarten(u.uhr, u.server, 25'000,
                             {QStringLiteral("/api/v1/finanzen/posten"), QStringLiteral("/api/v1/finanzen/mahnlauf")}, geladen));
        // On failure the names of the new widgets are printed, which points to the part that was
        // rebuilt.
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
    }

    // A day picked in the small date button is sent instead of today.
    void gewaehltesDatum()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("POST", "/api/v1/finanzen/posten/1/bezahlt", Antwort::json("{\"gebucht\":12.5}"));
        auto *seite = u.zeigeBereich();
        QVERIFY(zeilenDa(u));
        auto *datum = finde<finanzen::KleinesDatum>(QStringLiteral("posten-datum-1"), seite);
        QCOMPARE(datum->knopf()->text(), "02.03.2026");
        klicke(datum->knopf());
        QDialog *kalender = findeDialog(QStringLiteral("kalender-dialog"));
        QVERIFY(kalender);
        auto *blatt = kalender->findChild<QCalendarWidget *>(QStringLiteral("kalender"));
        // Counted from the year of the test clock: 2026 - 5 gives 1 January 2021, 2026 + 1 gives 1
        // January 2027.
        QCOMPARE(blatt->minimumDate(), QDate(2021, 1, 1));
        QCOMPARE(blatt->maximumDate(), QDate(2027, 1, 1));
        QCOMPARE(blatt->selectedDate(), QDate(2026, 3, 2));
        blatt->setSelectedDate(QDate(2026, 2, 27));
        klicke(finde(QStringLiteral("kalender-ok"), kalender));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("kalender-dialog")); }));
        // The button shows the German form, while the request below carries the same day as
        // 2026-02-27.
        QCOMPARE(datum->knopf()->text(), "27.02.2026");
        klicke(finde(QStringLiteral("posten-bezahlt-1"), seite));
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/finanzen/posten/1/bezahlt")) == 1; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/finanzen/posten/1/bezahlt")).body, "{\"datum\":\"2026-02-27\"}");
    }

    // The text depends on both filters. An empty zeit means no limit in time, and just the row
    // without a filter may say that all invoices are settled; with a period the text speaks for
    // that period alone.
    void leer_data()
    {
        QTest::addColumn<bool>("alle");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("text");
        QTest::newRow("letztes Jahr offen") << false << "vorjahr" << "In diesem Zeitraum gibt es nichts Offenes.";
        QTest::newRow("letztes Jahr alle") << true << "vorjahr" << "In diesem Zeitraum gibt es keine Rechnungen.";
        QTest::newRow("alle") << true << "" << "Noch keine Rechnungen.";
        QTest::newRow("nichts") << false << "" << "Nichts offen. Alle Rechnungen sind ausgeglichen.";
    }
    void leer()
    {
        QFETCH(bool, alle);
        QFETCH(QString, zeit);
        QFETCH(QString, text);
        FinanzUmgebung u;
        QVERIFY(u.ok);
        // Route and filter are both set before the page exists, so its first request already
        // carries the filter and meets the empty list.
        u.server.route("GET", "/api/v1/finanzen/posten", Antwort::json("{\"posten\":[]}"));
        u.container.read(postenFilterProvider.notifier()).setze({alle, zeit});
        auto *seite = u.zeigeBereich();
        // The label can exist while hidden, so being found is not enough. The lookup comes first
        // in the condition, so that isVisible is not called on null.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("posten-leer"), seite) && finde(QStringLiteral("posten-leer"), seite)->isVisible(); }));
        QCOMPARE(angezeigterText(finde(QStringLiteral("posten-leer"), seite)), text);
    }

    // Choosing sends the filter at once; "zurücksetzen" shows only while a filter is set; a period
    // the server no longer lists shows as the stored value while the list stays filtered by it.
    void filter()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        auto *seite = u.zeigeBereich();
        QVERIFY(zeilenDa(u));
        auto *zeigen = finde<AuswahlFeld>(QStringLiteral("posten-zeigen"), seite);
        auto *zeit = finde<AuswahlFeld>(QStringLiteral("posten-zeit"), seite);
        // The button stays in the page and is merely shown or hidden, so one pointer serves the
        // whole test.
        auto *zurueck = seite->findChild<QWidget *>(QStringLiteral("posten-zuruecksetzen"));
        QCOMPARE(zeigen->width(), 260);
        QVERIFY(!zurueck->isVisible());
        // The answer lists no periods, so the built-in ones apply: no limit plus five periods.
        QCOMPARE(eintraege(zeit->box()).size(), 6);
        waehle(zeigen->box(), QStringLiteral("offene und ausgeglichene"));
        // Each choice is waited for before the next, so the second query proves that both filters
        // are sent together.
        QVERIFY(warteBis([&] { return u.letzteNach(QStringLiteral("/api/v1/finanzen/posten")).abfrage() == u"zeigen=alle"; }));
        waehle(zeit->box(), QStringLiteral("letztes Jahr"));
        QVERIFY(warteBis([&] {
            return u.letzteNach(QStringLiteral("/api/v1/finanzen/posten")).abfrage() == u"zeigen=alle&zeit=vorjahr";
        }));
        QVERIFY(zurueck->isVisible());
        klicke(zurueck);
        // Resetting leads back to the default filter: open invoices, no period.
        QVERIFY(warteBis([&] { return u.container.read(postenFilterProvider) == PostenFilter{}; }));
        QVERIFY(warteBis([&] { return !zurueck->isVisible(); }));

        // From here the server knows only the empty period and monat. The route is swapped before
        // the filter is set, as setting it triggers the request.
        u.server.route("GET", "/api/v1/finanzen/posten",
                       Antwort::json(ausHochkomma("{'posten':[],'zeitraeume':{'':'alle','monat':'Monat'}}")));
        u.container.read(postenFilterProvider.notifier()).setze({false, QStringLiteral("quartal")});
        QVERIFY(warteBis([&] { return zeit->box()->currentText() == u"(gespeicherter Wert: quartal)"; }));
        QCOMPARE(u.letzteNach(QStringLiteral("/api/v1/finanzen/posten")).abfrage(), "zeit=quartal");
        QCOMPARE(u.container.read(postenFilterProvider).zeit, "quartal");
    }

    // finanzLeser holds finance.view alone. The pay button and its date are then not built, while
    // viewing the payments stays possible.
    void ohneRechtKeinBezahlt()
    {
        FinanzUmgebung u(finanzLeser);
        QVERIFY(u.ok);
        auto *seite = u.zeigeBereich();
        QVERIFY(zeilenDa(u));
        QVERIFY(!finde(QStringLiteral("posten-bezahlt-1"), seite));
        QVERIFY(!finde(QStringLiteral("posten-datum-1"), seite));
        QVERIFY(finde(QStringLiteral("posten-zahlungen-2"), seite));
    }

    // The request itself succeeds, but an invoice without an id makes the whole answer unreadable.
    // The page must then offer a retry and not an empty list.
    void ladeFehler()
    {
        FinanzUmgebung u;
        QVERIFY(u.ok);
        u.server.route("GET", "/api/v1/finanzen/posten", Antwort::json("{\"posten\":[{\"nummer\":\"RE-1\"}]}"));
        auto *seite = u.zeigeBereich();
        QVERIFY(warteBis([&] { return texteIn(seite).contains(u"Die offenen Posten konnten nicht geladen werden."); }));
        QVERIFY(texteIn(seite).contains(u"Erneut versuchen"));
    }
};

// The classes carry Q_OBJECT inside a .cpp file, so the moc output has to be included below, after
// their definitions.
QUORVEL_TEST(FinanzenInhaltTest)
QUORVEL_TEST(OffenePostenTest)

#include "test_finanzen_inhalt.moc"

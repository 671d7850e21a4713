/*
 * Checks the project's venues tab: what it shows for a server answer and which calls its controls
 * send. tab() sets the routes, shows the tab and waits until it has loaded or failed; the tests
 * then act on widgets found by key and compare the request bodies the fake server recorded. A
 * reload is recognised by counting GET requests on the venues path: opening the tab makes one, a
 * successful change a second. Routes for a change have to be set before the click that sends it.
 */
#include "projektvenuestest.h"

#include "core/ui/auswahlfeld.h"
#include "core/ui/feld.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/venues/presentation/projekt_venues_inhalt.h"
#include "features/venues/presentation/venue_bausteine.h"
#include "features/venues/presentation/venue_providers.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QByteArray keineVenues = R"({"projekt_id":7,"venues":[],"eintraege":[]})";
// Serves both as the loaded state and as the answer to a take-in. The assignment's id is 501, the
// venue's is 11; the tests rely on the two being different.
const QByteArray einOrt = R"({"projekt_id":7,"venues":[{"id":501,"venue_id":11,"hauptort":true,"kopie":{"name":"Stadthalle"}}]})";

// The same path serves loading and taking in, so the method is filtered here. The bodies stay raw
// text in the order they arrived, which makes comparisons depend on the order of the JSON keys as
// well.
QStringList posts(const SeitenUmgebung &u, const QString &pfad)
{
    QStringList liste;
    for (const FakeServer::Anfrage &a : u.anfragenNach(pfad)) {
        if (a.methode == "POST")
            liste.append(QString::fromUtf8(a.body));
    }
    return liste;
}

// The comparison gives 0 or 1, so the sum is the number of GET requests.
int gets(const SeitenUmgebung &u, const QString &pfad)
{
    int n = 0;
    for (const FakeServer::Anfrage &a : u.anfragenNach(pfad))
        n += a.methode == "GET";
    return n;
}

} // namespace

// The environment is replaced before each test and each data row, so request counts start afresh.
class ProjektVenuesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    // `ort` is the location held in the project, not a venue. Without a value the project has
    // none.
    ProjektVenuesInhalt *tab(const QByteArray &antwort, std::optional<QString> ort = std::nullopt)
    {
        u->server.route("GET", venuesPfad, Antwort::json(antwort));
        // Needed because the subscription below loads the project itself.
        u->server.route("GET", "/api/v1/projekte/7", Antwort::json(R"({"projekt":{"id":7,"name":"Stadtfest"}})"));
        // The project page watches the project while the tab is open.
        u->abos.push_back(std::make_unique<Abo>(u->container.listen(projektDetailProvider(7), [](const auto &) {})));
        auto *t = u->zeige(new ProjektVenuesInhalt(7, std::move(ort), nullptr, u->container), {1100, 900});
        // The retry text ends the wait too, so a test of a failed load does not sit through the
        // timeout.
        warteBis([&] { return finde(QStringLiteral("pv-karte"), t) || texteIn(t).contains("Erneut versuchen"); });
        return t;
    }
    // The message bar belongs to the window, not to the tab, so it can still be read after the tab
    // has been deleted.
    QString meldung() { return Meldungsleiste::von(u->fenster.get())->text(); }
    // Takes venue `id` in through the choice dialog, whose options list it.
    void nimmAuf(ProjektVenuesInhalt *t, int id)
    {
        // A failed check in this helper leaves only the helper, not the calling test, so callers
        // go on to verify the effect of the take-in themselves.
        u->server.route("GET", "/api/v1/venues/optionen",
                        Antwort::json(QStringLiteral(R"({"venues":[{"id":%1,"name":"Neue Halle"}]})").arg(id).toUtf8()));
        klicke(finde(QStringLiteral("pv-aufnehmen"), t));
        QDialog *wahl = findeDialog(QStringLiteral("venue-wahl"));
        QVERIFY(wahl);
        // The options come from the server after the dialog has opened, so the entry has to be
        // waited for.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-wahl-%1").arg(id), wahl) != nullptr; }));
        klicke(finde(QStringLiteral("venue-wahl-%1").arg(id), wahl));
    }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>(projektVenueNutzer);
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    // No venue and a hand-typed location: the hints and the replace choice; ticked, the take-in
    // sends "ersetzen" and loads the venues and the project again.
    void ersteVenueErsetzend()
    {
        auto *t = tab(keineVenues, QStringLiteral("Stadtpark Kassel"));
        QCOMPARE(finde<QLabel>(QStringLiteral("pv-leer"), t)->text(), "Diesem Projekt ist noch keine Venue zugeordnet.");
        auto *ersetzen = finde<Haken>(QStringLiteral("pv-ersetzen"), t);
        QVERIFY(ersetzen);
        // The old location is quoted in the label, so the user sees what would be lost.
        QCOMPARE(ersetzen->text(), "Veranstaltungsort im Projekt ersetzen (bisher: «Stadtpark Kassel»)");
        QVERIFY(!finde(QStringLiteral("pv-wo"), t));
        speichereBild(t, QStringLiteral("projekt-venues-leer"));
        klicke(ersetzen);
        u->server.route("POST", venuesPfad, Antwort::json(einOrt));
        // The number of project loads so far is not fixed, so the test only demands that it grows.
        // The venues are loaded exactly once before the take-in.
        const int vorher = gets(*u, QStringLiteral("/api/v1/projekte/7"));
        nimmAuf(t, 9);
        QVERIFY(warteBis([&] { return meldung() == u"Venue aufgenommen."; }));
        // A single request: with the box ticked beforehand the flag goes along at once, as the
        // text "1", and no question is needed.
        QCOMPARE(posts(*u, venuesPfad), QStringList{R"({"venue_id":9,"ersetzen":"1"})"});
        QVERIFY(warteBis([&] { return gets(*u, venuesPfad) == 2 && gets(*u, QStringLiteral("/api/v1/projekte/7")) > vorher; }));
    }

    // A blank location counts as none: no hint, no replace choice.
    void leererOrt()
    {
        // Spaces alone are treated like no location, while the means to take in or create a venue
        // remain.
        auto *t = tab(keineVenues, QStringLiteral("   "));
        QVERIFY(finde(QStringLiteral("pv-leer"), t));
        QVERIFY(!finde(QStringLiteral("pv-ort"), t));
        QVERIFY(!finde(QStringLiteral("pv-ersetzen"), t));
        QVERIFY(finde(QStringLiteral("pv-aufnehmen"), t));
        QVERIFY(finde(QStringLiteral("pv-neu"), t));
    }

    // The server refuses to overwrite the typed location: asked, "Ersetzen" sends again with
    // "ersetzen".
    void ersetzenNachFrage()
    {
        // The leading space comes back in the question's text below: the location is quoted as
        // stored, not trimmed.
        auto *t = tab(keineVenues, QStringLiteral(" Stadtpark Kassel"));
        // One route plays both rounds: without the flag it answers 409 with the code "ersetzen",
        // with the flag it accepts. The code is what leads to the question.
        u->server.route("POST", venuesPfad, [](const FakeServer::Anfrage &a) {
            if (!a.body.contains("ersetzen"))
                return Antwort::json(R"({"error":"konflikt","code":"ersetzen"})", 409);
            return Antwort::json(einOrt);
        });
        nimmAuf(t, 9);
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QVERIFY(texteIn(frage).contains("Veranstaltungsort ersetzen?"));
        QVERIFY(texteIn(frage).contains("Im Projekt steht als Veranstaltungsort « Stadtpark Kassel» (von Hand eingetragen). Mit der "
                                        "Venue als Hauptort wird er durch deren Name und Anschrift ersetzt."));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return meldung() == u"Venue aufgenommen."; }));
        // Both attempts in order, the same venue each time; only the confirmed one carries the
        // flag.
        QCOMPARE(posts(*u, venuesPfad), (QStringList{R"({"venue_id":9})", R"({"venue_id":9,"ersetzen":"1"})"}));
        // The message can appear while the tab is still busy, so the test waits for the end of the
        // work before it is torn down.
        QVERIFY(warteBis([&] { return !t->beschaeftigt(); }));
    }

    // With venues the replace flag is never sent; a failure shows the server's sentences and
    // loads nothing again.
    void fehlschlagLaedtNichts()
    {
        // The project already has a venue, so the typed location no longer matters and the replace
        // box is missing.
        auto *t = tab(einOrt, QStringLiteral("Stadtpark Kassel"));
        QVERIFY(!finde(QStringLiteral("pv-ersetzen"), t));
        u->server.route("POST", venuesPfad, Antwort::fehler(422, QStringLiteral("validation"), {"Venue ist stillgelegt."}));
        nimmAuf(t, 9);
        QVERIFY(warteBis([&] { return meldung() == u"Venue ist stillgelegt."; }));
        QVERIFY(warteBis([&] { return !t->beschaeftigt(); }));
        // A reload could still come after the error is shown; the pause gives it time to be
        // counted, so that 1 really means only the first load.
        SeitenUmgebung::ruhe();
        QCOMPARE(posts(*u, venuesPfad), QStringList{R"({"venue_id":9})"});
        QCOMPARE(gets(*u, venuesPfad), 1);
    }

    // Quick-create returning a venue the project has: nothing is sent.
    void schonImProjekt()
    {
        // Quick-create has to work without the country list, which this server does not know.
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        // The similar venue has the id 11, the one `einOrt` already holds.
        u->server.route("POST", "/api/v1/venues/aehnliche",
                        Antwort::json(R"({"aehnlich":[{"id":11,"name":"Stadthalle","status":"aktiv"}]})"));
        auto *t = tab(einOrt);
        klicke(finde(QStringLiteral("pv-neu"), t));
        QDialog *schnell = findeDialog(QStringLiteral("venue-schnell"));
        QVERIFY(schnell);
        QLineEdit *name = finde<Feld>(QStringLiteral("venue-name"), schnell)->einzeilig();
        name->setFocus();
        tippe(name, QStringLiteral("Stadthalle"));
        // Creating first asks for similar venues; as one is found, the duplicates dialog opens
        // instead of a new venue being made.
        klicke(finde(QStringLiteral("venue-schnell-anlegen"), schnell));
        QDialog *frage = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("venue-aehnlich-11"), frage));
        QVERIFY(warteBis([&] { return meldung() == u"Diese Venue ist schon im Projekt."; }));
        // The match is made by the venue's id 11, not by the assignment's 501, and is found before
        // anything is posted to the project.
        QVERIFY(posts(*u, venuesPfad).isEmpty());
    }

    // The choices: the main place named first and never further down; each sends its call.
    void wahl_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("eintrag");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QByteArray>("koerper");
        // "pv" is the assignment's id, here 503, not the venue's id 13.
        QTest::newRow("Zoll") << "pv-wahl-zoll" << "Reithalle" << "/waehle" << QByteArray(R"({"art":"zoll","pv":503})");
        // 0 stands for the main place, whichever it is at the time, so the choice follows it when
        // it changes. Sending 501 would tie it to that assignment.
        QTest::newRow("Mails") << "pv-wahl-mail" << "Hauptort (Stadthalle)" << "/waehle" << QByteArray(R"({"art":"mail","pv":0})");
        // "sid" is the entry's own id, 71, and "typ" tells which kind of entry it belongs to. Here
        // too, 0 means following the main place.
        QTest::newRow("Phase") << "pv-eintrag-wahl-phase-71" << "Hauptort folgen" << "/eintrag"
                               << QByteArray(R"({"typ":"phase","sid":71,"pv":0})");
    }
    void wahl()
    {
        QFETCH(QString, box);
        QFETCH(QString, eintrag);
        QFETCH(QString, pfad);
        QFETCH(QByteArray, koerper);
        auto *t = tab(zweiOrteJson);
        auto *zoll = finde<KleinAuswahl>(QStringLiteral("pv-wahl-zoll"), t);
        QVERIFY(zoll);
        // Three places give three entries: the main place stands on top and is not repeated under
        // its plain name.
        QCOMPARE(eintraege(zoll), (QStringList{"Hauptort (Stadthalle)", "Festzelt", "Reithalle"}));
        QCOMPARE(eintraege(finde<KleinAuswahl>(QStringLiteral("pv-eintrag-wahl-phase-71"), t)),
                 (QStringList{"Hauptort folgen", "Festzelt", "Reithalle"}));
        // The loaded "mail_id" is 502, so the tent is selected; this also makes the main place a
        // real change in the mail row.
        QCOMPARE(finde<KleinAuswahl>(QStringLiteral("pv-wahl-mail"), t)->currentText(), "Festzelt");
        // Bound to the main assignment itself: no selection.
        QCOMPARE(finde<KleinAuswahl>(QStringLiteral("pv-eintrag-wahl-meilenstein-73"), t)->currentIndex(), -1);
        QCOMPARE(finde<QLabel>(QStringLiteral("pv-standard"), t)->text(),
                 "Standard ist überall der Hauptort («Stadthalle») – und folgt ihm, wenn er wechselt.");
        u->server.route("POST", venuesPfad + pfad, Antwort::json(zweiOrteJson));
        waehle(finde<KleinAuswahl>(box, t), eintrag);
        // The second load follows the change, so once it is seen the change has reached the server
        // and its body can be read.
        QVERIFY(warteBis([&] { return gets(*u, venuesPfad) == 2; }));
        QCOMPARE(u->letzteNach(venuesPfad + pfad).body, koerper);
    }

    // While the server holds a change every control is locked, and a second change sends nothing.
    void eineAenderungZurZeit()
    {
        auto *t = tab(zweiOrteJson);
        // The answer never comes, so the tab stays in its busy state for the rest of the test.
        u->server.route("POST", venuesPfad + QStringLiteral("/waehle"), Antwort::haengen());
        waehle(finde<KleinAuswahl>(QStringLiteral("pv-wahl-zoll"), t), QStringLiteral("Festzelt"));
        // Only when the request has arrived is the change under way; the lock is checked after
        // that.
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad + QStringLiteral("/waehle")) == 1; }));
        QVERIFY(t->beschaeftigt());
        // The extra argument names the control in the failure message, as the loop alone would not
        // tell which one was left open.
        for (const char *sperre : {"pv-wahl-mail", "pv-eintrag-wahl-phase-71", "pv-dispo-502"})
            QVERIFY2(!finde(QString::fromLatin1(sperre), t)->isEnabled(), sperre);
        for (const char *knopf : {"pv-aufnehmen", "pv-neu", "pv-haupt-502", "pv-weg-503", "pv-aktualisieren-503"})
            QVERIFY2(!finde(QString::fromLatin1(knopf), t)->isEnabled(), knopf);
        // The click goes to a locked control. The request count after the pause shows that it was
        // neither sent nor queued.
        klicke(finde(QStringLiteral("pv-dispo-502"), t));
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(venuesPfad + QStringLiteral("/502/dispo")), 0);
    }

    // The tab left while the server holds a change: nothing is loaded again, nothing shown.
    void verlassenWaehrendAenderung()
    {
        auto *t = tab(zweiOrteJson);
        // The project page's tab bar watches the venues too: a reload would reach the server.
        u->abos.push_back(std::make_unique<Abo>(u->container.listen(projektVenuenProvider(7), [](const auto &) {})));
        // The delay leaves time to delete the tab after the request has arrived but before its
        // answer does.
        u->server.route("POST", venuesPfad + QStringLiteral("/waehle"), Antwort::json(zweiOrteJson).verzoegert(300));
        waehle(finde<KleinAuswahl>(QStringLiteral("pv-wahl-zoll"), t), QStringLiteral("Festzelt"));
        QVERIFY(warteBis([&] { return u->anfragenAn(venuesPfad + QStringLiteral("/waehle")) == 1; }));
        delete t;
        // 400 ms is longer than the 300 ms delay, so the answer has come in by the time the counts
        // are checked.
        SeitenUmgebung::ruhe(400);
        // The extra subscription keeps the venues watched without the tab, so a reload would show
        // up here as a second GET.
        QCOMPARE(gets(*u, venuesPfad), 1);
        QVERIFY(meldung().isEmpty());
    }

    // Changing needs "projects.edit"; creating a new venue needs "venues.edit" as well. The middle
    // row separates the two: it may take in an existing venue but is offered no new one.
    void rechte_data()
    {
        QTest::addColumn<QByteArray>("nutzer");
        QTest::addColumn<bool>("aendern");
        QTest::addColumn<bool>("neu");
        QTest::newRow("nur lesen") << QByteArray(R"({"id":1,"role":"lager","rechte":["projects.view","venues.view"]})") << false
                                   << false;
        QTest::newRow("ohne venues.edit")
            << QByteArray(R"({"id":1,"role":"dispo","rechte":["projects.view","projects.edit","venues.view"]})") << true << false;
        QTest::newRow("alles") << projektVenueNutzer << true << true;
    }
    void rechte()
    {
        QFETCH(QByteArray, nutzer);
        QFETCH(bool, aendern);
        QFETCH(bool, neu);
        // The user is fixed when the environment is made, so the one from init() has to be
        // replaced before the tab is opened.
        u = std::make_unique<VenueUmgebung>(nutzer);
        QVERIFY(u->angemeldet);
        auto *t = tab(zweiOrteJson);
        QCOMPARE(finde(QStringLiteral("pv-aufnehmen"), t) != nullptr, aendern);
        QCOMPARE(finde(QStringLiteral("pv-neu"), t) != nullptr, neu);
        QCOMPARE(finde(QStringLiteral("pv-haupt-502"), t) != nullptr, aendern);
        // Without the right the choice is still there and shows its value, only locked, whereas
        // the buttons are missing altogether.
        auto *mail = finde<KleinAuswahl>(QStringLiteral("pv-wahl-mail"), t);
        QCOMPARE(mail->isEnabled(), aendern);
        QCOMPARE(mail->currentText(), "Festzelt");
        QCOMPARE(finde(QStringLiteral("pv-dispo-502"), t)->isEnabled(), aendern);
        auto *hinweis = finde(QStringLiteral("venue-nur-lesen"), t);
        // The read-only note is the counterpart of the right to change: exactly one of the two is
        // present.
        QCOMPARE(hinweis != nullptr, !aendern);
        if (hinweis)
            QCOMPARE(texteIn(hinweis), QStringList{"Nur lesen: Venues im Projekt ändern dürfen Administrator und Disposition."});
    }

    // An assignment without id: the load fails as a whole, with the retry.
    void unlesbar()
    {
        // One unreadable assignment is enough to reject the whole answer, so no partial list
        // appears. tab() returns here through the retry text, not through the card.
        auto *t = tab(R"({"venues":[{"venue_id":3}]})");
        QVERIFY(warteBis([&] { return texteIn(t).contains("Die Venues des Projekts konnten nicht geladen werden."); }));
        QVERIFY(texteIn(t).contains("Erneut versuchen"));
    }
};

QUORVEL_TEST(ProjektVenuesTest)

#include "test_projekt_venues.moc"

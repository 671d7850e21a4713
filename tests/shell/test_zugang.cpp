/*
 * Checks that whatever the Tab key reaches in the shell's pages and in dialogs has a name and a
 * role. The data function only stores callables; the test body then runs each one against a fresh,
 * signed-in shell, where it navigates or opens a dialog. The second column tells the body whether
 * to search the shell or the dialog with that key. Rows that set routes do so before they navigate
 * or open the dialog, and wait for a widget before they return, because the body counts the stops
 * at once.
 */
#include "shelltest.h"

#include "core/api/einmalig.h"
#include "core/speichern/verlassen_dialog.h"
#include "core/ui/aktion.h"
#include "core/ui/tabfolge.h"
#include "features/auth/presentation/login_screen.h"
#include "features/auth/presentation/passwort_aendern_dialog.h"
#include "features/auth/presentation/passwort_vergessen_dialog.h"
#include "features/auth/presentation/server_vertrauen_dialog.h"
#include "features/kosten/presentation/auftrag_dialog.h"
#include "features/kosten/presentation/rueckfrage_dialog.h"
#include "features/kosten/presentation/sammelanfrage.h"
#include "features/material/presentation/schnellanlage_dialog.h"
#include "features/venues/presentation/venue_aktionen.h"
#include "features/venues/presentation/venue_datei_teile.h"
#include "features/venues/presentation/venue_schnell_dialog.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/zugang.h"

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// An administrator whose server knows every right: every area is offered.
const QByteArray kAlleBereiche = R"({"id":1,"name":"Katrin Lehmann","role":"admin",)"
                                 R"("rechte":["projects.edit","venues.view","netz.view","lieferanten.view"]})";

using Zeige = std::function<void(ShellUmgebung &)>;

// Counts the stops in and below `wurzel`. The tests use the number to prove that there was
// something to check.
int stoppsIn(QWidget *wurzel)
{
    // findChildren goes through all depths but leaves out the widget it is called on, so the root
    // is asked on its own. A root that takes no focus with three fields in it gives 3, a focusable
    // root with the same fields gives 4.
    int n = nimmtTabFokus(wurzel) ? 1 : 0;
    for (QWidget *w : wurzel->findChildren<QWidget *>())
        n += nimmtTabFokus(w) ? 1 : 0;
    return n;
}

} // namespace

// addColumn and QFETCH find the column's type through the meta type system. The macro has to stand
// outside every namespace, which is why it follows the closing brace and not the alias itself.
Q_DECLARE_METATYPE(Zeige)

class ZugangTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Every stop of the Tab key, on every page the shell shows and in the kit's dialogs, tells
    // assistive technology its name and a role. New pages and dialogs get their row here.
    void jederStoppHatNameUndRolle_data()
    {
        // Each row below has to stream one value per column in this order. An empty `dialog` means
        // that the shell itself is searched; otherwise it is the key under which the test body
        // finds the dialog.
        QTest::addColumn<Zeige>("zeige");
        QTest::addColumn<QString>("dialog");

        for (const BereichDaten &d : bereiche) {
            // Copied out of the loop variable and captured by value, since the callable runs after
            // this loop has ended, when the test body gets the row.
            const Bereich b = d.bereich;
            QTest::newRow(qPrintable(QStringLiteral("Bereich ") + d.label.toString()))
                << Zeige([b](ShellUmgebung &u) { u.nav().geheZu(b); }) << QString();
        }
        // The project page with its traffic light, offer banner, totals and key data, and the form.
        QTest::newRow("Projekt") << Zeige([](ShellUmgebung &u) {
            // One point of the traffic light carries a level and a target, the other a text alone,
            // so the page gets both shapes. The three routes are set before the navigation below,
            // so the page's requests already find their answers.
            u.server.route("GET", "/api/v1/projekte/1",
                           FakeServer::Antwort::json(
                               R"({"projekt":{"id":1,"number":"P-1","name":"Gala"},"kunde":{"id":5,"company":"Kunde"},)"
                               R"("ampel":{"punkte":[{"stufe":"warn","text":"Offen","ziel":"personal"},{"text":"Info"}]}})"));
            u.server.route("GET", "/api/v1/projekte/1/positionen",
                           FakeServer::Antwort::json(R"({"positionen":[],"summen":{"net":10,"wirtschaft":{"db":5}}})"));
            u.server.route("GET", "/api/v1/projekte/1/belege",
                           FakeServer::Antwort::json(R"({"belege":[{"id":3,"type":"angebot","status":"angenommen",)"
                                                     R"("accepted_at":"2026-02-01","total_net":10}]})"));
            u.nav().oeffneProjekt(testProjekt(1, QStringLiteral("P-1"), QStringLiteral("Gala")));
            u.nav().zeigeProjekt(1, Reiter::zeitplan);
            // Two separate waits, as the widgets may appear in either order. Without them the
            // stops could be counted on a page that is still loading, and controls added later
            // would go unchecked. The lambdas may capture by reference because warteBis has
            // returned before `u` goes away.
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("begleit-deckungsbeitrag"), u.shell.get()) != nullptr; }));
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("angebot-banner-ansehen"), u.shell.get()) != nullptr; }));
        }) << QString();
        QTest::newRow("Projektformular") << Zeige([](ShellUmgebung &u) {
            u.server.route("GET", "/api/v1/projektformular",
                           FakeServer::Antwort::json(R"({"abrechnung":[{"wert":"vodedev","text":"Technik"}],)"
                                                     R"("vorgaben":{"anschreiben":{}}})"));
            u.nav().zeigeProjektFormular(std::nullopt, std::nullopt);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("neu-"), u.shell.get()) != nullptr; }));
        }) << QString();
        // The freelancer pages with what they load, so that every control is there.
        const auto freelancerSeite = [](const char *name, std::function<void(NavigationController &)> gehe,
                                        const char *fertig) {
            // The row runs later, so `gehe` is copied into the callable. `fertig` is kept as a
            // bare pointer and only turned into a string when the row runs, so callers have to
            // pass a string literal or something that lives as long.
            QTest::newRow(name) << Zeige([gehe, fertig](ShellUmgebung &u) {
                u.server.route("GET", "/api/v1/gewerke", FakeServer::Antwort::json(R"([{"id":1,"name":"Licht","is_active":1}])"));
                u.server.route("GET", "/api/v1/skills", FakeServer::Antwort::json(R"([{"id":2,"name":"EVS","is_active":1}])"));
                u.server.route("GET", "/api/v1/freelancer",
                               FakeServer::Antwort::json(R"({"freelancer":[{"id":12,"last_name":"Muster","phone":"030 1234567"}],"wartend":1})"));
                u.server.route("GET", "/api/v1/freelancer/12",
                               FakeServer::Antwort::json(R"({"id":12,"last_name":"Muster","phone":"030 1234567","status":"wartet"})"));
                gehe(u.nav());
                // A QVERIFY in a lambda leaves only the lambda. The failure is recorded all the
                // same, and the test body goes on with the page as it is.
                QVERIFY(warteBis([&u, fertig] { return finde(QString::fromLatin1(fertig), u.shell.get()) != nullptr; }));
            }) << QString();
        };
        freelancerSeite("Freelancerliste", [](NavigationController &n) { n.geheZu(Bereich::freelancer); }, "freelancer-zeile-12");
        freelancerSeite("Freelancer", [](NavigationController &n) { n.zeigeFreelancer(12); }, "karte-kontakt");
        freelancerSeite("Freelancerformular", [](NavigationController &n) { n.zeigeFreelancerFormular(12); }, "freelancer-12");
        freelancerSeite("Gewerke", [](NavigationController &n) { n.zeigeGewerke(); }, "tabelle-skill");
        // The article page with its availability, bookings and master data.
        QTest::newRow("Artikel") << Zeige([](ShellUmgebung &u) {
            // The period, the booking and the stock come in one answer. The wait below looks for
            // belegt-5, whose 5 is the booking's project_id, not the article's id 7.
            u.server.route("GET", "/api/v1/material/7/voll",
                           FakeServer::Antwort::json(
                               R"({"artikel":{"id":7,"name":"Pult","kind":"bulk","hat_angebot":1,"supplier_id":3},)"
                               R"("rechte":{"bearbeiten":1},"verfuegbarkeit":{"stock":4,"free":2},"von":"2026-03-10","bis":"2026-03-12",)"
                               R"("belegt":[{"project_id":5,"number":"P-5","name":"Gala","qty":1}]})"));
            u.nav().zeigeArtikel(7);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("belegt-5"), u.shell.get()) != nullptr; }));
        }) << QString();
        // The article form of an article with a picture and every right, and of a new service.
        const auto artikelFormular = [](ShellUmgebung &u) {
            u.server.route("GET", "/api/v1/technik/formular",
                           FakeServer::Antwort::json(R"({"kategorien":[{"id":2,"name":"Licht"}],"hersteller":["Robe"],)"
                                                     R"("lieferanten":[{"id":5,"name":"Verleih"}]})"));
            u.server.route("GET", "/api/v1/material",
                           FakeServer::Antwort::json(R"({"items":[{"id":1,"name":"Pult","price_mode":"day"}],"seite":1,"seiten":1,"gesamt":1})"));
        };
        // Captures the helper by value, because the local lambda is gone once the data function
        // has returned. The helper only sets routes, so the row can add its own before it opens
        // the form.
        QTest::newRow("Artikelformular") << Zeige([artikelFormular](ShellUmgebung &u) {
            artikelFormular(u);
            u.server.route("GET", "/api/v1/material/7/voll",
                           FakeServer::Antwort::json(
                               R"({"artikel":{"id":7,"name":"Pult","kind":"kit","is_assembled":1,"image":"p.png","price_mode":"day"},)"
                               R"("rechte":{"bearbeiten":1,"loeschen":1}})"));
            u.nav().zeigeArtikelFormular(7);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("artikel-loeschen"), u.shell.get()) != nullptr; }));
        }) << QString();
        QTest::newRow("Neue Dienstleistung") << Zeige([artikelFormular](ShellUmgebung &u) {
            artikelFormular(u);
            u.nav().zeigeArtikelFormular(std::nullopt, true);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("einheit-Stunde"), u.shell.get()) != nullptr; }));
        }) << QString();
        // The availability matrix with a row, the category tree with an open edit panel.
        QTest::newRow("Verfügbarkeit mit Matrix") << Zeige([](ShellUmgebung &u) {
            u.server.route("GET", "/api/v1/material",
                           FakeServer::Antwort::json(R"({"items":[{"id":7,"name":"Spot"}],"seite":1,"seiten":1,"gesamt":1})"));
            // The key "7" has to match the id in the item list. Its `days` are empty, so the
            // article comes without a figure for any day.
            u.server.route("GET", "/api/v1/verfuegbarkeit", FakeServer::Antwort::json(R"({"artikel":{"7":{"days":{}}}})"));
            u.nav().geheZu(Bereich::verfuegbarkeit);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("matrix"), u.shell.get()) != nullptr; }));
        }) << QString();
        QTest::newRow("Kategorien mit offenem Panel") << Zeige([](ShellUmgebung &u) {
            u.server.route("GET", "/api/v1/kategorien/verwaltung",
                           FakeServer::Antwort::json(R"({"kategorien":[{"id":1,"name":"Licht","depth":0,"path":"Licht"}],)"
                                                     R"("netz_wahlen":{"aus":"Nicht im Netz"},"netz_darf":true})"));
            u.server.route("GET", "/api/v1/technik/stand", FakeServer::Antwort::json(R"({"rechte":{"bearbeiten":true}})"));
            u.nav().geheZu(Bereich::kategorien);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("kategorie-aendern"), u.shell.get()) != nullptr; }));
            // The panel opens with this click, hence the second wait. If the first wait fails,
            // QVERIFY has already left the lambda, so klicke is not called with a null pointer.
            klicke(finde(QStringLiteral("kategorie-aendern"), u.shell.get()));
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("kategorie-loeschen"), u.shell.get()) != nullptr; }));
        }) << QString();
        // The venue list with a deactivated venue without a position, and its pager.
        QTest::newRow("Venues mit Zeilen") << Zeige([](ShellUmgebung &u) {
            // `gesamt` and `seiten` speak of 30 venues on two pages although one row is sent; that
            // gives the list a second page to turn to.
            u.server.route("GET", "/api/v1/venues",
                           FakeServer::Antwort::json(R"({"venues":[{"id":4,"name":"Halle","city":"Bonn","is_active":0}],)"
                                                     R"("gesamt":30,"seite":1,"seiten":2})"));
            u.nav().geheZu(Bereich::venues);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("venue-zeile-4"), u.shell.get()) != nullptr; }));
        }) << QString();
        // The cost page with sub-hire (an offer on file, one to file), crew, requests in several
        // states, a stored offer and the form, further cost lines and the form for a new one.
        QTest::newRow("Kostenseite") << Zeige([](ShellUmgebung &u) {
            u.server.route(
                "GET", "/api/v1/projekte/1/kosten",
                FakeServer::Antwort::json(
                    R"({"projekt":{"id":1,"number":"P-1","name":"Gala"},"darf_bearbeiten":true,)"
                    R"("personal":[{"id":3,"name":"Ton","who":"Jana","rate":100,"days":1,"total":100}],)"
                    R"("positionen":[{"id":9,"name":"Truss","quantity":2},)"
                    R"({"id":10,"name":"Kettenzug","quantity":2,"subhire_qty":1,"hat_angebot":1,"offer_name":"a.pdf"},)"
                    R"({"id":11,"name":"Podest","quantity":4,"subhire_qty":2,"supplier_id":5}],)"
                    R"("ergebnis":{"umsatz":10,"db":10,"nach_art":[{"art":"zumietung","betrag":5,"label":"Zumietung"}]},)"
                    R"("arten":[{"wert":"transport","text":"Transport"}],)"
                    R"("frei":[{"id":4,"kind":"transport","title":"LKW","hat_beleg":1},{"id":5,"title":"Hotel"}],)"
                    R"("lieferanten":[{"id":5,"name":"Rigging","kontakte":[{"id":6,"name":"Ole"}]}],)"
                    R"("vorlagen":[{"id":1,"name":"A"}],)"
                    R"("anfragen":[{"id":7,"supplier":"Rigging","status":"bestaetigt","hat_angebot":1,"read_total":5},)"
                    R"({"id":8,"supplier":"Rigging","status":"offen"}]})"));
            u.nav().zeigeKosten(1);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("anfrage-bestellung-7"), u.shell.get()) != nullptr; }));
            // These parts come from the same answer as the widget waited for above, so they are
            // checked without another wait.
            QVERIFY(finde(QStringLiteral("zumiet-entfernen-10"), u.shell.get()));
            QVERIFY(finde(QStringLiteral("zumiet-ablegen-11"), u.shell.get()));
            QVERIFY(finde(QStringLiteral("kosten-beleg-4"), u.shell.get()));
            QVERIFY(finde(QStringLiteral("neue-kosten-anlegen"), u.shell.get()));
            klicke(finde(QStringLiteral("neue-anfrage-firma-5"), u.shell.get()));
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("neue-anfrage-kontakt-6"), u.shell.get()) != nullptr; }));
        }) << QString();

        // A venue's page with a photo, a plan, a contact, a property and a project; the new-venue page.
        QTest::newRow("Venue-Seite") << Zeige([](ShellUmgebung &u) {
            u.server.route("GET", "/api/v1/venues/4",
                           FakeServer::Antwort::json(ausHochkomma(
                               "{'venue':{'id':4,'name':'Halle','city':'Bonn','lat':50.7,'lng':7.1},'kontakte':[{'id':1,'name':'Ole'}],"
                               "'eigenschaften':[{'name':'Ladezone','wert':'Tor 3'}],'dateien':[{'id':1,'art':'foto','name':'a.jpg',"
                               "'typ':'jpg'},{'id':2,'art':'strom','name':'s.pdf','typ':'pdf'}],'karte_url':'/api/v1/venues/4/karte?v=1',"
                               "'osm_url':'https://www.openstreetmap.org/','projekte':[{'id':5,'nummer':'P-5','name':'Gala'}]}")));
            u.nav().zeigeVenue(4);
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("venue-projekt-5"), u.shell.get()) != nullptr; }));
        }) << QString();
        QTest::newRow("Neue Venue") << Zeige([](ShellUmgebung &u) {
            u.nav().zeigeVenueFormular();
            QVERIFY(warteBis([&u] { return finde(QStringLiteral("venue-anlegen"), u.shell.get()) != nullptr; }));
        }) << QString();

        // The order mail with its recipients, a cancellation and the order PDF.
        QTest::newRow("Auftrag") << Zeige([](ShellUmgebung &u) {
            kosten::Auftrag auftrag;
            auftrag.anfrageId = 7;
            auftrag.lieferantCompany = QStringLiteral("Rigging");
            auftrag.lieferantEmail = QStringLiteral("info@rigging.example");
            auftrag.kontakte = {{6, QStringLiteral("Ole"), QStringLiteral("ole@rigging.example"), QString(), false}};
            auftrag.abgesagt = {{8, QStringLiteral("Podest GmbH"), {QStringLiteral("a@podest.example")}}};
            (void)starte(kosten::AuftragDialog::zeige(u.shell.get(), 1, auftrag, u.container));
            // The row returns while the dialog is still open. The test body looks it up again by
            // the key in the second column and closes it.
            QVERIFY(warteBis([] { return findeDialog(QStringLiteral("auftrag"), 0) != nullptr; }));
        }) << QStringLiteral("auftrag");

        // The batch request's dialog with its lines, over the suppliers of the cost page.
        QTest::newRow("Sammelanfrage") << Zeige([](ShellUmgebung &u) {
            u.server.route("GET", "/api/v1/projekte/1/kosten",
                           FakeServer::Antwort::json(R"({"projekt":{"id":1},"lieferanten":[{"id":5,"name":"Rigging"}]})"));
            // The position has id 3 and the item behind it id 4, so the line key ending in 3 shows
            // that the dialog names its lines by position.
            Position truss;
            truss.id = 3;
            truss.lineType = QStringLiteral("item");
            truss.name = QStringLiteral("Truss");
            truss.itemId = 4;
            truss.quantity = 2;
            (void)starte(kosten::SammelanfrageDialog::zeige(u.shell.get(), u.container, 1, {truss}));
            QVERIFY(warteBis([] {
                // The dialog may be open before its lines are there, so the wait is for a line in
                // it. The null check comes first because until then there is no dialog to search
                // in.
                QDialog *dialog = findeDialog(QStringLiteral("sammelanfrage"), 0);
                return dialog && finde(QStringLiteral("sammelanfrage-zeile-3"), dialog);
            }));
        }) << QStringLiteral("sammelanfrage");

        // Makes a row for a dialog that needs only a parent. The coroutines passed in capture
        // nothing and take the parent as a parameter: parameters are kept in the coroutine's frame
        // while it is suspended, captures would stay in the closure object.
        const auto dialog = [](const char *name, const char *schluessel, std::function<QCoro::Task<>(QWidget *)> oeffne) {
            // The wait for the answer ends when the test closes the dialog.
            QTest::newRow(name) << Zeige([oeffne](ShellUmgebung &u) { (void)starte(oeffne(u.shell.get())); })
                                << QString::fromLatin1(schluessel);
        };
        dialog("Passwort ändern", "passwort-aendern",
               [](QWidget *w) -> QCoro::Task<> { co_await passwort_aendern_dialog::zeigePasswortAendern(w); });
        dialog("Passwort vergessen", "passwort-vergessen",
               [](QWidget *w) -> QCoro::Task<> { co_await passwort_vergessen_dialog::zeigePasswortVergessen(w, {}); });
        dialog("Server vertrauen", "server-vertrauen", [](QWidget *w) -> QCoro::Task<> {
            co_await zeigeServerVertrauen(w, QStringLiteral("https://firma.example"));
        });
        dialog("Frage", "frage", [](QWidget *w) -> QCoro::Task<> {
            co_await aktion::frageNach(w, QStringLiteral("Löschen"), QStringLiteral("Wirklich?"), QStringLiteral("Löschen?"));
        });
        dialog("Verlassen", "verlassen-dialog",
               [](QWidget *w) -> QCoro::Task<> { co_await verlassen_dialog::zeigeVerlassenDialog(w, 2); });
        dialog("Nochmal", "nochmal-frage", [](QWidget *w) -> QCoro::Task<> {
            co_await einmalig::frageNochmal(w, ApiException(0, QStringLiteral("network_error")));
        });
        dialog("Rückfrage", "rueckfrage", [](QWidget *w) -> QCoro::Task<> {
            // The object lives in the coroutine's frame until the dialog is answered. The rows
            // further down with a local list, defaults or a file rely on the same.
            kosten::Rueckfrage frage;
            frage.schon = {{5, QStringLiteral("Rigging"), false, {}, {}}};
            co_await kosten::RueckfrageDialog::zeige(w, frage);
        });
        dialog("Ähnliche Venues", "venue-dubletten", [](QWidget *w) -> QCoro::Task<> {
            const QList<venues::AehnlicheVenue> aehnliche{{3, QStringLiteral("Stadthalle"), QStringLiteral("Bonn"), false}};
            co_await venues::venue_aktionen::frageDubletten(w, aehnliche);
        });
        dialog("Neue Venue anlegen", "venue-schnell",
               [](QWidget *w) -> QCoro::Task<> { co_await venues::VenueSchnellDialog::frage(w); });
        dialog("Neuer Artikel", "schnellanlage", [](QWidget *w) -> QCoro::Task<> {
            const material::schnellanlage_dialog::Vorgaben vorgaben;
            co_await material::schnellanlage_dialog::zeigeSchnellanlage(w, false, vorgaben);
        });
        dialog("Datei ändern", "venue-datei-dialog", [](QWidget *w) -> QCoro::Task<> {
            venues::VenueDatei datei;
            datei.id = 2;
            datei.name = QStringLiteral("s.pdf");
            datei.typ = QStringLiteral("pdf");
            co_await venues::frageDateiAenderung(w, datei);
        });
    }

    void jederStoppHatNameUndRolle()
    {
        QFETCH(Zeige, zeige);
        QFETCH(QString, dialog);
        // A new environment for each row, so the routes and pages of one row do not reach the
        // next. Signing in comes before the shell is shown, so the shell starts out with the
        // rights from the answer.
        ShellUmgebung u;
        QVERIFY(u.meldeAn(kAlleBereiche));
        u.zeigeShell();
        zeige(u);
        QWidget *wurzel = u.shell.get();
        // For a dialog row only the dialog is searched, so a nameless control on the page behind
        // it is not reported here.
        if (!dialog.isEmpty()) {
            wurzel = findeDialog(dialog);
            QVERIFY(wurzel);
        }
        QVERIFY(!u.shell->tabFolge().isEmpty());
        // Keeps the next check from passing on nothing: an empty page has no nameless stops.
        QVERIFY(stoppsIn(wurzel) > 0);
        // The nameless stops are collected first, so one run reports the whole list and not just
        // the first.
        const QStringList stumme = stummeStopps(wurzel);
        QVERIFY2(stumme.isEmpty(), qPrintable(stumme.join(QStringLiteral("; "))));
        // Rejecting the dialog ends the coroutine's wait while the shell still exists. For a page
        // row the cast gives null and nothing happens.
        if (auto *d = qobject_cast<QDialog *>(wurzel))
            d->reject();
    }

    void anmeldungHatNurBenannteStopps()
    {
        // Not used by name, but built before the login screen and destroyed after it, so its
        // set-up holds for the screen's whole life.
        ShellUmgebung u;
        LoginScreen anmeldung;
        anmeldung.resize(900, 700);
        anmeldung.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anmeldung));
        // An exact number: a stop added to or taken from the login screen makes the test fail
        // until this is adapted.
        QCOMPARE(stoppsIn(&anmeldung), 6);
        const QStringList stumme = stummeStopps(&anmeldung);
        QVERIFY2(stumme.isEmpty(), qPrintable(stumme.join(QStringLiteral("; "))));
    }
};

// A class with Q_OBJECT in a .cpp file needs the moc output included after it, as the next line
// does.
QUORVEL_TEST(ZugangTest)
#include "test_zugang.moc"

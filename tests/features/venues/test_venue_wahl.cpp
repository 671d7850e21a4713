/*
 * Drives the venue selection dialog as a user would, by typing and clicking, against a fake server
 * whose routes each test sets. The dialog is started as a coroutine in a TaskScope; its result
 * lands in a member that the tests poll, while request counts and query strings show what was
 * loaded. Routes must be set before the dialog opens, because opening it triggers the first load.
 * Every test gets a fresh environment, window and scope, which are taken down in reverse order of
 * their dependence.
 */
#include "venuetest.h"

#include "core/async/taskscope.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "features/venues/presentation/venue_wahl.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString optionenPfad = QStringLiteral("/api/v1/venues/optionen");
const QString listenPfad = QStringLiteral("/api/v1/venues");

// Builds a JSON array whose names and streets derive from the id: 3 becomes "Halle 3" in "Weg 3".
// The tests find rows by id, so the ids passed here decide which widgets can appear.
QByteArray venuesJson(std::initializer_list<int> ids)
{
    QByteArray liste;
    for (const int id : ids) {
        if (!liste.isEmpty())
            liste += ',';
        liste += QStringLiteral(R"({"id":%1,"name":"Halle %1","street":"Weg %1","zip":"04177","city":"Leipzig"})")
                     .arg(id)
                     .toUtf8();
    }
    return '[' + liste + ']';
}

// One answer of the paged list: `nummer` is the current page and `seiten` the total, so seite({4,
// 5}, 2, 2) is the last of two.
QByteArray seite(std::initializer_list<int> ids, int nummer, int seiten)
{
    return R"({"venues":)" + venuesJson(ids) + QStringLiteral(R"(,"seite":%1,"seiten":%2})").arg(nummer).arg(seiten).toUtf8();
}

} // namespace

class VenueWahlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;
    // Window and scope depend on the environment above: the running coroutine uses its container
    // and a button of this window.
    std::unique_ptr<TestFenster> fenster;
    std::unique_ptr<TaskScope> scope;
    // The outer optional is empty while the dialog is still open; the inner one is empty if it
    // closed without a choice. A single optional could not tell the two apart.
    std::optional<std::optional<qint64>> ergebnis;

    // Opens the dialog leaving out `auslassen`, and waits until its first load has ended.
    VenueWahlDialog *oeffne(QSet<qint64> auslassen = {})
    {
        // Window, scope and a cleared result must be in place before the coroutine starts, since
        // it takes a button of the window as context and writes `ergebnis` when the choice ends.
        fenster = std::make_unique<TestFenster>();
        scope = std::make_unique<TaskScope>();
        ergebnis.reset();
        QWidget *kontext = fenster->knopf;
        ProviderContainer &container = u->container;
        scope->starte([this, kontext, auslassen, &container]() -> QCoro::Task<> {
            ergebnis = co_await venue_wahl::waehleVenue(kontext, auslassen, container);
        });
        // A missing dialog, or one of another type, gives null; callers check that with QVERIFY,
        // because a failed check inside this helper could not end the test.
        auto *dialog = qobject_cast<VenueWahlDialog *>(findeDialog(QStringLiteral("venue-wahl")));
        if (dialog)
            warteBis([&] { return !dialog->laedt(); });
        return dialog;
    }
    QString leerText(QWidget *d)
    {
        // No label and an empty label both give an empty string, so a test that expects a message
        // has to check for non-empty text.
        auto *label = finde<QLabel>(QStringLiteral("venue-wahl-leer"), d);
        return label ? label->text() : QString();
    }
    void suche(QWidget *d, const QString &text)
    {
        QLineEdit *z = finde<Feld>(QStringLiteral("venue-wahl-suche"), d)->einzeilig();
        // Selecting everything first makes the typed text replace the old term; otherwise "Saal"
        // would be added to "Halle".
        z->setFocus();
        z->selectAll();
        tippe(z, text);
    }

private Q_SLOTS:
    void init()
    {
        // Built anew for every test, so routes and request counts do not carry over.
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
    }
    void cleanup()
    {
        // The scope goes first, as its coroutine may still hold the button and the container, then
        // the window, and the environment last.
        scope.reset();
        fenster.reset();
        u.reset();
    }

    // The options come first, without "q"; cut short, the note shows and no further page.
    void optionen()
    {
        u->server.route("GET", optionenPfad,
                        Antwort::json(R"({"venues":)" + venuesJson({1, 2, 3}) + R"(,"venues_gekuerzt":true})"));
        // Venue 2 is in the server's answer but left out by the caller, so its row must be missing
        // while 1 and 3 show.
        VenueWahlDialog *d = oeffne({2});
        QVERIFY(d);
        QCOMPARE(u->anfragenAn(optionenPfad), 1);
        QVERIFY(!u->letzteNach(optionenPfad).query.hasQueryItem(QStringLiteral("q")));
        QVERIFY(finde(QStringLiteral("venue-wahl-1"), d));
        QVERIFY(!finde(QStringLiteral("venue-wahl-2"), d));
        QVERIFY(finde(QStringLiteral("venue-wahl-3"), d));
        QVERIFY(finde(QStringLiteral("venue-wahl-gekuerzt"), d));
        QVERIFY(!finde(QStringLiteral("venue-wahl-weitere"), d));
        QCOMPARE(finde<QLabel>(QStringLiteral("venue-wahl-gekuerzt"), d)->text(),
                 "Es gibt mehr Venues, als hier stehen – bitte enger suchen.");
        QVERIFY(finde(QStringLiteral("venue-wahl-neu"), d));
        speichereBild(d, QStringLiteral("venue-wahl"));

        klicke(finde(QStringLiteral("venue-wahl-3"), d));
        QVERIFY(warteBis([&] { return ergebnis.has_value(); }));
        // The first dereference yields the inner optional, here holding the id of the clicked row.
        QCOMPARE(*ergebnis, std::optional<qint64>(3));
    }

    // A server without options (404 or 405) is served by the paged list for the rest of the
    // dialog; "Weitere laden" keeps the term of the last search.
    void ohneOptionen_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("405") << 405;
    }
    void ohneOptionen()
    {
        QFETCH(int, status);
        u->server.route("GET", optionenPfad, Antwort::fehler(status, QStringLiteral("not_found")));
        u->server.route("GET", listenPfad, [](const FakeServer::Anfrage &a) {
            // A first request has no "seite", so toInt gives 0 and the answer is page 1; an
            // explicit 2 gives the last page.
            const int nummer = a.query.queryItemValue(QStringLiteral("seite")).toInt();
            return Antwort::json(nummer == 2 ? seite({4, 5}, 2, 2) : seite({1, 2, 3}, 1, 2));
        });
        VenueWahlDialog *d = oeffne();
        QVERIFY(d);
        QVERIFY(finde(QStringLiteral("venue-wahl-3"), d));
        QVERIFY(finde(QStringLiteral("venue-wahl-weitere"), d));
        QVERIFY(!finde(QStringLiteral("venue-wahl-gekuerzt"), d));

        suche(d, QStringLiteral("Halle"));
        klicke(finde(QStringLiteral("venue-wahl-suchen"), d));
        // Opening already made one request to the list, so the search is the second. The options
        // count must stay at 1: after the refusal that address is not tried again.
        QVERIFY(warteBis([&] { return u->anfragenAn(listenPfad) == 2 && !d->laedt(); }));
        QCOMPARE(u->anfragenAn(optionenPfad), 1);
        QCOMPARE(u->letzteNach(listenPfad).abfrage(), "q=Halle");

        // A new term typed, then "Weitere laden": the next page of the old term.
        suche(d, QStringLiteral("Saal"));
        klicke(finde(QStringLiteral("venue-wahl-weitere"), d));
        QVERIFY(warteBis([&] { return u->anfragenAn(listenPfad) == 3 && !d->laedt(); }));
        QCOMPARE(u->letzteNach(listenPfad).abfrage(), "q=Halle&seite=2");
        // The list builds the rows of the new page as it lays them out.
        QVERIFY(warteBis([&] { return finde(QStringLiteral("venue-wahl-5"), d) != nullptr; }));
        QVERIFY(finde(QStringLiteral("venue-wahl-1"), d));
        // Page 2 of 2 is loaded, so nothing is left to fetch; the rows of page 1 stay above the
        // new ones.
        QVERIFY(!finde(QStringLiteral("venue-wahl-weitere"), d));
    }

    // A page of only left-out venues adds nothing: the empty text, and no "Weitere laden" even
    // though further pages exist.
    void nurAusgelassene()
    {
        u->server.route("GET", optionenPfad, Antwort::fehler(404, QStringLiteral("not_found")));
        // Page 1 of 3 holds exactly the two venues left out below.
        u->server.route("GET", listenPfad, Antwort::json(seite({1, 2}, 1, 3)));
        VenueWahlDialog *d = oeffne({1, 2});
        QVERIFY(d);
        QCOMPARE(leerText(d), "Keine passende Venue. Mit «+ Neue Venue anlegen» eine neue eintragen.");
        QVERIFY(!finde(QStringLiteral("venue-wahl-weitere"), d));
        QVERIFY(!finde(QStringLiteral("venue-wahl-1"), d));
    }

    // Two quick presses of "Suchen" start one load.
    void einLadenZurZeit()
    {
        // The first load must finish with a normal answer, because oeffne waits for it; the route
        // is switched to hanging afterwards.
        u->server.route("GET", optionenPfad, Antwort::json(R"({"venues":[]})"));
        VenueWahlDialog *d = oeffne();
        QVERIFY(d);
        u->server.route("GET", optionenPfad, Antwort::haengen());
        auto *suchen = finde<Knopf>(QStringLiteral("venue-wahl-suchen"), d);
        klicke(suchen);
        QVERIFY(d->laedt());
        QCOMPARE(leerText(d), "Lädt …");
        klicke(suchen);
        QVERIFY(!suchen->isEnabled());
        // Two requests in all: one from opening and one from both clicks together. The count is
        // repeated after a pause, so that a late extra request would show up.
        QVERIFY(warteBis([&] { return u->anfragenAn(optionenPfad) == 2; }));
        SeitenUmgebung::ruhe();
        QCOMPARE(u->anfragenAn(optionenPfad), 2);
        // Closed while the server holds the search: nothing comes back.
        klicke(finde(QStringLiteral("venue-wahl-abbrechen"), d));
        QVERIFY(warteBis([&] { return ergebnis.has_value(); }));
        // The outer optional is set and the inner one empty: the dialog ended without a venue,
        // even with a request still pending.
        QCOMPARE(*ergebnis, std::optional<qint64>());
    }

    // A failed first load shows the error's sentences in place of the list.
    void fehler()
    {
        u->server.route("GET", optionenPfad, Antwort::fehler(500, QStringLiteral("server_error")));
        VenueWahlDialog *d = oeffne();
        QVERIFY(d);
        // The wording of the error is left open; it just must not be the loading text or the one
        // for an empty list.
        QVERIFY(!leerText(d).isEmpty());
        QVERIFY(leerText(d) != u"Lädt …");
        QVERIFY(!leerText(d).startsWith(u"Keine passende"));
    }

    void ohneRecht()
    {
        // Replaces the environment from init with one built from venueNurLesen, so the login has
        // to be checked again before the dialog opens.
        u = std::make_unique<VenueUmgebung>(venueNurLesen);
        QVERIFY(u->angemeldet);
        u->server.route("GET", optionenPfad, Antwort::json(R"({"venues":[]})"));
        VenueWahlDialog *d = oeffne();
        QVERIFY(d);
        // The dialog itself still opens; what is missing is the button for a new venue.
        QVERIFY(!finde(QStringLiteral("venue-wahl-neu"), d));
    }

    // "+ Neue Venue anlegen" opens the quick dialog on top; "Diese nehmen" there ends the choice
    // with that venue.
    void neuMitDiesenNehmen()
    {
        u->server.route("GET", optionenPfad, Antwort::json(R"({"venues":[]})"));
        // Even with the country list refused, the quick dialog must open and work.
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        // One similar venue in this answer is enough for the duplicates question to appear once
        // "anlegen" is clicked.
        u->server.route("POST", "/api/v1/venues/aehnliche",
                        Antwort::json(R"({"aehnlich":[{"id":5,"name":"Kulturhalle Süd","city":"Bonn","status":"aktiv"}]})"));
        VenueWahlDialog *d = oeffne();
        QVERIFY(d);
        klicke(finde(QStringLiteral("venue-wahl-neu"), d));
        QDialog *schnell = findeDialog(QStringLiteral("venue-schnell"));
        QVERIFY(schnell);
        QLineEdit *name = finde<Feld>(QStringLiteral("venue-name"), schnell)->einzeilig();
        name->setFocus();
        tippe(name, QStringLiteral("Kulturhalle"));
        klicke(finde(QStringLiteral("venue-schnell-anlegen"), schnell));
        QDialog *frage = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("venue-aehnlich-5"), frage));
        QVERIFY(warteBis([&] { return ergebnis.has_value(); }));
        // Id 5 comes from the similar venue, not from a newly created one, and passes through both
        // inner dialogs to the waiting caller.
        QCOMPARE(*ergebnis, std::optional<qint64>(5));
        // The options request succeeded, if with no venues, so there was no reason to fall back to
        // the paged list.
        QCOMPARE(u->anfragenAn(listenPfad), 0);
    }
};

QUORVEL_TEST(VenueWahlTest)

#include "test_venue_wahl.moc"

/*
 * Runs the venue detail page inside a signed-in shell against a fake server and checks what
 * becomes of unsaved contact input when the user leaves, saves or deletes. Each test builds its
 * own VenueShell and calls oeffne() first, because that registers the routes, signs in and opens
 * venue 7; kontaktAendern() then leaves the page with unsaved input. Clicks go to widgets looked
 * up by key, and results are read from the navigation state, the message bar or widget texts.
 * Answers arrive through the event loop, so checks that depend on them poll with warteBis.
 */
#include "core/speichern/warteschlange.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "features/venues/presentation/venue_karten.h"
#include "features/venues/presentation/venue_screen.h"
#include "features/venues/presentation/venue_seite.h"
#include "shell/shelltest.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The co_return makes this a coroutine that finishes at once, so a queued job can count as saved
// without any request.
QCoro::Task<> sofortGespeichert()
{
    co_return;
}

const QByteArray shellNutzer = R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view","venues.edit","venues.delete",)"
                          R"("projects.view"]})";

// The tests lean on these values: "Ole" becomes "Olex" after typing, and project 44 gives the row
// key venue-projekt-44. The same body also answers the save further down.
const QByteArray shellDetailJson = R"({"venue":{"id":7,"name":"Stadthalle","city":"Bonn","is_active":true},)"
                              R"("kontakte":[{"id":1,"name":"Ole"}],)"
                              R"("projekte":[{"id":44,"nummer":"P-44","name":"Sommerfest","hauptort":true}]})";

// The venue page inside the signed-in shell.
struct VenueShell : ShellUmgebung
{
    // False when signing in fails or the page does not show up in time, so callers wrap it in
    // QVERIFY. The routes come first because signing in and navigating may already send requests.
    bool oeffne()
    {
        server.route("GET", "/api/v1/venues/7", Antwort::json(shellDetailJson));
        server.route("GET", "/api/v1/venues", Antwort::json(R"({"venues":[],"gesamt":0})"));
        server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        server.route("GET", "/api/v1/projekte/44", Antwort::json(projektDetailJson(44, QStringLiteral("P-44"),
                                                                                   QStringLiteral("Sommerfest"))));
        if (!meldeAn(shellNutzer))
            return false;
        zeigeShell();
        nav().geheZu(Bereich::venues);
        nav().zeigeVenue(7);
        return warteBis([&] { return seite() != nullptr; });
    }
    VenueDetailSeite *seite() { return finde<VenueDetailSeite>(QStringLiteral("venue-seite-7"), shell.get()); }
    // The target as text, so that it can be compared with QCOMPARE and kept in a QString column of
    // the data table.
    QString ziel() { return zielText(stand().aktuell); }
    QString meldung() { return Meldungsleiste::von(shell.get())->text(); }
    // Types into the first contact's name, which leaves the page with unsaved contacts.
    KleinFeld *kontaktAendern()
    {
        auto *name = finde(QStringLiteral("kontakt-0"), seite())->findChild<KleinFeld *>();
        // Moves the cursor to the end without selecting, so the typed "x" is appended and does not
        // replace the name.
        name->end(false);
        name->setFocus();
        tippe(name, QStringLiteral("x"));
        return name;
    }
};

} // namespace

class VenueSeiteShellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With unsaved contacts every way out asks first; "Abbrechen" keeps page and input.
    void verlassenFragt_data()
    {
        QTest::addColumn<QString>("weg");
        // An empty target marks the way out that opens a project instead of changing the section;
        // the test then checks the open projects.
        QTest::addColumn<QString>("ziel");
        QTest::newRow("Seitenleiste") << "seitenleiste-venues" << zielText(BereichZiel{Bereich::venues});
        QTest::newRow("Brotkrumen") << "venue-zurueck" << zielText(BereichZiel{Bereich::venues});
        QTest::newRow("Projekt") << "venue-projekt-44" << "";
    }
    void verlassenFragt()
    {
        QFETCH(QString, weg);
        QFETCH(QString, ziel);
        VenueShell u;
        QVERIFY(u.oeffne());
        const QString hier = u.ziel();
        KleinFeld *name = u.kontaktAendern();
        klicke(finde(weg, u.shell.get()));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), "Änderungen verwerfen?");
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("frage")); }));
        QCOMPARE(u.ziel(), hier);
        // Read through the pointer taken before the click, so this also relies on cancelling to
        // leave the page's widgets in place.
        QCOMPARE(name->text(), "Olex");

        // Same way out a second time: having cancelled once must not silence the question.
        klicke(finde(weg, u.shell.get()));
        frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        if (ziel.isEmpty()) {
            // A project row reads the project and opens its tab.
            QVERIFY(warteBis([&] { return u.stand().offene.size() == 1; }));
            QCOMPARE(u.stand().offene.at(0).projektId, 44);
        } else {
            QVERIFY(warteBis([&] { return u.ziel() == ziel; }));
        }
    }

    // The top bar and the card agree: no "Gespeichert" of an earlier save up there while a card
    // says "Nicht gespeichert"; once the card's input is saved it shows again.
    void anzeigeStimmtMitDerKarte()
    {
        VenueShell u;
        QVERIFY(u.oeffne());
        // A job that has nothing to do with the venue brings "Gespeichert" into the top bar, so
        // the later change can only come from the card.
        u.container.read(warteschlangeProvider.notifier())
            .melde(neuerAuftrag({QStringLiteral("position"), 1}, [] { return sofortGespeichert(); }));
        const auto gespeichertOben = [&] {
            auto *text = finde<QLabel>(QStringLiteral("speicher-text"), u.shell.get());
            return text && text->text() == u"Gespeichert";
        };
        QVERIFY(warteBis(gespeichertOben));
        u.kontaktAendern();
        QVERIFY(finde<SpeicherZeile>(QStringLiteral("venue-kon-speichern"), u.shell.get())->nichtGespeichert());
        // Checked without waiting: the top bar must have followed by the time the typing is done.
        QVERIFY(!gespeichertOben());
        u.server.route("POST", "/api/v1/venues/7/bearbeiten", Antwort::json(shellDetailJson));
        klicke(finde<SpeicherZeile>(QStringLiteral("venue-kon-speichern"), u.shell.get())->knopf());
        QVERIFY(warteBis([&] { return !finde<SpeicherZeile>(QStringLiteral("venue-kon-speichern"), u.shell.get())->nichtGespeichert(); }));
        QVERIFY(warteBis(gespeichertOben));
    }

    // Gone on the server: the list follows without the question about the unsaved contacts.
    void geloescht()
    {
        VenueShell u;
        QVERIFY(u.oeffne());
        u.server.route("POST", "/api/v1/venues/7/loeschen", Antwort::json(R"({"geloescht":true})"));
        u.kontaktAendern();
        klicke(finde(QStringLiteral("venue-loeschen"), u.shell.get()));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        // The dialog announces only a retirement, as the venue is used in project 44; the message
        // afterwards is the one for the answer geloescht:true.
        QVERIFY(texteIn(frage).contains("«Stadthalle» kommt in Projekten vor und wird deshalb nur stillgelegt: sie bleibt in "
                                        "den Projekten stehen, wird aber nicht mehr zur Auswahl angeboten."));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.ziel() == zielText(BereichZiel{Bereich::venues}); }));
        QCOMPARE(u.meldung(), "Venue gelöscht.");
        // Gives a late question a short time to turn up, since one opened after the navigation
        // would otherwise go unnoticed.
        QVERIFY(!findeDialog(QStringLiteral("frage"), 200));
    }
};

QUORVEL_TEST(VenueSeiteShellTest)

#include "test_venue_seite_shell.moc"

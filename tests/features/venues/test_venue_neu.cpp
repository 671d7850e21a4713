/*
 * Runs the page and the quick dialog for a new venue against a fake server. A click on the create
 * button first checks the input, then asks the server for similar venues, shows a question if
 * there are some, and only then sends the POST. The page goes on to the venue, while the dialog
 * returns its id to the caller. The tests set their routes before they click and judge the result
 * by the messages shown, the target reached and the requests recorded, including those that must
 * not be there.
 */
#include "venuetest.h"

#include "core/ui/feld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "features/venues/presentation/venue_neu_screen.h"
#include "features/venues/presentation/venue_schnell_dialog.h"
#include "features/venues/presentation/venue_stamm_steuerung.h"
#include "navigation/navigationcontroller.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QDialog>
#include <QLineEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::venues;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString anlegenPfad = QStringLiteral("/api/v1/venues");
// The new venue has the id 88 and the similar ones below have 5 and 6, so the id reached at the
// end tells which way the flow went.
const QByteArray neueVenue = R"({"venue":{"id":88,"name":"Kulturhalle"}})";
const QByteArray zweiAehnliche = R"({"aehnlich":[{"id":5,"name":"Kulturhalle Süd","city":"Bonn","status":"aktiv"},)"
                                 R"({"id":6,"name":"Kulturhalle Nord","city":"Bonn","status":"aktiv"}]})";

// Gives one key for each POST in the order sent, failed ones included. The size is thus the number
// of attempts, and the entries show whether a key was used again.
QStringList posts(const SeitenUmgebung &u)
{
    QStringList liste;
    for (const FakeServer::Anfrage &a : u.anfragenNach(anlegenPfad)) {
        if (a.methode == "POST")
            liste.append(QString::fromUtf8(a.header("Idempotency-Key")));
    }
    return liste;
}

void tippeIn(const QString &schluessel, QWidget *wurzel, const QString &text)
{
    QLineEdit *z = finde<Feld>(schluessel, wurzel)->einzeilig();
    z->setFocus();
    // Selecting the old text makes the typing replace it. Otherwise a second call on the same
    // field would add to the first name.
    z->selectAll();
    tippe(z, text);
}

} // namespace

class VenueNeuTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<VenueUmgebung> u;

    VenueNeuScreen *seite()
    {
        // The route is set before the page exists, so it is in place for whatever the page loads
        // at the start.
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        return u->zeige(new VenueNeuScreen(nullptr, u->container), {1100, 900});
    }
    QStringList fehler(QWidget *w, const QString &schluessel) { return w->findChild<Fehlerkasten *>(schluessel)->fehler(); }
    // Reads the target from the navigation state in its text form, which the tests compare with
    // that of the venue they expect.
    QString ziel() { return zielText(u->container.read(navigationProvider).aktuell); }

private Q_SLOTS:
    void init()
    {
        u = std::make_unique<VenueUmgebung>();
        QVERIFY(u->angemeldet);
    }
    void cleanup() { u.reset(); }

    void ohneNamenNichts()
    {
        auto *s = seite();
        // The coordinates are checked because the automatic is off. 95 lies outside -90 to 90,
        // while the longitude 9 is fine. Both faults show at once, so the user needn't click again
        // to see the second.
        s->stamm()->setzeGeoAuto(false);
        s->stamm()->lat()->setzeText(QStringLiteral("95"));
        s->stamm()->lng()->setzeText(QStringLiteral("9"));
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        QCOMPARE(fehler(s, QStringLiteral("venue-neu-fehler")),
                 (QStringList{"Bitte den Namen angeben.", "Die Breite ist keine Zahl zwischen -90 und 90 (Beispiel: 53,5436)."}));
        // That nothing is sent can't be waited for as an event, so the test lets things settle
        // before it looks at the requests.
        SeitenUmgebung::ruhe();
        QVERIFY(posts(*u).isEmpty());
        speichereBild(u->fenster.get(), QStringLiteral("venue-neu"));
    }

    // Similar venues: "Abbrechen" leaves the input and the buttons as they were; "Öffnen" shows the
    // existing venue; nothing is created either way.
    void aehnlicheVenues()
    {
        u->server.route("POST", "/api/v1/venues/aehnliche", Antwort::json(zweiAehnliche));
        auto *s = seite();
        tippeIn(QStringLiteral("venue-name"), s, QStringLiteral("Kulturhalle"));
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        QDialog *frage = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("venue-dubletten-abbrechen"), frage));
        // The page is busy until the cancelled question has been dealt with. Only then are the
        // buttons usable for the second click.
        QVERIFY(warteBis([&] { return !s->beschaeftigt(); }));
        QVERIFY(fehler(s, QStringLiteral("venue-neu-fehler")).isEmpty());
        QCOMPARE(s->stamm()->name()->text(), "Kulturhalle");

        // A cancelled question isn't remembered: the same name brings it up again.
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        frage = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("venue-aehnlich-6"), frage));
        QVERIFY(warteBis([&] { return ziel() == zielText(VenueZiel{6}); }));
        QVERIFY(posts(*u).isEmpty());
    }

    // "Trotzdem neu anlegen" sends the whole page with a key; the new venue's page follows.
    void seiteLegtAn()
    {
        u->server.route("POST", "/api/v1/venues/aehnliche", Antwort::json(zweiAehnliche));
        u->server.route("POST", anlegenPfad, Antwort::json(neueVenue));
        auto *s = seite();
        tippeIn(QStringLiteral("venue-name"), s, QStringLiteral("Kulturhalle"));
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        QDialog *frage = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("venue-trotzdem"), frage));
        QVERIFY(warteBis([&] { return ziel() == zielText(VenueZiel{88}); }));
        const QList<FakeServer::Anfrage> anfragen = u->anfragenNach(anlegenPfad);
        QCOMPARE(posts(*u).size(), 1);
        QVERIFY(!posts(*u).at(0).isEmpty());
        // The body is compared byte for byte, so the order of the keys is fixed too. Fields left
        // blank go out as empty texts and lists. There is no "lat" or "lng", because the automatic
        // is on.
        QCOMPARE(anfragen.last().body, QByteArray(R"({"name":"Kulturhalle","street":"","zip":"","city":"","country":"",)"
                                                  R"("phone":"","geo_auto":true,"access_info":"","site_info":"",)"
                                                  R"("eigenschaften":[],"kontakte":[]})"));
    }

    // The key belongs to one body: the same body after a repeatable failure sends it again, a
    // changed one or a refusal gets a new one.
    void schluessel()
    {
        // No similar venues, so the click leads straight to the POST without the question about
        // duplicates.
        u->server.route("POST", "/api/v1/venues/aehnliche", Antwort::json(R"({"aehnlich":[]})"));
        // This refusal means that the request is still being worked on. It can be repeated, so the
        // page asks whether to try again instead of just showing an error.
        u->server.route("POST", anlegenPfad, Antwort::fehler(409, QStringLiteral("in_arbeit")));
        auto *s = seite();
        tippeIn(QStringLiteral("venue-name"), s, QStringLiteral("Kulturhalle"));
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        QDialog *nochmal = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(nochmal);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), nochmal));
        QVERIFY(warteBis([&] { return !s->beschaeftigt(); }));
        QVERIFY(!fehler(s, QStringLiteral("venue-neu-fehler")).isEmpty());
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        nochmal = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(nochmal);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), nochmal));
        QVERIFY(warteBis([&] { return !s->beschaeftigt() && posts(*u).size() == 2; }));
        // Nothing was changed between the two clicks, so the key must be the same; the server can
        // then recognise the second POST as a repeat of the first.
        QCOMPARE(posts(*u).at(1), posts(*u).at(0));

        tippeIn(QStringLiteral("venue-name"), s, QStringLiteral("Kulturhalle Ost"));
        // Replaces the route from above, and the answer is now final. Both messages of the server
        // must appear on the page, in their order.
        u->server.route("POST", anlegenPfad, Antwort::fehler(422, QStringLiteral("validation"), {"Name vergeben.", "Ort fehlt."}));
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        QVERIFY(warteBis([&] { return fehler(s, QStringLiteral("venue-neu-fehler")).size() == 2; }));
        QCOMPARE(fehler(s, QStringLiteral("venue-neu-fehler")), (QStringList{"Name vergeben.", "Ort fehlt."}));
        // The name is different now, and the old key stands for the old body.
        QVERIFY(posts(*u).at(2) != posts(*u).at(1));
        klicke(finde(QStringLiteral("venue-anlegen"), s));
        QVERIFY(warteBis([&] { return posts(*u).size() == 4; }));
        // The body is the same as in the attempt before, but that one was refused for good, so its
        // key is used up.
        QVERIFY(posts(*u).at(3) != posts(*u).at(2));
    }

    void ohneRecht()
    {
        // Replaces the environment from init() by one whose user may only read. seite() sets its
        // route on this new one.
        u = std::make_unique<VenueUmgebung>(venueNurLesen);
        QVERIFY(u->angemeldet);
        auto *s = seite();
        QVERIFY(finde(QStringLiteral("venue-nur-lesen"), s));
        QVERIFY(texteIn(s).contains("Nur lesen: Venues anlegen dürfen Administrator und Disposition."));
        // The button is absent rather than disabled, and the hint above takes its place.
        QVERIFY(!finde(QStringLiteral("venue-anlegen"), s));
    }

    // The dialog sends the master data alone and never checks the position.
    void dialog_data()
    {
        QTest::addColumn<bool>("nehmen");
        QTest::addColumn<qint64>("id");
        QTest::newRow("Diese nehmen") << true << qint64(5);
        QTest::newRow("neu") << false << qint64(88);
    }
    void dialog()
    {
        QFETCH(bool, nehmen);
        QFETCH(qint64, id);
        u->server.route("GET", "/api/v1/venues/laender", Antwort::fehler(404, QStringLiteral("not_found")));
        u->server.route("POST", "/api/v1/venues/aehnliche", Antwort::json(zweiAehnliche));
        u->server.route("POST", anlegenPfad, Antwort::json(neueVenue));
        TestFenster fenster;
        // The outer optional stays empty while the dialog is open, and the inner one is its
        // answer. A single optional couldn't tell a dialog still open from one that ended without
        // a venue.
        std::optional<std::optional<qint64>> ergebnis;
        // Declared after the variables that the task refers to, so it is destroyed before them.
        TaskScope scope;
        ProviderContainer &container = u->container;
        // The task stops at co_await while the dialog is open, so the test goes on and can click
        // in it.
        scope.starte([&]() -> QCoro::Task<> { ergebnis = co_await VenueSchnellDialog::frage(fenster.knopf, container); });
        auto *dialog = qobject_cast<VenueSchnellDialog *>(findeDialog(QStringLiteral("venue-schnell")));
        QVERIFY(dialog);
        klicke(finde(QStringLiteral("venue-schnell-anlegen"), dialog));
        QCOMPARE(dialog->findChild<Fehlerkasten *>(QStringLiteral("venue-schnell-fehler"))->fehler(),
                 QStringList{"Bitte den Namen angeben."});
        dialog->stamm()->name()->setzeText(QStringLiteral("Kulturhalle"));
        dialog->stamm()->setzeGeoAuto(false);
        // The page refuses 95 as a latitude. Here it has to pass, and it turns up unchanged in the
        // body below.
        dialog->stamm()->lat()->setzeText(QStringLiteral("95"));
        speichereBild(dialog, QStringLiteral("venue-schnell"));
        klicke(finde(QStringLiteral("venue-schnell-anlegen"), dialog));
        QDialog *frage = findeDialog(QStringLiteral("venue-dubletten"));
        QVERIFY(frage);
        klicke(finde(nehmen ? QStringLiteral("venue-aehnlich-5") : QStringLiteral("venue-trotzdem"), frage));
        QVERIFY(warteBis([&] { return ergebnis.has_value(); }));
        // Choosing a similar venue returns its id 5 without a POST; creating one returns the 88
        // from the server's answer.
        QCOMPARE(*ergebnis, std::optional<qint64>(id));
        if (nehmen) {
            QVERIFY(posts(*u).isEmpty());
        } else {
            // Compared with the body of the page, the notes, properties and contacts are absent.
            // With the automatic off, "lat" and "lng" are sent as typed, the empty one included.
            QCOMPARE(u->anfragenNach(anlegenPfad).last().body,
                     QByteArray(R"({"name":"Kulturhalle","street":"","zip":"","city":"","country":"","phone":"",)"
                                R"("geo_auto":false,"lat":"95","lng":""})"));
        }
    }
};

QUORVEL_TEST(VenueNeuTest)

#include "test_venue_neu.moc"

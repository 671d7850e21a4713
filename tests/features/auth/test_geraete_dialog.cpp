/*
 * Opens the device dialog over a test window and works it as a person would, by finding widgets by
 * object name and clicking them. A test sets the GET route first, because opening the dialog
 * already loads the list, and then waits with geladen before it reads any rows. What counts is
 * what can be seen: rows, texts and usable buttons, checked in places against the requests the
 * server received or against the log. A later route for the same path replaces the earlier one,
 * which is how a test changes the server's answer while the dialog is open.
 */
#include "authtest.h"
#include "core/ui/knopf.h"
#include "core/ui/zeilentext.h"
#include "features/auth/presentation/geraete_dialog.h"
#include "support/fakeuhr.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"

#include <QLabel>

using namespace quorvel;
using namespace quorvel::test;

using Antwort = FakeServer::Antwort;

namespace {

const QString kGeraetePfad = QStringLiteral("/api/v1/auth/geraete");

// Three devices on the test clock (2026-03-02 09:00 UTC): this one, a phone used yesterday and
// a tablet without expiry.
const QByteArray kDreiGeraete = R"({"geraete":[
  {"id":3,"label":"MacBook Jana","aktuell":true,"created_at":"2026-01-31T09:00:00Z","last_used_at":"2026-03-02T08:00:00Z","expires_at":"2026-05-31T09:00:00Z"},
  {"id":5,"label":"Handy Anna","aktuell":false,"created_at":"2026-02-27T20:00:00Z","last_used_at":"2026-03-01T07:00:00Z","expires_at":"2026-05-30T07:00:00Z"},
  {"id":8,"label":"","created_at":"2025-11-02T10:00:00Z","last_used_at":null}
]})";

// Window, fake server, clock and open dialog for one test. oeffneGeraete has to come first, since
// the other helpers search inside the dialog it stores.
struct GeraeteUmgebung : FensterUmgebung
{
    QDialog *oeffneGeraete()
    {
        dialog = oeffne(geraete_dialog::zeigeGeraete(&fenster), QStringLiteral("geraete-dialog"));
        return dialog;
    }

    // Waits until the list is loaded (the spinner gone and the reload button usable again).
    bool geladen()
    {
        // The button is usable again after a failed load as well, so true means that loading has
        // ended and not that there is a list. The result goes back to the caller because a QVERIFY
        // in here would leave only this method and not the test.
        return warteBis([&] {
            auto *neu = finde<QAbstractButton>(QStringLiteral("geraete-neu-laden"), dialog);
            return neu && neu->isEnabled();
        });
    }

    QString text(const QString &schluessel)
    {
        // A label that is not found becomes a fixed marker text. Absence can then be compared like
        // any other text, and it differs from a label that is there but empty.
        auto *label = finde<QLabel>(schluessel, dialog);
        return label ? label->text() : QStringLiteral("<nicht sichtbar>");
    }

    // The labels of the rows shown, in order.
    QStringList zeilen()
    {
        QStringList texte;
        // findChildren also returns hidden widgets, hence the check below. isVisibleTo asks about
        // visibility within the dialog, whether or not the dialog itself is on screen.
        for (auto *label : dialog->findChildren<GekuerzterText *>(QStringLiteral("geraet-label"))) {
            if (label->isVisibleTo(dialog))
                texte << label->text();
        }
        return texte;
    }

    // Null when there is no such button, which the tests use to show that a device cannot be
    // signed off. For id 5 the name searched is "geraet-abmelden-5".
    QAbstractButton *abmelden(int id)
    {
        return finde<QAbstractButton>(QStringLiteral("geraet-abmelden-%1").arg(id), dialog);
    }

    // No test calls it, but expected texts such as "vor 30 Tagen" are right only at the time this
    // clock stands at.
    FakeUhr uhr;
    // Null until oeffneGeraete has run; zeilen dereferences it without a check.
    QDialog *dialog = nullptr;
};

} // namespace

class GeraeteDialogTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zeigtDieGeraeteMitIhrenZeiten()
    {
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(kDreiGeraete));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        // The third device has an empty label in the answer and is shown with the substitute text,
        // the same one a missing label gets.
        QCOMPARE(u.zeilen(), (QStringList{QStringLiteral("MacBook Jana"), QStringLiteral("Handy Anna"),
                                          QStringLiteral("Unbekanntes Gerät")}));
        QStringList zeiten;
        for (auto *label : u.dialog->findChildren<QLabel *>(QStringLiteral("geraet-zeiten")))
            zeiten << label->text();
        // Recent times are told relative to the clock, in full days: the phone signed in 61 hours
        // before, which gives 2 days although three midnights lie between. The MacBook's 30 days
        // are still counted, while the tablet's sign-in, almost 120 days back, is given as a date.
        // A last use of null reads "nie", and a missing expiry reads "ohne Ablauf".
        QCOMPARE(zeiten, (QStringList{
                             QStringLiteral("zuletzt benutzt heute · angemeldet vor 30 Tagen · läuft ab 31.05.2026"),
                             QStringLiteral("zuletzt benutzt gestern · angemeldet vor 2 Tagen · läuft ab 30.05.2026"),
                             QStringLiteral("zuletzt benutzt nie · angemeldet 02.11.2025 · läuft ab ohne Ablauf"),
                         }));
        // Only the device of this session says so, and only the others can be signed off.
        int aktuelle = 0;
        // Only visible labels count, since a row could also hold this label hidden.
        for (auto *label : u.dialog->findChildren<QLabel *>(QStringLiteral("geraet-aktuell")))
            aktuelle += label->isVisibleTo(u.dialog) ? 1 : 0;
        QCOMPARE(aktuelle, 1);
        QVERIFY(!u.abmelden(3));
        QVERIFY(u.abmelden(5) && u.abmelden(5)->isEnabled());
        // The tablet's entry has no "aktuell" at all, which counts the same as false.
        QVERIFY(u.abmelden(8));
        QVERIFY(u.text(QStringLiteral("geraete-hinweis")).startsWith(
            QStringLiteral("Hier stehen die Anmeldungen der Quorvel-App und der Handy-Seite m.quorvel.app. Jede läuft "
                           "90 Tage nach der letzten Benutzung von selbst ab")));
        QCOMPARE(u.server.letzteAnfrage().header("Authorization"), QByteArray("Bearer t0k"));
        speichereBild(u.dialog, QStringLiteral("geraete-dialog"));
    }

    void nurDasEigeneGeraet()
    {
        GeraeteUmgebung u;
        // Only id, label and "aktuell" are sent; a device without any times still has to give a
        // row.
        u.server.route("GET", kGeraetePfad, Antwort::json(R"({"geraete":[{"id":3,"label":"MacBook","aktuell":true}]})"));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        QCOMPARE(u.zeilen(), QStringList{QStringLiteral("MacBook")});
        QCOMPARE(u.text(QStringLiteral("geraet-aktuell")), QStringLiteral("dieses Gerät"));
        QVERIFY(!u.abmelden(3));
        QCOMPARE(u.text(QStringLiteral("geraete-leer")), QStringLiteral("<nicht sichtbar>"));
    }

    // Four answers that all count as an empty list. In the last one each entry is something other
    // than an object, so all three are skipped and nothing remains.
    void ohneGeraete_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("leere Liste") << QByteArray(R"({"geraete":[]})");
        QTest::newRow("ohne geraete") << QByteArray(R"({"anzahl":0})");
        QTest::newRow("keine Liste") << QByteArray(R"({"geraete":{"id":3}})");
        QTest::newRow("nur Fremdes") << QByteArray(R"({"geraete":["x",null,4]})");
    }

    void ohneGeraete()
    {
        QFETCH(QByteArray, antwort);
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(antwort));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        QCOMPARE(u.text(QStringLiteral("geraete-leer")), QStringLiteral("Zurzeit ist kein Gerät angemeldet."));
        QVERIFY(u.zeilen().isEmpty());
    }

    void aeltererServerOhneListe()
    {
        GeraeteUmgebung u;
        // For the list, 404 means that the server does not know this path. It gets its own
        // explanation, and the text for an empty list must stay away, because whether devices are
        // signed in is unknown.
        u.server.route("GET", kGeraetePfad, Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        QCOMPARE(u.text(QStringLiteral("geraete-fehler")),
                 QStringLiteral("Dieser Server kann das noch nicht. Die Liste der angemeldeten Geräte gibt es ab der "
                                "Server-Fassung vom 24.09.2026."));
        QCOMPARE(u.text(QStringLiteral("geraete-leer")), QStringLiteral("<nicht sichtbar>"));

        // "Neu laden" stays; once the server can, the list comes and the text goes.
        u.server.route("GET", kGeraetePfad, Antwort::json(R"({"geraete":[{"id":3,"label":"MacBook","aktuell":true}]})"));
        klicke(finde(QStringLiteral("geraete-neu-laden"), u.dialog));
        QVERIFY(warteBis([&] { return u.zeilen() == QStringList{QStringLiteral("MacBook")}; }));
        QCOMPARE(u.text(QStringLiteral("geraete-fehler")), QStringLiteral("<nicht sichtbar>"));
    }

    void fehlgeschlagenesNeuladenBehaeltDieListe()
    {
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(kDreiGeraete));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        // The delay keeps the reload running long enough to see the button disabled and the old
        // rows still in place.
        u.server.route("GET", kGeraetePfad,
                       Antwort::fehler(503, QStringLiteral("wartung"), {QStringLiteral("Wartung bis 10 Uhr.")}).verzoegert(200));
        auto *neu = finde<QAbstractButton>(QStringLiteral("geraete-neu-laden"), u.dialog);
        klicke(neu);
        QVERIFY(!neu->isEnabled()); // while it loads
        QCOMPARE(u.zeilen().size(), 3);
        // This wait works only because the button was seen disabled just before. Otherwise geladen
        // could return at once, with the reload not even begun.
        QVERIFY(u.geladen());
        QCOMPARE(u.zeilen().size(), 3);
        // The text comes from the server's answer and stands alongside the old rows instead of
        // replacing them.
        QCOMPARE(u.text(QStringLiteral("geraete-fehler")), QStringLiteral("Wartung bis 10 Uhr."));
    }

    // The same two shapes for which the repository throws a FormatFehler.
    void unlesbareAntwortEndetDasLadenUndWirdEinmalProtokolliert_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::newRow("Liste statt Objekt") << QByteArray(R"([{"id":3}])");
        QTest::newRow("Gerät ohne id") << QByteArray(R"({"geraete":[{"label":"MacBook"}]})");
    }

    void unlesbareAntwortEndetDasLadenUndWirdEinmalProtokolliert()
    {
        QFETCH(QByteArray, antwort);
        // Set up before the dialog opens, so that it catches what the first load writes.
        LogMitschnitt log;
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(antwort));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        QVERIFY(!finde(QStringLiteral("geraete-laden"), u.dialog));
        QVERIFY(u.zeilen().isEmpty());
        // An unreadable answer is not an empty list, so the dialog must not claim that no device
        // is signed in. It shows no error text either; the trace left is the one line in the log.
        QCOMPARE(u.text(QStringLiteral("geraete-leer")), QStringLiteral("<nicht sichtbar>"));
        QCOMPARE(u.text(QStringLiteral("geraete-fehler")), QStringLiteral("<nicht sichtbar>"));
        QCOMPARE(log.anzahl(QStringLiteral("Geräteliste nicht geladen: ")), 1);
    }

    // Both ways of saying no have to close the question without sending anything.
    void abmeldenFragtZuerst()
    {
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(kDreiGeraete));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        klicke(u.abmelden(5));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(frage->windowTitle(), QStringLiteral("Gerät abmelden?"));
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), frage)->text(),
                 QStringLiteral("«Handy Anna» wird abgemeldet und muss sich neu anmelden."));
        QCOMPARE(finde<QAbstractButton>(QStringLiteral("frage-bestaetigen"), frage)->text(), QStringLiteral("Abmelden"));
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        // The next question has the same object name, so the search for it must not find this one.
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("frage")); }));

        // Escape is a no as well.
        klicke(u.abmelden(5));
        frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QTest::keyClick(frage, Qt::Key_Escape);
        QVERIFY(warteBis([&] { return !finde<QDialog>(QStringLiteral("frage")); }));

        // A further request closes the list. A sign-off sent after either no would appear between
        // the two entries, so the exact comparison proves there was none.
        u.zugang.nachziehen(u.server);
        QCOMPARE(u.anfragen(), (QStringList{QStringLiteral("GET /api/v1/auth/geraete"),
                                            QStringLiteral("GET /api/v1/test-nachzug")}));
    }

    void abmeldenSendetUndLaedtNeu()
    {
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(kDreiGeraete));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        // The delay leaves time to look at the waiting row before the answer arrives and the list
        // is loaded again.
        u.server.route("POST", QStringLiteral("/api/v1/auth/geraete/5/abmelden"), Antwort::leer().verzoegert(300));
        klicke(u.abmelden(5));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));

        // Only this row waits; the others stay usable.
        QVERIFY(warteBis([&] { return !u.abmelden(5)->isEnabled(); }));
        // Each row has an indicator of the same name, so it is looked up through the parent of
        // that row's button and not in the whole dialog.
        QVERIFY(u.abmelden(5)->parentWidget()->findChild<QWidget *>(QStringLiteral("geraet-laedt"))->isVisible());
        QVERIFY(u.abmelden(8)->isEnabled());
        QVERIFY(!u.abmelden(8)->parentWidget()->findChild<QWidget *>(QStringLiteral("geraet-laedt"))->isVisible());

        // Has to be in place before the delayed answer arrives, because the reload follows it. Id
        // 8 now has a label it lacked before, so seeing "Tablet" proves that the rows come from
        // the new answer and that row 5 was not merely removed.
        u.server.route("GET", kGeraetePfad,
                       Antwort::json(R"({"geraete":[{"id":3,"label":"MacBook Jana","aktuell":true},{"id":8,"label":"Tablet"}]})"));
        QVERIFY(warteBis([&] { return u.zeilen() == QStringList({QStringLiteral("MacBook Jana"), QStringLiteral("Tablet")}); }));
        const auto anfragen = u.server.anfragen();
        QCOMPARE(u.anfragen(), (QStringList{QStringLiteral("GET /api/v1/auth/geraete"),
                                            QStringLiteral("POST /api/v1/auth/geraete/5/abmelden"),
                                            QStringLiteral("GET /api/v1/auth/geraete")}));
        // Index 1 is the sign-off, as the list just compared shows.
        QVERIFY(anfragen.at(1).body.isEmpty());
        QVERIFY(!anfragen.at(1).hatHeader("Idempotency-Key"));
        QVERIFY(u.abmelden(8)->isEnabled());
    }

    // Here 404 speaks of the one device and not of the server, so the text differs from the one
    // for a missing list.
    void abmeldenEinesVerschwundenenGeraets()
    {
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(kDreiGeraete));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        u.server.route("POST", QStringLiteral("/api/v1/auth/geraete/5/abmelden"), Antwort::fehler(404, QStringLiteral("not_found")));
        klicke(u.abmelden(5));
        klicke(finde(QStringLiteral("frage-bestaetigen"), findeDialog(QStringLiteral("frage"))));
        QVERIFY(warteBis([&] { return u.text(QStringLiteral("geraete-fehler")) == u"Dieses Gerät ist nicht (mehr) angemeldet."; }));
        // The row must leave its waiting state after an error too, or a second try would be
        // impossible.
        QVERIFY(warteBis([&] { return u.abmelden(5)->isEnabled(); }));
        QCOMPARE(u.zeilen().size(), 3); // the row stays, and nothing is loaded again
        // A reload started late would have reached the server by the time this request is through,
        // so the count below includes it.
        u.zugang.nachziehen(u.server);
        QCOMPARE(u.anfragen().count(QStringLiteral("GET /api/v1/auth/geraete")), 1);
    }

    void einKlickDanebenSchliesst()
    {
        GeraeteUmgebung u;
        u.server.route("GET", kGeraetePfad, Antwort::json(kDreiGeraete));
        QVERIFY(u.oeffneGeraete());
        QVERIFY(u.geladen());
        // The dimmed area is searched for in the window, since it lies around the dialog and not
        // inside it.
        auto *abdunkelung = finde(QStringLiteral("abdunkelung"), &u.fenster);
        QVERIFY(abdunkelung);
        // The point is relative to the dimmed area, close to its upper left corner and so beside
        // the dialog.
        QTest::mouseClick(abdunkelung, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QVERIFY(u.geschlossen());
    }
};

QUORVEL_TEST(GeraeteDialogTest)
#include "test_geraete_dialog.moc"

/*
 * Checks what a user can change on the page of freelancer 12: entering and deleting absences,
 * sending an access link and setting the status. A test scripts the fake server, works the widgets
 * by key, and then compares the message shown, the write requests listed by schreibwege or the
 * number of readings from gelesen(). After a successful write the page reads the freelancer again,
 * so tests that look at the new content swap the GET answer before they click. Questions are read
 * with frage() and closed with antworte().
 */
#include "core/api/einmalig.h"
#include "core/ui/auswahlfeld.h"
#include "core/ui/datumfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/marke.h"
#include "freelancertest.h"
#include "support/frage.h"
#include "support/testmain.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Picks `tag` in the calendar of the date field with this key.
void waehleDatum(QWidget *wurzel, const QString &schluessel, const QDate &tag)
{
    // A failed QVERIFY in here returns only from this helper; the test is marked as failed, but
    // its next lines still run.
    auto *feld = finde<DatumFeld>(schluessel, wurzel);
    QVERIFY(feld);
    feld->waehlen();
    auto *dialog = qobject_cast<KalenderDialog *>(findeDialog(QStringLiteral("kalender-dialog")));
    QVERIFY(dialog);
    dialog->kalender()->setSelectedDate(tag);
    klicke(finde(QStringLiteral("kalender-ok"), dialog));
    // The wait ends as soon as the field has a date, so it proves something only for a field that
    // was empty before, as in the tests below.
    QVERIFY(warteBis([feld] { return feld->hatDatum(); }));
}

// Entry 7 is complete; entry 8 lacks date_to and note and has a reason the page does not know. The
// list replaces the base record's entry 3, by which loeschen() sees that the page was read again.
const char *const zweiAbwesenheiten =
    "{'abwesenheiten':[{'id':7,'date_from':'2026-07-01','date_to':'2026-07-03','reason':'urlaub','note':'Ostsee',"
    "'source':'freelancer'},{'id':8,'date_from':'2026-08-10','reason':'kur','source':'buero'}]}";

} // namespace

class FreelancerAbwesendTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilen()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster(zweiAbwesenheiten)));
        // A range within one month names month and year once: 2026-07-01 to 2026-07-03 becomes
        // "01.–03.07.2026".
        QCOMPARE(texteIn(u.warteAuf(QStringLiteral("abwesend-7"))),
                 QStringList({"01.–03.07.2026", "Urlaub", "Ostsee", "selbst", "löschen"}));
        // A reason outside the table reads as "nicht verfügbar"; any other source is the office.
        QCOMPARE(texteIn(u.warteAuf(QStringLiteral("abwesend-8"))),
                 QStringList({"ab 10.08.2026", "nicht verfügbar", "", "Büro", "löschen"}));
    }

    void nichtsEingetragen()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster("{'abwesenheiten':[]}")));
        QVERIFY(u.texteDer("karte-abwesend").contains(QStringLiteral("Nichts eingetragen – gilt als verfügbar.")));
    }

    void eintragenOhneVon()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne());
        // Only the end is picked. The start is required, and the page refuses on its own, without
        // asking the server.
        waehleDatum(u.fenster.get(), QStringLiteral("abwesend-bis"), QDate(2026, 7, 3));
        klicke(u.warteAuf(QStringLiteral("abwesend-eintragen")));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Da fehlte ein gültiges Datum."); }));
        // A request would go out through the event loop, so a short wait gives an unwanted one the
        // chance to show up before the list is checked.
        QTest::qWait(30);
        QVERIFY(schreibwege(u.server).isEmpty());
    }

    void eintragenMitVon()
    {
        FreelancerSeitenUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/abwesend", Antwort::json(maxMuster(zweiAbwesenheiten)));
        QVERIFY(u.oeffne());
        waehleDatum(u.fenster.get(), QStringLiteral("abwesend-von"), QDate(2026, 7, 1));
        // Two choices in a row show that the last one counts; the request must carry its key
        // 'urlaub', not the label "Urlaub".
        waehle(u.warteAuf<QComboBox>(QStringLiteral("abwesend-grund")), QStringLiteral("krank"));
        waehle(u.warteAuf<QComboBox>(QStringLiteral("abwesend-grund")), QStringLiteral("Urlaub"));
        auto *notiz = u.warteAuf<QLineEdit>(QStringLiteral("abwesend-notiz"));
        notiz->setFocus();
        tippe(notiz, QStringLiteral(" frei "));
        // The count is taken and the GET answer swapped before the click, because the page reads
        // again by itself after the write. Exactly one more reading is expected below, even though
        // the POST answer already holds the freelancer.
        const int gelesen = u.gelesen();
        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(maxMuster(zweiAbwesenheiten)));
        klicke(u.warteAuf(QStringLiteral("abwesend-eintragen")));
        QVERIFY(warteBis([&] {
            return u.meldung() == QStringLiteral("Eingetragen. In der Dispo steht die Person für diese Tage nicht mehr bereit.");
        }));
        // An end that was not picked goes out as an empty string, and the blanks around the note
        // are kept as typed.
        QCOMPARE(schreibwege(u.server),
                 QStringList({R"(/freelancer/12/abwesend {"date_from":"2026-07-01","date_to":"","reason":"urlaub","note":" frei "})"}));
        // The page reads him again and shows the new entries; the row starts empty but for the reason.
        QVERIFY(warteBis([&] { return u.karte("abwesend-8"); }));
        QCOMPARE(u.gelesen(), gelesen + 1);
        QVERIFY(!finde<DatumFeld>(QStringLiteral("abwesend-von"), u.fenster.get())->hatDatum());
        QCOMPARE(notiz->text(), "");
        QCOMPARE(u.warteAuf<QComboBox>(QStringLiteral("abwesend-grund"))->currentText(), "Urlaub");
    }

    // A reason other than the first stays chosen after the entry; a refused date keeps the row.
    void eintragenAbgelehnt()
    {
        FreelancerSeitenUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/abwesend",
                       Antwort::fehler(422, QStringLiteral("invalid_date"), {QStringLiteral("date_to < date_from")}));
        QVERIFY(u.oeffne());
        waehleDatum(u.fenster.get(), QStringLiteral("abwesend-von"), QDate(2026, 7, 5));
        // The end lies before the start. The page sends the pair as it is and leaves the check of
        // their order to the server.
        waehleDatum(u.fenster.get(), QStringLiteral("abwesend-bis"), QDate(2026, 7, 1));
        waehle(u.warteAuf<QComboBox>(QStringLiteral("abwesend-grund")), QStringLiteral("anderer Job"));
        auto *notiz = u.warteAuf<QLineEdit>(QStringLiteral("abwesend-notiz"));
        notiz->setFocus();
        tippe(notiz, QStringLiteral("Messe"));
        klicke(u.warteAuf(QStringLiteral("abwesend-eintragen")));
        // The code invalid_date gives the same sentence as the page's own check; the server's text
        // "date_to < date_from" is not shown.
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Da fehlte ein gültiges Datum."); }));
        QCOMPARE(schreibwege(u.server),
                 QStringList({R"(/freelancer/12/abwesend {"date_from":"2026-07-05","date_to":"2026-07-01","reason":"anderer_job","note":"Messe"})"}));
        QCOMPARE(finde<DatumFeld>(QStringLiteral("abwesend-von"), u.fenster.get())->wert(), "2026-07-05");
        QCOMPARE(notiz->text(), "Messe");
        QVERIFY(u.warteAuf<Knopf>(QStringLiteral("abwesend-eintragen"))->isEnabled());
    }

    void loeschen_data()
    {
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("text");
        QTest::newRow("Urlaub") << "7" << "01.–03.07.2026 · Urlaub";
        // The question shows an unknown reason by its raw key "kur", while the row in the card
        // says "nicht verfügbar".
        QTest::newRow("unbekannter Grund") << "8" << "ab 10.08.2026 · kur";
    }
    void loeschen()
    {
        QFETCH(QString, zeile);
        QFETCH(QString, text);
        FreelancerSeitenUmgebung u;
        // The {id} in the route stands for the number of the entry, so one answer serves both data
        // rows.
        u.server.route("POST", "/api/v1/freelancer/12/abwesend/{id}/weg", Antwort::json(maxMuster()));
        QVERIFY(u.oeffne(maxMuster(zweiAbwesenheiten)));
        klicke(u.warteAuf(QStringLiteral("abwesend-loeschen-") + zeile));
        QCOMPARE(frage(), "Eintrag löschen?|" + text);
        antworte(false);
        QTest::qWait(30);
        QVERIFY(schreibwege(u.server).isEmpty());

        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(maxMuster()));
        klicke(u.warteAuf(QStringLiteral("abwesend-loeschen-") + zeile));
        QVERIFY(!frage().isEmpty());
        antworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Eintrag gelöscht."); }));
        // schreibwege joins path and body with a blank, so a request without a body ends in one.
        QCOMPARE(schreibwege(u.server), QStringList({"/freelancer/12/abwesend/" + zeile + "/weg "}));
        QVERIFY(warteBis([&] { return u.karte("abwesend-3") && !u.karte("abwesend-7"); }));
    }

    void geloeschtesGibtEsNichtMehr()
    {
        FreelancerSeitenUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/abwesend/7/weg", Antwort::fehler(404, QStringLiteral("not_found")));
        QVERIFY(u.oeffne(maxMuster(zweiAbwesenheiten)));
        const int gelesen = u.gelesen();
        klicke(u.warteAuf(QStringLiteral("abwesend-loeschen-7")));
        antworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Diesen Eintrag gibt es nicht mehr."); }));
        // After a 404 the entry on the page is out of date, so the freelancer is read again even
        // though the deletion failed.
        QVERIFY(warteBis([&] { return u.gelesen() == gelesen + 1; }));
    }

    // A 2xx whose answer is no freelancer: the absence was entered; the page says so and reads
    // the freelancer again instead of reporting a failure.
    void antwortOhneFreelancer()
    {
        FreelancerSeitenUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/abwesend", Antwort::json("[]"));
        QVERIFY(u.oeffne());
        const int gelesen = u.gelesen();
        waehleDatum(u.fenster.get(), QStringLiteral("abwesend-von"), QDate(2026, 7, 1));
        klicke(u.warteAuf(QStringLiteral("abwesend-eintragen")));
        QVERIFY(warteBis([&] { return u.meldung() == einmalig::erledigtOhneAntwort(); }));
        QVERIFY(warteBis([&] { return u.gelesen() > gelesen; }));
        // Without a freelancer in the answer the input row is not cleared; the picked date stays
        // in its field.
        QVERIFY(finde<DatumFeld>(QStringLiteral("abwesend-von"), u.fenster.get())->hatDatum());
    }
};

class FreelancerZugangTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passwortUndKnopf_data()
    {
        QTest::addColumn<QByteArray>("aenderung");
        QTest::addColumn<QString>("zeile");
        QTest::addColumn<QString>("knopf");
        QTest::addColumn<QString>("frage");
        // Unknown and not set share the button "Einladung schicken"; a set password changes it to
        // "Neuen Zugangslink schicken".
        QTest::newRow("unbekannt") << QByteArray("{'hat_passwort':null}")
                                   << "Ob ein Passwort gesetzt ist, meldet der Server noch nicht." << "Einladung schicken"
                                   << "Einladung schicken|Es geht eine E-Mail an max@muster.de.";
        QTest::newRow("gesetzt") << QByteArray("{'hat_passwort':true}") << "Passwort ist gesetzt, der Zugang funktioniert."
                                 << "Neuen Zugangslink schicken"
                                 << "Neuen Zugangslink schicken|Es geht eine E-Mail an max@muster.de.";
        QTest::newRow("ohne Adresse") << QByteArray("{'hat_passwort':false,'email':''}") << "Hat noch kein Passwort gesetzt."
                                      << "Einladung schicken" << "Einladung schicken|Es geht eine E-Mail an den Freelancer.";
    }
    void passwortUndKnopf()
    {
        QFETCH(QByteArray, aenderung);
        QFETCH(QString, zeile);
        QFETCH(QString, knopf);
        QFETCH(QString, frage);
        FreelancerSeitenUmgebung u;
        // "null" in the fixture means: the key is missing.
        QByteArray antwort = maxMuster(aenderung.constData());
        // The pattern includes the comma after the value, so it needs compact JSON in which
        // another key follows. If it did not match, replace() would change nothing and the page
        // would get null instead of a missing key.
        antwort.replace(R"("hat_passwort":null,)", "");
        QVERIFY(u.oeffne(antwort));
        const QStringList texte = u.texteDer("karte-zugang");
        QVERIFY2(texte.contains(zeile), qPrintable(texte.join(u'|')));
        auto *einladen = u.warteAuf<Knopf>(QStringLiteral("zugang-einladen"));
        QCOMPARE(einladen->text(), knopf);
        klicke(einladen);
        // The fetched variable hides the function of the same name; the leading :: finds the
        // function through the using directives at file scope.
        QCOMPARE(::frage(), frage);
        antworte(false);
    }

    void einladen()
    {
        FreelancerSeitenUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/einladen",
                       Antwort::json(ausHochkomma("{'meldung':'Die Einladung ging an max@muster.de.'}")));
        QVERIFY(u.oeffne());
        const int gelesen = u.gelesen();
        klicke(u.warteAuf(QStringLiteral("zugang-einladen")));
        antworte(true);
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Die Einladung ging an max@muster.de."); }));
        QCOMPARE(schreibwege(u.server), QStringList({"/freelancer/12/einladen "}));
        QVERIFY(warteBis([&] { return u.gelesen() == gelesen + 1; }));
    }

    // One busy flag for both actions: while the invitation goes, "Setzen" waits too.
    void einFlagFuerBeide()
    {
        FreelancerSeitenUmgebung u;
        // The answer is held back for 300 ms so that the disabled buttons can be seen. As "[]" has
        // no 'meldung', the page falls back to "Keine Antwort vom Server."
        u.server.route("POST", "/api/v1/freelancer/12/einladen", Antwort::json("[]").verzoegert(300));
        QVERIFY(u.oeffne());
        auto *setzen = u.warteAuf<Knopf>(QStringLiteral("status-setzen"));
        auto *einladen = u.warteAuf<Knopf>(QStringLiteral("zugang-einladen"));
        klicke(einladen);
        antworte(true);
        QVERIFY(warteBis([&] { return !setzen->isEnabled(); }));
        QVERIFY(!einladen->isEnabled());
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Keine Antwort vom Server."); }));
        // Checked without waiting: both buttons must be enabled again by the time the message
        // stands.
        QVERIFY(setzen->isEnabled());
        QVERIFY(einladen->isEnabled());
    }

    void freischaltenFragtErst()
    {
        FreelancerSeitenUmgebung u;
        // The answer holds the freelancer one level down and beside him the result of the
        // invitation, whose 'meldung' is appended to the page's own sentence about the status.
        u.server.route("POST", "/api/v1/freelancer/12/status",
                       Antwort::json(ausHochkomma("{'freelancer':{'id':12,'status':'aktiv'},"
                                                  "'einladung':{'meldung':'Einladung an max@muster.de geschickt.'}}")));
        QVERIFY(u.oeffne(maxMuster("{'status':'eingeladen','hat_passwort':false}")));
        // The key of the box ends in the status the server gave, not in the chosen one. It is
        // still "status-eingeladen" after "Aktiv" is picked and becomes "status-aktiv" only with
        // the next reading.
        waehle(u.warteAuf<QComboBox>(QStringLiteral("status-eingeladen")), QStringLiteral("Aktiv"));
        klicke(u.warteAuf(QStringLiteral("status-setzen")));
        // Setting "Aktiv" for someone who is not active yet and has no password sends an e-mail,
        // so the page asks before it writes.
        QCOMPARE(frage(), "Freischalten|Hat noch kein Passwort gesetzt – es geht gleich eine Einladung an max@muster.de.");
        antworte(false);
        QTest::qWait(30);
        QVERIFY(schreibwege(u.server).isEmpty());
        // The choice stays as chosen.
        QCOMPARE(u.warteAuf<QComboBox>(QStringLiteral("status-eingeladen"))->currentText(), "Aktiv");

        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(maxMuster("{'status':'aktiv'}")));
        klicke(u.warteAuf(QStringLiteral("status-setzen")));
        antworte(true);
        QVERIFY(warteBis([&] {
            return u.meldung() == QStringLiteral("Status auf «Aktiv» gesetzt. Einladung an max@muster.de geschickt.");
        }));
        QCOMPARE(schreibwege(u.server), QStringList({R"(/freelancer/12/status {"status":"aktiv"})"}));
        QVERIFY(u.warteAuf(QStringLiteral("status-aktiv")));
    }

    void ohneFrageUndOhneEinladung_data()
    {
        QTest::addColumn<QByteArray>("freelancer");
        QTest::addColumn<QString>("wahl");
        QTest::addColumn<QString>("meldung");
        // Each row drops one of the conditions for the question: already active, password set,
        // target not "Aktiv".
        QTest::newRow("schon aktiv") << QByteArray("{'status':'aktiv','hat_passwort':false}") << "Aktiv"
                                     << "Status auf «Aktiv» gesetzt.";
        QTest::newRow("mit Passwort") << QByteArray("{'status':'gesperrt','hat_passwort':true}") << "Aktiv"
                                      << "Status auf «Aktiv» gesetzt.";
        QTest::newRow("sperren") << QByteArray("{'status':'eingeladen'}") << "Gesperrt" << "Status auf «Gesperrt» gesetzt.";
    }
    void ohneFrageUndOhneEinladung()
    {
        QFETCH(QByteArray, freelancer);
        QFETCH(QString, wahl);
        QFETCH(QString, meldung);
        FreelancerSeitenUmgebung u;
        // 'einladung' is a text here and not an object with a 'meldung', so nothing is appended to
        // the message.
        u.server.route("POST", "/api/v1/freelancer/12/status", Antwort::json(ausHochkomma("{'id':12,'einladung':'nein'}")));
        QVERIFY(u.oeffne(maxMuster(freelancer.constData())));
        const QString status = JsonWert::ausJson(maxMuster(freelancer.constData()))["freelancer"]["status"].toText();
        waehle(u.warteAuf<QComboBox>(QStringLiteral("status-") + status), wahl);
        klicke(u.warteAuf(QStringLiteral("status-setzen")));
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        QVERIFY(!findeDialog(QStringLiteral("frage"), 50));
    }

    void statusFehler()
    {
        FreelancerSeitenUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/status",
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Status unbekannt.")}));
        QVERIFY(u.oeffne());
        const int gelesen = u.gelesen();
        // Nothing is chosen before the click, so the status already set is sent and the server
        // refuses it.
        klicke(u.warteAuf(QStringLiteral("status-setzen")));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Status unbekannt."); }));
        QTest::qWait(30);
        // A refused status leaves nothing new to show, so the page does not read again, unlike
        // after the 404 on a deletion.
        QCOMPARE(u.gelesen(), gelesen);
        QVERIFY(u.warteAuf<Knopf>(QStringLiteral("status-setzen"))->isEnabled());
    }

    void unbekannterStatus()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster("{'status':'archiv'}")));
        // A status outside the list selects nothing instead of falling on the first entry, which
        // "Setzen" could then send by mistake. The badge shows the raw word in the neutral kind.
        QCOMPARE(u.warteAuf<QComboBox>(QStringLiteral("status-archiv"))->currentIndex(), -1);
        QCOMPARE(u.warteAuf<StatusMarke>(QStringLiteral("freelancer-status"))->text(), "archiv");
        QCOMPARE(u.warteAuf<StatusMarke>(QStringLiteral("freelancer-status"))->art(), MarkenArt::neutral);
    }

    // The server's new status replaces the choice; a reading with the same status keeps it.
    void neuerStatusSetztWahlZurueck()
    {
        FreelancerSeitenUmgebung u;
        QVERIFY(u.oeffne(maxMuster("{'status':'eingeladen'}")));
        waehle(u.warteAuf<QComboBox>(QStringLiteral("status-eingeladen")), QStringLiteral("Gesperrt"));
        freelancer_screen::freelancerNeuLaden(u.container, 12);
        // oeffne() made the first reading, so 2 means the reload has been asked for. The short
        // wait lets the page take in the answer before the choice is checked.
        QVERIFY(warteBis([&] { return u.gelesen() == 2; }));
        QTest::qWait(30);
        QCOMPARE(u.warteAuf<QComboBox>(QStringLiteral("status-eingeladen"))->currentText(), "Gesperrt");

        u.server.route("GET", "/api/v1/freelancer/12", Antwort::json(maxMuster("{'status':'wartet'}")));
        freelancer_screen::freelancerNeuLaden(u.container, 12);
        // The new status gives the box a new key, so finding "status-wartet" also shows that the
        // answer has been taken in.
        auto *wahl = u.warteAuf<QComboBox>(QStringLiteral("status-wartet"));
        QVERIFY(wahl);
        QCOMPARE(wahl->currentText(), "Wartet auf Freigabe");
    }
};

QUORVEL_TEST(FreelancerAbwesendTest)
QUORVEL_TEST(FreelancerZugangTest)
#include "test_freelancer_seite_aktionen.moc"

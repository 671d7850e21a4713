/*
 * Tests the freelancer form from opening to saving, for a new freelancer and for freelancer 12.
 * Most tests open it through FormularUmgebung, fill it by key and mouse, press save and then
 * compare the requests the server got, the navigation target and the message. Saving runs in
 * steps: local checks, then the record, then the trades, and a failed step holds back those after
 * it. The last tests cover the idempotency key of a creation and the right needed to see the form
 * at all.
 */
#include "core/ui/auswahlfeld.h"
#include "core/ui/fehlerkasten.h"
#include "core/ui/feld.h"
#include "core/ui/knopf.h"
#include "core/ui/meldungsleiste.h"
#include "core/ui/zeilentext.h"
#include "features/freelancer/presentation/freelancer_formular.h"
#include "features/freelancer/presentation/freelancer_formular_screen.h"
#include "formulartest.h"
#include "navigation/navigationcontroller.h"
#include "shell/shelltest.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// The hint line under a field of the form.
QString hinweisUnter(QWidget *eingabe)
{
    // Climbs from the input, itself included, to the nearest FeldHuelle and reads its lower line.
    // A null input, an input outside such a field and a field without that line all give an empty
    // text.
    for (QWidget *w = eingabe; w; w = w->parentWidget()) {
        if (auto *feld = qobject_cast<FeldHuelle *>(w))
            return feld->zeileUnten() ? feld->zeileUnten()->text() : QString();
    }
    return QString();
}

} // namespace

// The tests share no state: each builds its own environment with its own server and container.
class FreelancerFormularTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void neuOderBearbeiten_data()
    {
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QString>("krume");
        QTest::addColumn<QString>("titel");
        QTest::addColumn<QString>("hinweis");
        QTest::addColumn<QString>("knopf");
        QTest::newRow("neu") << true << "Anlegen" << "Freelancer anlegen"
                             << "An diese Adresse geht die Einladung, sobald ihr speichert." << "Anlegen und einladen";
        // The crumb shows the freelancer's name when editing, and the hint warns that the address
        // is also his login.
        QTest::newRow("bearbeiten") << false << "Max Muster" << "Freelancer bearbeiten"
                                    << "Zugleich sein Zugang zum Portal. Ändert ihr sie, meldet er sich künftig damit an."
                                    << "Speichern";
    }
    void neuOderBearbeiten()
    {
        QFETCH(bool, neu);
        QFETCH(QString, krume);
        QFETCH(QString, titel);
        QFETCH(QString, hinweis);
        QFETCH(QString, knopf);
        FormularUmgebung u;
        QVERIFY(u.oeffne(neu ? std::nullopt : std::optional<qint64>(12)));
        QCOMPARE(finde<ZeilenText>(QStringLiteral("brotkrumen-titel"), u.fenster.get())->text(), krume);
        QCOMPARE(finde<QLabel>(QStringLiteral("formular-titel"), u.fenster.get())->text(), titel);
        QCOMPARE(hinweisUnter(finde(QStringLiteral("email"), u.fenster.get())), hinweis);
        QCOMPARE(finde<Knopf>(QStringLiteral("formular-speichern"), u.fenster.get())->text(), knopf);
        // "Deutschland" is a default for new freelancers only. The record of freelancer 12 has no
        // country, and the form must leave that empty instead of filling it in.
        QCOMPARE(finde<QLineEdit>(QStringLiteral("country"), u.fenster.get())->text(), neu ? "Deutschland" : "");
        QVERIFY(QApplication::focusWidget() == finde(QStringLiteral("first_name"), u.fenster.get()));
        if (neu)
            speichereBild(u.fenster.get(), QStringLiteral("freelancer-formular-neu"));
        else // the whole form, also what lies below the window
            speichereBild(u.fenster->findChild<QScrollArea *>()->widget(), QStringLiteral("freelancer-formular-bearbeiten"));
        // Nothing is squeezed: the column of at most 980 px is measured at its own width.
        for (Feld *feld : u.fenster->findChildren<Feld *>())
            QVERIFY2(feld->height() >= feld->minimumSizeHint().height(), qPrintable(feld->eingabe()->objectName()));
    }

    void nurAktiveGewerkeUndSkills()
    {
        FormularUmgebung u;
        QVERIFY(u.oeffne(12));
        QVERIFY(!finde(QStringLiteral("gewerk-9"), u.fenster.get())); // Pyro is inactive, though he has it
        QVERIFY(!finde(QStringLiteral("skill-6"), u.fenster.get()));
        QVERIFY(finde<QCheckBox>(QStringLiteral("gewerk-1"), u.fenster.get())->isChecked());
        // The record holds the number 450; the form shows rates with a comma and two decimals.
        QCOMPARE(finde<QLineEdit>(QStringLiteral("satz-1"), u.fenster.get())->text(), "450,00");
        QVERIFY(!finde<QCheckBox>(QStringLiteral("gewerk-2"), u.fenster.get())->isChecked());
        QCOMPARE(finde<QComboBox>(QStringLiteral("stufe-3"), u.fenster.get())->currentText(), "Spezialist");
        // Not rated yet: "Solide", not ticked.
        QCOMPARE(finde<QComboBox>(QStringLiteral("stufe-4"), u.fenster.get())->currentText(), "Solide");
        QVERIFY(!finde<QCheckBox>(QStringLiteral("skill-4"), u.fenster.get())->isChecked());
    }

    void ohneAktivesGewerkNurDerHinweis()
    {
        // The answer is not empty, but its one trade is inactive, so no checkbox may appear while
        // the hint text still does.
        FormularUmgebung u("[{'id':9,'name':'Pyro','is_active':0}]");
        QVERIFY(u.oeffne());
        QVERIFY(!finde(QStringLiteral("gewerk-9"), u.fenster.get()));
        QVERIFY(texteIn(u.fenster.get()).contains(QStringLiteral(
            "Der Freelancer pflegt das im Portal selbst. Ihr könnt es hier überschreiben – etwa wenn ihr am Telefon etwas "
            "anderes vereinbart habt.")));
    }

    void pruefungVorDemSenden()
    {
        FormularUmgebung u;
        QVERIFY(u.oeffne());
        u.speichern();
        // Both errors come from one press, in the order of this list. The missing first name is
        // not an error.
        QCOMPARE(u.fehler(),
                 QStringList({"Bitte den Nachnamen eingeben.",
                              "Bitte eine E-Mail-Adresse eingeben – ohne sie gibt es keinen Zugang."}));
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("  Muster "));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("max@muster.de"));
        u.hake(QStringLiteral("gewerk-1"));
        // The point separates thousands in the form's own rates, as in "1.200,00", so "65.0" is
        // refused and not read as a number. The new error list replaces the old one, which also
        // shows that name and address now pass.
        u.tippeIn(QStringLiteral("satz-1"), QStringLiteral("65.0"));
        u.speichern();
        QCOMPARE(u.fehler(),
                 QStringList({"«Tagessatz Licht»: bitte als Zahl mit Komma eingeben, z. B. 650,50."}));
        // A request would need a moment to arrive, so the empty list means something only after
        // this wait.
        QTest::qWait(50);
        QVERIFY(u.schreibwege().isEmpty());
    }

    void verlassenFragtErst_data()
    {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("Brotkrume") << "brotkrumen-bereich" << zielText(BereichZiel{Bereich::freelancer});
        QTest::newRow("Gewerke") << "formular-gewerke" << zielText(GewerkeZiel{});
    }
    void verlassenFragtErst()
    {
        QFETCH(QString, weg);
        QFETCH(QString, ziel);
        FormularUmgebung u;
        QVERIFY(u.oeffne(12));
        const QString hier = u.ziel();
        // One changed field is enough for the form to ask before it is left.
        u.tippeIn(QStringLiteral("first_name"), QStringLiteral("Maximilian"));
        klicke(finde(weg, u.fenster.get()));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), "Änderungen verwerfen?");
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("frage")); }));
        // Cancelling must keep both the target and the typed text.
        QCOMPARE(u.ziel(), hier);
        QCOMPARE(finde<QLineEdit>(QStringLiteral("first_name"), u.fenster.get())->text(), "Maximilian");

        // The second click has to ask again, as the cancelled question must not count as consent.
        // Only confirming leads to the target.
        klicke(finde(weg, u.fenster.get()));
        frage = findeDialog(QStringLiteral("frage"));
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.ziel() == ziel; }));
    }

    void ohneAenderungNichtsGesendet()
    {
        FormularUmgebung u;
        QVERIFY(u.oeffne(12));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Nichts geändert."); }));
        // Saving without a change still leaves the form for the page of freelancer 12, but sends
        // nothing.
        QCOMPARE(u.ziel(), zielText(FreelancerZiel{12}));
        QVERIFY(u.schreibwege().isEmpty());
    }

    void anlegenMitGewerk()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer",
                       Antwort::json(ausHochkomma("{'freelancer':{'id':31,'first_name':'Eva','last_name':'Kraft'},"
                                           "'einladung':{'meldung':'Die Einladung ist raus.'}}")));
        // The path holds the id 31 from the answer to the creation, so the trades can only be sent
        // after it.
        u.server.route("POST", "/api/v1/freelancer/31/gewerke", Antwort::json(ausHochkomma("{'freelancer':{'id':31}}")));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("first_name"), QStringLiteral("Eva"));
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("Kraft"));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("eva@kraft.de"));
        // C1 is ticked before B, yet the record below carries ["B","C1"]: the order of the clicks
        // does not decide the order sent.
        u.hake(QStringLiteral("klasse-C1"));
        u.hake(QStringLiteral("klasse-B"));
        u.hake(QStringLiteral("gewerk-1"));
        u.tippeIn(QStringLiteral("satz-1"), QStringLiteral("650,5"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{31}); }));
        const QStringList wege = u.schreibwege();
        QCOMPARE(wege.size(), 2);
        // A creation sends the whole record, with untouched fields as empty texts, whereas an edit
        // sends only what changed.
        QCOMPARE(wege.at(0), "/freelancer "
                             R"({"first_name":"Eva","last_name":"Kraft","company":"","email":"eva@kraft.de","phone":"",)"
                             R"("birthdate":"","street":"","zip":"","city":"","country":"Deutschland","vat_id":"",)"
                             R"("licence_note":"","notes":"","licence":["B","C1"],"vehicles":[]})");
        // The rate goes out as typed, "650,5", not as a number and not filled up to two decimals.
        QCOMPARE(wege.at(1), R"(/freelancer/31/gewerke {"gewerke":[{"trade_id":"1","satz":"650,5","note":""}]})");
        // Only the creation carries an idempotency key, 36 characters long. On the request for the
        // trades the header is missing, which reads as size 0.
        for (const auto &a : u.server.anfragen()) {
            if (a.methode == "POST")
                QCOMPARE(a.header("Idempotency-Key").size(), a.pfad == QStringLiteral("/api/v1/freelancer") ? 36 : 0);
        }
        // The message joins the name with the invitation text from the server's answer.
        QCOMPARE(u.meldung(), "Freelancer «Eva Kraft» angelegt. Die Einladung ist raus.");
    }

    // After the creation the page opens even when the trades fail; the failure is told.
    void gewerkeScheiternNachDemAnlegen()
    {
        FormularUmgebung u;
        // Here the record comes bare, without the "freelancer" wrapper used in anlegenMitGewerk;
        // the form has to find the id in both shapes.
        u.server.route("POST", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'id':31,'last_name':'Kraft'}")));
        u.server.route("POST", "/api/v1/freelancer/31/gewerke",
                       Antwort::fehler(422, QStringLiteral("kaputt"), {QStringLiteral("Satz zu hoch.")}));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("Kraft"));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("k@kraft.de"));
        u.hake(QStringLiteral("gewerk-2"));
        u.hake(QStringLiteral("skill-3"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{31}); }));
        // The name is the last name alone, with no gap for the missing first name, and the
        // server's own reason ends the message.
        QCOMPARE(u.meldung(), "Freelancer «Kraft» angelegt. Gewerke/Einstufung nicht gespeichert: Satz zu hoch.");
        QCOMPARE(u.schreibwege().size(), 2); // no skills after the failed trades
    }

    // The trades the form does not offer go back unchanged; only what changed is sent.
    void inaktiveZuordnungBleibt()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/gewerke", Antwort::json(ausHochkomma(formularMaxJson)));
        QVERIFY(u.oeffne(12));
        u.tippeIn(QStringLiteral("satz-1"), QStringLiteral("500"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{12}); }));
        // The request carries the full list of trades, so Pyro must be in it although the form
        // shows no checkbox for it. Its 1200 goes back in the form's notation as "1.200,00"
        // together with its note, while Licht has the new "500" as typed. The single entry also
        // shows that neither the record nor the skills were sent.
        QCOMPARE(u.schreibwege(),
                 QStringList({R"(/freelancer/12/gewerke {"gewerke":[{"trade_id":"1","satz":"500","note":""},)"
                              R"({"trade_id":"9","satz":"1.200,00","note":"Schein"}]})"}));
        QCOMPARE(u.meldung(), "Gespeichert.");
    }

    void aenderungDesNamensGehtAlsPaar()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/bearbeiten", Antwort::json(ausHochkomma(formularMaxJson)));
        QVERIFY(u.oeffne(12));
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("Mustermann"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{12}); }));
        // Only the last name was changed, but the first name goes with it; no other field of the
        // record does.
        QCOMPARE(u.schreibwege(), QStringList({R"(/freelancer/12/bearbeiten {"last_name":"Mustermann","first_name":"Max"})"}));
    }

    // A repetition the user declined, and a second press: one creation, one key.
    void einSchluesselJeFormular()
    {
        FormularUmgebung u;
        // A 409 with "in_arbeit" leaves open whether the creation went through, so the form asks
        // whether to try again.
        u.server.route("POST", "/api/v1/freelancer", Antwort::fehler(409, QStringLiteral("in_arbeit")));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("Kraft"));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("k@kraft.de"));
        u.speichern();
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        auto *formular = finde<FreelancerFormular>(QStringLiteral("neu"), u.fenster.get());
        // Declining ends the first attempt; the second press comes only once the form is no longer
        // busy.
        QVERIFY(warteBis([formular] { return !formular->beschaeftigt(); }));

        u.server.route("POST", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'id':31,'last_name':'Kraft'}")));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{31}); }));
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/freelancer"));
        QCOMPARE(schluessel.size(), 2);
        // The set drops duplicates: two requests but one distinct key mean that the second press
        // repeated the first creation.
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
        // Nothing ticked: only the record is sent.
        QCOMPARE(u.schreibwege().size(), 2);
    }

    // A creation the server refused (4xx) makes the next press a new creation.
    void abgelehntHeisstNeuerSchluessel()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer",
                       Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Die E-Mail-Adresse ist schon vergeben.")}));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("Kraft"));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("k@kraft.de"));
        u.speichern();
        auto *formular = finde<FreelancerFormular>(QStringLiteral("neu"), u.fenster.get());
        // The error appears when the refusal has been handled; pressing again earlier would not
        // test a second creation.
        QVERIFY(warteBis([formular] { return !formular->fehler().isEmpty(); }));
        QCOMPARE(formular->fehler(), QStringList({"Die E-Mail-Adresse ist schon vergeben."}));
        QVERIFY(!formular->beschaeftigt());
        u.speichern();
        u.server.warteAufAnfragen(u.server.anfragen().size() + 1);
        const QList<QByteArray> schluessel = idempotenzSchluessel(u.server, QStringLiteral("/api/v1/freelancer"));
        // Two distinct keys prove two separate creations. In einSchluesselJeFormular the same
        // count is 1, as the outcome there was open.
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 2);
    }

    // The shell builds the form only with "crew.edit"; without it nothing is asked.
    void nurMitCrewEdit()
    {
        // FormularUmgebung builds the form's screen directly and would pass by the check of
        // rights, so this test goes through the shell.
        ShellUmgebung u;
        QVERIFY(u.meldeAn(R"({"id":1,"role":"disposition","rechte":["crew.view"]})"));
        u.zeigeShell();
        u.nav().zeigeFreelancerFormular(12);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("recht-fehlt"), u.shell.get()) != nullptr; }));
        QTest::qWait(50);
        // Just the sign-in request is allowed. A read of trades, skills or freelancer 12 would
        // mean that the form was built in spite of the missing right.
        for (const auto &anfrage : u.server.anfragen())
            QVERIFY2(anfrage.pfad == QStringLiteral("/api/v1/auth/me"), qPrintable(anfrage.pfad));
    }
};

QUORVEL_TEST(FreelancerFormularTest)
#include "test_freelancer_formular.moc"

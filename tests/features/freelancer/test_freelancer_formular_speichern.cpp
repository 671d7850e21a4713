/*
 * Drives the freelancer form against a fake HTTP server and checks what saving sends, what it
 * reports and where it leads. Tests register the answers, open the form, type into fields by
 * object name and save; because answers arrive through the event loop, they wait with warteBis
 * before comparing the log of write requests. FormularUmgebung holds the form alone, while
 * ShellFormular puts it into the signed-in shell so that leaving it can be tried. The navigation
 * target tells the outcome: the freelancer's page after a complete save, still the form after a
 * refused one.
 */
#include "core/api/einmalig.h"
#include "core/ui/knopf.h"
#include "formulartest.h"
#include "shell/shelltest.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Whether the form is still busy (both buttons rest).
bool beschaeftigt(FormularUmgebung &u)
{
    // The lookup names freelancer 12, so this helper fits only tests that opened the form with
    // oeffne(12); the form for a new freelancer is found under "neu".
    return finde<FreelancerFormular>(QStringLiteral("freelancer-12"), u.fenster.get())->beschaeftigt();
}

// The form inside the signed-in shell, on freelancer 12's form.
struct ShellFormular : ShellUmgebung
{
    // Passing nullopt opens the empty form. The result is false when sign-in fails or the form
    // does not appear in time, so callers wrap it in QVERIFY before they look up any field.
    bool oeffne(std::optional<qint64> id)
    {
        // The answers are registered before the shell is shown, because its pages may start
        // loading as soon as they exist.
        server.route("GET", "/api/v1/gewerke", Antwort::json(ausHochkomma(formularGewerkeJson)));
        server.route("GET", "/api/v1/skills", Antwort::json(ausHochkomma(formularSkillsJson)));
        server.route("GET", "/api/v1/freelancer/12", Antwort::json(ausHochkomma(formularMaxJson)));
        server.route("GET", "/api/v1/freelancer", Antwort::json(ausHochkomma("{'freelancer':[]}")));
        if (!meldeAn(nutzerMit(alleRechte)))
            return false;
        zeigeShell();
        // Visiting the list first gives the history an entry before the form. The tests for the
        // back arrow and for "Abbrechen" rely on it as the place to return to.
        nav().geheZu(Bereich::freelancer);
        nav().zeigeFreelancerFormular(id);
        // The object name depends on the id: 12 gives "freelancer-12", nullopt gives "neu". Once
        // the widget is found, the fields inside it can be looked up.
        return warteBis([&] {
            return finde(id ? QStringLiteral("freelancer-%1").arg(*id) : QStringLiteral("neu"), shell.get()) != nullptr;
        });
    }
    QString ziel() { return zielText(stand().aktuell); }
};

} // namespace

// Qt Test runs the private slots and pairs each one with the slot of the same name plus "_data",
// so both must be renamed together. Q_OBJECT in a .cpp file also needs the .moc include at the
// end.
class FreelancerFormularSpeichernTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only what changed goes to the server, each list only when its choices changed.
    void nurWasGeaendertWurde_data()
    {
        // "feld" and "text" name a field and what is typed into it, "haken" a box to tick; an
        // empty string skips that step. "wege" lists the expected write requests in order, path
        // and body together.
        QTest::addColumn<QString>("feld");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("haken");
        QTest::addColumn<QStringList>("wege");
        QTest::newRow("Telefon") << "phone" << "0171 555" << ""
                                 << QStringList({R"(/freelancer/12/bearbeiten {"phone":"0171 555"})"});
        // One changed note sends the complete skill list: skill 6 was not touched and still goes
        // along with its level 1.
        QTest::newRow("Notiz eines Skills")
            << "skill-notiz-3" << "Pult" << ""
            << QStringList({R"(/freelancer/12/skills {"skills":[{"skill_id":"3","level":"4","note":"Pult"},)"
                            R"({"skill_id":"6","level":"1","note":""}]})"});
        // A ticked trade without a rate goes out with an empty "satz". The stored trades 1 and 9
        // accompany it with their rates as German text, such as 1.200,00.
        QTest::newRow("angehakt ohne Satz")
            << "" << "" << "gewerk-2"
            << QStringList({R"(/freelancer/12/gewerke {"gewerke":[{"trade_id":"1","satz":"450,00","note":""},)"
                            R"({"trade_id":"2","satz":"","note":""},{"trade_id":"9","satz":"1.200,00","note":"Schein"}]})"});
        // A rate in the field of an unticked trade is no change, whatever it says.
        QTest::newRow("Satz ohne Haken") << "satz-2" << "abc" << "" << QStringList();
    }
    void nurWasGeaendertWurde()
    {
        QFETCH(QString, feld);
        QFETCH(QString, text);
        QFETCH(QString, haken);
        QFETCH(QStringList, wege);
        FormularUmgebung u;
        // The wildcard accepts the record, the trades and the skills alike. A needless request
        // would therefore succeed and show up in the log, where the comparison with "wege" catches
        // it.
        u.server.route("POST", "/api/v1/freelancer/12/*", Antwort::json(ausHochkomma(formularMaxJson)));
        QVERIFY(u.oeffne(12));
        if (!feld.isEmpty())
            u.tippeIn(feld, text);
        if (!haken.isEmpty())
            u.hake(haken);
        u.speichern();
        // Even a save without changes leads to the freelancer's page, so reaching it marks the end
        // of saving in every row. Reading the log earlier could miss a request.
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{12}); }));
        QCOMPARE(u.schreibwege(), wege);
        QCOMPARE(u.meldung(), wege.isEmpty() ? "Nichts geändert." : "Gespeichert.");
    }

    // Blanks count as empty; the form goes back to its top to show why nothing was sent.
    void leereFelderUndNachOben()
    {
        FormularUmgebung u;
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("   "));
        u.tippeIn(QStringLiteral("email"), QStringLiteral(" "));
        QScrollBar *leiste = u.fenster->findChild<QScrollArea *>()->verticalScrollBar();
        leiste->setValue(leiste->maximum());
        // The form must be taller than its window here; otherwise the bar would stand at 0 from
        // the start and the later check for 0 would prove nothing.
        QVERIFY(leiste->value() > 0);
        u.speichern();
        // Both objections appear after a single save, the last name before the e-mail.
        QCOMPARE(u.fehler(), QStringList({"Bitte den Nachnamen eingeben.",
                                          "Bitte eine E-Mail-Adresse eingeben – ohne sie gibt es keinen Zugang."}));
        QVERIFY(warteBis([&] { return leiste->value() == 0; }));
        // A request that is never sent cannot be waited for, so this pause gives a wrongly sent
        // one time to reach the log.
        QTest::qWait(30);
        QVERIFY(u.schreibwege().isEmpty());
        speichereBild(u.fenster.get(), QStringLiteral("freelancer-formular-fehler"));
    }

    // The record reached the server, the trades did not: the form tells, reads him again and
    // sends only the trades the next time.
    void teilweiseGespeichert()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/bearbeiten", Antwort::json(ausHochkomma(formularMaxJson)));
        // Only the second step fails. The message expected below is the entry from the answer's
        // list, not the code "kaputt".
        u.server.route("POST", "/api/v1/freelancer/12/gewerke",
                       Antwort::fehler(422, QStringLiteral("kaputt"), {QStringLiteral("Satz zu hoch.")}));
        QVERIFY(u.oeffne(12));
        u.tippeIn(QStringLiteral("phone"), QStringLiteral("0171 555"));
        u.tippeIn(QStringLiteral("satz-1"), QStringLiteral("5.000"));
        // Counted after opening, so the first load is already included and the reread after the
        // failure makes exactly one more.
        const int vorher = u.gelesen();
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Satz zu hoch."); }));
        QVERIFY(!beschaeftigt(u));
        QVERIFY(warteBis([&] { return u.gelesen() == vorher + 1; }));
        QCOMPARE(u.ziel(), zielText(FreelancerFormZiel{12}));
        QCOMPARE(u.schreibwege().size(), 2);

        // The emptied log makes the comparison below see only the second attempt, and the new
        // route replaces the refusing answer for the same path.
        u.server.leereLog();
        u.server.route("POST", "/api/v1/freelancer/12/gewerke", Antwort::json(ausHochkomma(formularMaxJson)));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{12}); }));
        // The rate typed before the failure survives the reread and goes out as typed, 5.000,
        // while trade 9 keeps its stored rate and note. No request for the record appears, since
        // that part is already saved.
        QCOMPARE(u.schreibwege(),
                 QStringList({R"(/freelancer/12/gewerke {"gewerke":[{"trade_id":"1","satz":"5.000","note":""},)"
                              R"({"trade_id":"9","satz":"1.200,00","note":"Schein"}]})"}));
    }

    // The server's objections to the input stand in the error box; the form stays, and the
    // freelancer is read again.
    void pruefungDesServers()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer/12/bearbeiten",
                       Antwort::fehler(422, QStringLiteral("validation"),
                                       {QStringLiteral("Die E-Mail-Adresse ist schon vergeben."), QStringLiteral("Die PLZ passt nicht.")}));
        QVERIFY(u.oeffne(12));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("eva@kraft.de"));
        const int vorher = u.gelesen();
        u.speichern();
        QVERIFY(warteBis([&] { return !u.fehler().isEmpty(); }));
        QCOMPARE(u.fehler(), QStringList({"Die E-Mail-Adresse ist schon vergeben.", "Die PLZ passt nicht."}));
        QVERIFY(!beschaeftigt(u));
        QVERIFY(warteBis([&] { return u.gelesen() == vorher + 1; }));
        // Here the first request is refused and nothing has been saved, so the objections stand in
        // the error box alone. In teilweiseGespeichert the record was already saved, and the
        // objection comes as a message instead.
        QCOMPARE(u.meldung(), "");
        QCOMPARE(u.ziel(), zielText(FreelancerFormZiel{12}));
        QCOMPARE(finde<QLineEdit>(QStringLiteral("email"), u.fenster.get())->text(), "eva@kraft.de");
    }

    // A 2xx whose answer lacks the freelancer: the save happened; the form says so and reads the
    // freelancer again instead of reporting a failure.
    void antwortOhneFreelancer()
    {
        FormularUmgebung u;
        // The answer has a status but no id, and a freelancer cannot be read without one.
        u.server.route("POST", "/api/v1/freelancer/12/bearbeiten", Antwort::json(ausHochkomma("{'freelancer':{'status':'aktiv'}}")));
        QVERIFY(u.oeffne(12));
        const int vorher = u.gelesen();
        u.tippeIn(QStringLiteral("phone"), QStringLiteral("0171 555"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.meldung() == einmalig::erledigtOhneAntwort(); }));
        QVERIFY(warteBis([&] { return u.gelesen() > vorher; }));
        QVERIFY(!beschaeftigt(u));
        QCOMPARE(u.ziel(), zielText(FreelancerFormZiel{12}));
    }

    // A new freelancer with a ticked trade and skill: the record with its key, then the trades,
    // then the skills; the page opens without a question.
    void anlegenOhneFrageDanach()
    {
        FormularUmgebung u;
        u.server.route("POST", "/api/v1/freelancer",
                       Antwort::json(ausHochkomma("{'freelancer':{'id':31,'first_name':'Max','last_name':'Muster'},"
                                                  "'einladung':{'meldung':'Einladung an max@muster.de ist unterwegs.'}}")));
        // The id 31 from the first answer has to appear in the paths of the trades and skills;
        // requests for any other id would not match this route.
        u.server.route("POST", "/api/v1/freelancer/31/*", Antwort::json(ausHochkomma("{'id':31}")));
        QVERIFY(u.oeffne());
        u.tippeIn(QStringLiteral("first_name"), QStringLiteral("Max"));
        u.tippeIn(QStringLiteral("last_name"), QStringLiteral("Muster"));
        u.tippeIn(QStringLiteral("email"), QStringLiteral("max@muster.de"));
        // The skill is ticked before the trade, so the order checked below comes from the form and
        // not from the order of the clicks.
        u.hake(QStringLiteral("skill-4"));
        u.hake(QStringLiteral("gewerk-2"));
        u.speichern();
        QVERIFY(warteBis([&] { return u.ziel() == zielText(FreelancerZiel{31}); }));
        QCOMPARE(u.meldung(), "Freelancer «Max Muster» angelegt. Einladung an max@muster.de ist unterwegs.");
        const QStringList wege = u.schreibwege();
        QCOMPARE(wege.size(), 3);
        // Only the path of the first request is fixed here; its body is left open.
        QVERIFY(wege.at(0).startsWith(QStringLiteral("/freelancer {")));
        QCOMPARE(wege.at(1), R"(/freelancer/31/gewerke {"gewerke":[{"trade_id":"2","satz":"","note":""}]})");
        // A skill that is ticked without choosing a level goes out with level 2.
        QCOMPARE(wege.at(2), R"(/freelancer/31/skills {"skills":[{"skill_id":"4","level":"2","note":""}]})");
        // Once everything is saved, no check may stay registered, or the next navigation would ask
        // about discarding input that is already stored.
        QVERIFY(!u.container.read(verlassenSchutzProvider)->hatPruefung());
    }

    // Leaving through the sidebar or the history arrows with unsaved input asks first.
    void verlassenUeberDieShell_data()
    {
        // "weg" is the object name of the widget to click, "ziel" the target expected once the
        // input is discarded. Both rows end at the list, because oeffne visited it just before the
        // form.
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("Seitenleiste") << "seitenleiste-freelancer" << zielText(BereichZiel{Bereich::freelancer});
        QTest::newRow("zurück") << "kopfleiste-zurueck" << zielText(BereichZiel{Bereich::freelancer});
    }
    void verlassenUeberDieShell()
    {
        QFETCH(QString, weg);
        QFETCH(QString, ziel);
        ShellFormular u;
        QVERIFY(u.oeffne(12));
        const QString hier = u.ziel();
        auto *telefon = finde<QLineEdit>(QStringLiteral("phone"), u.shell.get());
        telefon->setFocus();
        tippe(telefon, QStringLiteral("0171"));
        klicke(finde(weg, u.shell.get()));
        QDialog *frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), frage)->text(), "Änderungen verwerfen?");
        QVERIFY(texteIn(frage).contains(QStringLiteral("Was hier eingetragen ist, wird nicht gespeichert.")));
        QCOMPARE(finde<Knopf>(QStringLiteral("frage-bestaetigen"), frage)->text(), "Verwerfen");
        klicke(finde(QStringLiteral("frage-abbrechen"), frage));
        // The first dialog must be gone before the second click, or the next findeDialog could
        // pick up the old one.
        QVERIFY(warteBis([] { return !finde<QDialog>(QStringLiteral("frage")); }));
        QCOMPARE(u.ziel(), hier);
        QCOMPARE(telefon->text(), "0171");

        // The same click has to ask again: cancelling keeps both the input and the check, and only
        // "Verwerfen" lets the navigation through.
        klicke(finde(weg, u.shell.get()));
        frage = findeDialog(QStringLiteral("frage"));
        QVERIFY(frage);
        klicke(finde(QStringLiteral("frage-bestaetigen"), frage));
        QVERIFY(warteBis([&] { return u.ziel() == ziel; }));
    }

    // Without a change nobody is asked; "Abbrechen" leads back where the form came from.
    void abbrechenOhneFrage_data()
    {
        QTest::addColumn<bool>("neu");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("neu") << true << zielText(BereichZiel{Bereich::freelancer});
        // Both forms are opened from the list, yet cancelling an edit leads to the page of
        // freelancer 12, while the empty form returns to the list.
        QTest::newRow("bearbeiten") << false << zielText(FreelancerZiel{12});
    }
    void abbrechenOhneFrage()
    {
        QFETCH(bool, neu);
        QFETCH(QString, ziel);
        ShellFormular u;
        QVERIFY(u.oeffne(neu ? std::nullopt : std::optional<qint64>(12)));
        klicke(finde(QStringLiteral("formular-abbrechen"), u.shell.get()));
        QVERIFY(warteBis([&] { return u.ziel() == ziel; }));
        QVERIFY(!findeDialog(QStringLiteral("frage"), 100));
    }
};

QUORVEL_TEST(FreelancerFormularSpeichernTest)
#include "test_freelancer_formular_speichern.moc"

/*
 * Opens the dispatch dialog for project 7 against a fake server and checks what it preselects,
 * what it posts and how it ends. A test builds a VersandUmgebung, registers the POST answer if it
 * needs one, opens the dialog, waits for the rows and then presses the controls. The environment
 * holds the running call, a guarded pointer to the dialog and the page behind it, so one test can
 * open the dialog twice. Outcomes are read from the notice, the recorded POST requests and the
 * dialog's own state, mostly by waiting, because answers arrive through the event loop.
 */
#include "core/ui/haken.h"
#include "dispotest.h"
#include "features/dispo/presentation/dispo_versand.h"
#include "support/einmalroute.h"
#include "support/schreibregel.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QSet>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString sendenPfad = QStringLiteral("/api/v1/projekte/7/dispo/senden");

// Single-quoted JSON, so it passes through ausHochkomma before it is served. Key c5 comes twice
// with different functions and has to end up as one recipient, "Licht, Rigging". The address of e2
// has no @, which makes that row impossible to select.
const char *beteiligte =
    "{'beteiligte':[{'art':'crew','key':'c5','funktion':'Licht','name':'Jana Berger','email':'jana@berger.de'},"
    "{'art':'crew','key':'c5','funktion':'Rigging','name':'Jana Berger','email':'jana@berger.de'},"
    "{'art':'hand','key':'h1','funktion':'Veranstalter','name':'Eva Brandt','firma':'Kulturamt','email':'eva@kassel.de'},"
    "{'art':'extern','key':'e2','funktion':'Hallentechnik','name':'Tom Keller','email':'tom at halle'}]}";

// Tests call oeffne first and check its result: the other helpers use dialog without testing it
// for null.
struct VersandUmgebung : DispoUmgebung
{
    bool oeffne(const QByteArray &antwort = ausHochkomma(beteiligte))
    {
        // The list answer has to be registered before the dialog is opened, since opening it
        // requests this path.
        server.route("GET", "/api/v1/projekte/7/dispo/beteiligte", Antwort::json(antwort));
        if (!meldeAn())
            return false;
        ausloeser = zeige<QWidget>([] { return new QWidget; });
        ausloeser->setObjectName(QStringLiteral("ausloeser"));
        return oeffneDialog();
    }
    // The dialog once more, from the same page.
    bool oeffneDialog()
    {
        // The new call is started before emplace destroys the previous one, because the argument
        // is evaluated first. The run is kept in a member so that it outlives this method while
        // the dialog is open.
        lauf.emplace(starte(dispo_versand::zeige(ausloeser, 7, container)));
        // The cast gives null both when no dialog was found and when the one found has another
        // type, so either case makes the method return false.
        dialog = qobject_cast<DispoVersand *>(findeDialog(QStringLiteral("dispo-versand")));
        return dialog != nullptr;
    }
    // The list is shown (its rows appear with the turn of the event loop after they were made).
    bool geladen()
    {
        // One visible checkbox is enough. Existence alone would not do, since a row can be there
        // before it is shown, and a click needs it visible.
        return warteBis([this] {
            for (Haken *h : dialog->findChildren<Haken *>()) {
                if (h->isVisible())
                    return true;
            }
            return false;
        });
    }
    Haken *haken(const char *key) { return finde<Haken>(QStringLiteral("dispo-empfaenger-") + QLatin1String(key), dialog); }
    void verschicken() { klicke(finde(QStringLiteral("dispo-verschicken"), dialog)); }

    std::optional<Lauf<void>> lauf;
    // Turns null by itself when the dialog is deleted. That is why the tests wait for "!u.dialog
    // || !u.dialog->isVisible()": a closed dialog may be hidden or already gone.
    QPointer<DispoVersand> dialog;
    QWidget *ausloeser = nullptr;
};

} // namespace

class DispoVersandTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the accepted form: no space, one @ with text before it, and a dot in the domain
    // that stands neither first nor last. So "jana@berger" fails for lack of a dot, "jana@.de"
    // because the dot comes first.
    void adresse_data()
    {
        QTest::addColumn<QString>("adresse");
        QTest::addColumn<bool>("brauchbar");
        QTest::newRow("gut") << "jana@berger.de" << true;
        QTest::newRow("Leerzeichen") << "jana @berger.de" << false;
        QTest::newRow("zwei @") << "a@b@c.de" << false;
        QTest::newRow("nichts davor") << "@berger.de" << false;
        QTest::newRow("ohne Punkt") << "jana@berger" << false;
        QTest::newRow("Punkt am Ende") << "jana@berger." << false;
        QTest::newRow("Punkt am Anfang") << "jana@.de" << false;
        QTest::newRow("leer") << "" << false;
    }
    void adresse()
    {
        QFETCH(QString, adresse);
        QFETCH(bool, brauchbar);
        QCOMPARE(DispoVersand::adresseBrauchbar(adresse), brauchbar);
    }

    // Whoever has a usable address starts out selected, each key once: c5 has two entries in the
    // list but one place in the selection. e2 is unchecked, disabled and marked with a notice of
    // its own.
    void vorausgewaehlt()
    {
        VersandUmgebung u;
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        QCOMPARE(*u.dialog->auswahl(), QStringList({"c5", "h1"}));
        QVERIFY(u.haken("c5")->an());
        QVERIFY(!u.haken("e2")->an());
        QVERIFY(!u.haken("e2")->isEnabled());
        QVERIFY(finde(QStringLiteral("dispo-keine-adresse-e2"), u.dialog));
        const QStringList texte = texteIn(u.dialog);
        for (const char *t : {"Freelancer", "Ohne Portalzugang", "Weitere vor Ort", "Licht, Rigging · jana@berger.de",
                              "Veranstalter · Kulturamt · eva@kassel.de", "Hallentechnik"})
            QVERIFY2(texte.contains(QString::fromUtf8(t)), t);
        u.ruhe(150);
        speichereBild(u.dialog, QStringLiteral("dispo-versand"));
    }

    // The only person has no email, so nothing is preselected. The test waits for the notice
    // instead of calling geladen, then checks that pressing send ends in a message and no request.
    void niemandMitAdresse()
    {
        VersandUmgebung u;
        QVERIFY(u.oeffne(ausHochkomma("{'beteiligte':[{'art':'hand','key':'h1','name':'Eva'}]}")));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("dispo-versand-niemand"), u.dialog) != nullptr; }));
        u.verschicken();
        QCOMPARE(u.meldung(), "Niemanden ausgewählt.");
        QVERIFY(u.posts(sendenPfad).isEmpty());
    }

    // A count of 0 is still a success with its own plural wording. Once names come back as not
    // delivered, the message changes to the count followed by those names.
    void sendet_data()
    {
        QTest::addColumn<QByteArray>("antwort");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("eins") << QByteArray(R"({"verschickt":1})") << "Dispo ist unterwegs.";
        QTest::newRow("null") << QByteArray(R"({"verschickt":0})") << "0 Dispoblätter sind unterwegs.";
        QTest::newRow("nicht zugestellt") << QByteArray(R"({"verschickt":1,"nicht_zugestellt":["Eva Brandt"]})")
                                          << "1 verschickt. Nicht zugestellt: Eva Brandt";
    }
    void sendet()
    {
        QFETCH(QByteArray, antwort);
        QFETCH(QString, meldung);
        VersandUmgebung u;
        u.server.route("POST", sendenPfad, Antwort::json(antwort));
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        // h1 starts out selected, so this click removes it and leaves c5 as the only key in the
        // body. The third data row still names Eva Brandt, which shows that the message follows
        // the server's answer and not the selection.
        klicke(u.haken("h1"));
        u.verschicken();
        QVERIFY(warteBis([&] { return !u.dialog || !u.dialog->isVisible(); }));
        QCOMPARE(u.meldung(), meldung);
        const auto posts = u.posts(sendenPfad);
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().body, R"({"empfaenger":["c5"]})");
        QVERIFY(!posts.first().header("Idempotency-Key").isEmpty());
    }

    void nichtsGewaehlt()
    {
        VersandUmgebung u;
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        // Both preselected recipients are clicked off, which empties the selection although usable
        // addresses exist.
        klicke(u.haken("c5"));
        klicke(u.haken("h1"));
        u.verschicken();
        QCOMPARE(u.meldung(), "Niemanden ausgewählt.");
        QVERIFY(u.posts(sendenPfad).isEmpty());
    }

    // A refusal by the server, unlike a missing answer, leaves the dialog open with its send
    // button, so the user can press again.
    void ablehnungMachtWiederBereit()
    {
        VersandUmgebung u;
        u.server.route("POST", sendenPfad, Antwort::fehler(422, QStringLiteral("validation"), {"Kein Briefkopf."}));
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        u.verschicken();
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Kein Briefkopf."); }));
        // The notice can appear before the sending state is reset, so the state gets a wait of its
        // own.
        QVERIFY(warteBis([&] { return !u.dialog->sendet(); }));
        QVERIFY(u.dialog->isVisible());
        QVERIFY(finde(QStringLiteral("dispo-verschicken"), u.dialog)->isVisible());
    }

    // No answer: the repetition carries the same key; declined, only the notice and "Schliessen"
    // remain, and the dialog does not close by Escape or a click beside it meanwhile.
    void keineAntwort()
    {
        VersandUmgebung u;
        u.server.route("POST", sendenPfad, Antwort::abbrechen());
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        u.verschicken();
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(frage);
        // While the question is open the dialog still counts as sending; the press is not over
        // until the user declines.
        QVERIFY(u.dialog->sendet());
        klicke(finde(QStringLiteral("nochmal-erneut"), frage));
        frage = findeDialog(QStringLiteral("nochmal-frage"), 10000);
        QVERIFY(frage);
        QList<QByteArray> schluessel;
        for (const auto &a : u.posts(sendenPfad))
            schluessel.append(a.header("Idempotency-Key"));
        // Two is a lower bound, as the question has been reached twice. The set then folds equal
        // keys together, so size 1 means that every attempt carried the same key.
        QVERIFY(schluessel.size() >= 2);
        QCOMPARE(QSet<QByteArray>(schluessel.begin(), schluessel.end()).size(), 1);
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        // Declining moves the dialog into its timed-out state, in which both the send and the
        // cancel button are gone.
        QVERIFY(warteBis([&] { return u.dialog->zeitUeberschritten(); }));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("dispo-versand-zeit"), u.dialog) != nullptr; }));
        QVERIFY(!finde(QStringLiteral("dispo-verschicken"), u.dialog));
        QVERIFY(!finde(QStringLiteral("dispo-versand-abbrechen"), u.dialog));
        QTest::keyClick(u.dialog, Qt::Key_Escape);
        // Gives a close triggered by Escape time to take effect; without the pause the visibility
        // check could pass too early.
        u.ruhe();
        QVERIFY(u.dialog->isVisible());
        QVERIFY(warteBis([&] { return finde(QStringLiteral("dispo-versand-schliessen"), u.dialog) != nullptr; }));
        klicke(finde(QStringLiteral("dispo-versand-schliessen"), u.dialog));
        QVERIFY(warteBis([&] { return !u.dialog || !u.dialog->isVisible(); }));
    }

    // The counterpart to keineAntwort: before anything has been sent, Escape does close the
    // dialog.
    void abbrechenSchliesst()
    {
        VersandUmgebung u;
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        QTest::keyClick(u.dialog, Qt::Key_Escape);
        QVERIFY(warteBis([&] { return !u.dialog || !u.dialog->isVisible(); }));
    }

    void ladefehler()
    {
        VersandUmgebung u;
        // The steps of oeffne are repeated by hand here, because oeffne would register the good
        // list on this same path.
        u.server.route("GET", "/api/v1/projekte/7/dispo/beteiligte", Antwort::fehler(403, QStringLiteral("forbidden")));
        QVERIFY(u.meldeAn());
        auto *w = u.zeige<QWidget>([] { return new QWidget; });
        u.lauf.emplace(starte(dispo_versand::zeige(w, 7, u.container)));
        u.dialog = qobject_cast<DispoVersand *>(findeDialog(QStringLiteral("dispo-versand")));
        QVERIFY(u.dialog);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("dispo-versand-fehler"), u.dialog) != nullptr; }));
    }

    // The one rule of writes: the dispatch sheets go out once, however the answer gets lost;
    // after no answer the dialog is opened anew for the next press, and its key waits in the kit.
    void schreibregel_data() { schreibregel::tabelle(); }
    void schreibregel()
    {
        VersandUmgebung u;
        EinmalRoute route(u.server, "POST", sendenPfad, Antwort::json(R"({"verschickt":1})"));
        QVERIFY(u.oeffne());
        QVERIFY(u.geladen());
        // After no answer the dialog offers only "Schliessen": the next press opens it anew.
        const auto offen = [&] {
            if (u.dialog && u.dialog->zeitUeberschritten()) {
                QVERIFY(warteBis([&] { return finde(QStringLiteral("dispo-versand-schliessen"), u.dialog) != nullptr; }));
                klicke(finde(QStringLiteral("dispo-versand-schliessen"), u.dialog));
                QVERIFY(warteBis([&] { return !u.dialog || !u.dialog->isVisible(); }));
            }
            if (!u.dialog || !u.dialog->isVisible()) {
                QVERIFY(u.oeffneDialog());
                QVERIFY(u.geladen());
            }
        };
        schreibregel::pruefe({.route = route,
                              .server = u.server,
                              .zugang = u.sitzung.zugang,
                              .uhr = u.uhr,
                              .grenzeMs = DispoRepository::sendenWartezeitSekunden * 1000,
                              .druecke =
                                  [&] {
                                      offen();
                                      u.verschicken();
                                  },
                              .aendere =
                                  [&] {
                                      offen();
                                      // Toggling h1 changes the recipients and with them the body
                                      // of the next request.
                                      klicke(u.haken("h1"));
                                  },
                              .bereit = [&] { return !u.dialog || !u.dialog->sendet() || u.dialog->zeitUeberschritten(); },
                              .meldung = [&] { return u.meldung(); }});
    }
};

QUORVEL_TEST(DispoVersandTest)
#include "test_dispo_versand.moc"

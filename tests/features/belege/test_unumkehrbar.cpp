/*
 * Runs actions that cannot be undone through their dialogs, from the question over the call to a
 * repeat question, a notice of doubt, a message or the result. A test scripts failures by call
 * number in a Protokoll, starts the coroutine, answers the dialogs by key and only then awaits the
 * outcome. The action holds the Protokoll by raw pointer, so it has to outlive the run. The last
 * tests need no dialog: they pin the wording of questions and the display of dates.
 */
#include "core/api/apiexception.h"
#include "core/ui/meldungsleiste.h"
#include "features/belege/presentation/belege_aktion.h"
#include "support/logmitschnitt.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QCoro/QCoroTimer>
#include <QLabel>
#include <QSet>

#include <stdexcept>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::belege_aktion;

namespace {

const QString ungewissText = QStringLiteral("Ob es geklappt hat, zeigt der Reiter.");

// What an action saw: the keys it was called with, and whether "Einen Moment …" was open then.
struct Protokoll
{
    // Gets one entry per call, empty for an action without a key, so an index here is also the
    // call number.
    QStringList schluessel;
    int beschaeftigt = 0;
    int aufrufe = 0;
    // Failures of the first calls, in order; afterwards the call gives 7.
    QList<std::function<void()>> fehler;
};

// The key and the busy dialog are noted before the first suspension, so they show the state at the
// moment of the call. The key is taken by value because the coroutine still runs after the
// caller's string may be gone.
QCoro::Task<int> versuch(Protokoll *p, QString schluessel)
{
    p->schluessel << schluessel;
    p->beschaeftigt += finde(QStringLiteral("einen-moment")) ? 1 : 0;
    // The number is fixed before the wait: the first call has n = 0 and takes the first failure.
    const int n = p->aufrufe++;
    co_await QCoro::sleepFor(std::chrono::milliseconds(1));
    // An entry that does not throw falls through to 7, so an empty lambda in the list stands for a
    // success between two failures.
    if (n < p->fehler.size())
        p->fehler.at(n)();
    co_return 7;
}

// Throws only when the returned function is called and keeps its own copy of the code. Status 0
// goes with network_error, where no HTTP answer exists.
std::function<void()> wirft(const QString &code, int status = 0)
{
    return [code, status] { throw ApiException(status, code); };
}

// Sets einmal and leaves aktion unset: the key comes from the code under test, which is what lets
// a repetition be offered.
Unumkehrbar<int> mitSchluessel(Protokoll *p)
{
    Unumkehrbar<int> a;
    a.frage = QStringLiteral("Nummer vergeben?");
    a.ungewiss = ungewissText;
    a.einmal = [p](QString schluessel) { return versuch(p, schluessel); };
    return a;
}

// The counterpart without a key: only aktion is set, so a failed call must not lead to the repeat
// question.
Unumkehrbar<int> ohneSchluessel(Protokoll *p)
{
    Unumkehrbar<int> a;
    a.frage = QStringLiteral("Löschen?");
    a.ungewiss = ungewissText;
    a.aktion = [p] { return versuch(p, QString()); };
    return a;
}

void drueckeIn(const QString &dialog, const QString &knopf)
{
    // A missing dialog ends only this helper with a failure; the calling test goes on with its
    // next line.
    QDialog *d = findeDialog(dialog);
    QVERIFY2(d, qPrintable(dialog));
    klicke(finde(knopf, d));
}

} // namespace

class UnumkehrbarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bestaetigenOhneTitel()
    {
        TestFenster f;
        // The tags in the question are there to prove that text from a document is shown literally
        // and not rendered as markup.
        auto lauf = starte(bestaetigen(f.knopf, QStringLiteral("Rechnung RE-1001 endgültig löschen? <b>nie</b>"),
                                       QStringLiteral("Löschen"), true));
        QDialog *d = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(d);
        QVERIFY(!finde(QStringLiteral("dialog-titel"), d));
        auto *frage = finde<QLabel>(QStringLiteral("bestaetigen-frage"), d);
        QCOMPARE(frage->textFormat(), Qt::PlainText);
        QVERIFY(frage->width() <= 440);
        speichereBild(d, QStringLiteral("belege-bestaetigen"));
        // A click beside it does not close it; Escape is no.
        klicke(finde(QStringLiteral("abdunkelung"), &f.fenster));
        QTest::qWait(20);
        QVERIFY(d->isVisible());
        QTest::keyClick(d, Qt::Key_Escape);
        // Escape completes the coroutine with false, so a caller waiting for the answer is not
        // left hanging.
        QCOMPARE(warteAuf(lauf), false);
    }

    void abbrechenSchicktNichts_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Abbrechen") << false;
        QTest::newRow("Escape") << true;
    }
    void abbrechenSchicktNichts()
    {
        QFETCH(bool, escape);
        TestFenster f;
        Protokoll p;
        auto lauf = starte(unumkehrbar(f.knopf, mitSchluessel(&p)));
        QDialog *d = findeDialog(QStringLiteral("bestaetigen"));
        QVERIFY(d);
        if (escape)
            QTest::keyClick(d, Qt::Key_Escape);
        else
            klicke(finde(QStringLiteral("bestaetigen-abbrechen"), d));
        // A run that succeeds gives 7, so a result that tests false means nothing was carried out.
        // The empty message bar below shows that declining is not reported as an error.
        QVERIFY(!warteAuf(lauf));
        QCOMPARE(p.aufrufe, 0);
        QVERIFY(Meldungsleiste::von(f.knopf)->text().isEmpty());
    }

    void ohneBildschirmLaeuftNichts()
    {
        auto f = std::make_unique<TestFenster>();
        Protokoll p;
        auto lauf = starte(unumkehrbar(f->knopf, mitSchluessel(&p)));
        QDialog *d = findeDialog(QStringLiteral("bestaetigen"));
        // The button goes while its question is still open. The dialog has to survive that, since
        // it is clicked next, and even a yes must then start no call.
        delete f->knopf;
        klicke(finde(QStringLiteral("bestaetigen-ja"), d));
        QVERIFY(!warteAuf(lauf));
        QCOMPARE(p.aufrufe, 0);
    }

    // No answer twice, then success: one key three times, the busy dialog for each attempt.
    void wiederholtMitDemselbenSchluessel()
    {
        TestFenster f;
        Protokoll p;
        // Two failures for three calls: the third finds no entry and succeeds.
        p.fehler = {wirft(QStringLiteral("network_error")), wirft(QStringLiteral("network_error"))};
        auto lauf = starte(unumkehrbar(f.knopf, mitSchluessel(&p)));
        drueckeIn(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
        for (int i = 0; i < 2; ++i) {
            QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
            QVERIFY(frage);
            QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), frage)), "Keine Antwort vom Server");
            QCOMPARE(angezeigterText(finde(QStringLiteral("nochmal-text"), frage)),
                     "Ob es angekommen ist, lässt sich nicht sagen. «Erneut versuchen» ist gefahrlos: der Server führt "
                     "es höchstens einmal aus.");
            // The busy dialog has to be gone before the question appears and comes back with the
            // next attempt.
            QVERIFY(!finde(QStringLiteral("einen-moment")));
            klicke(finde(QStringLiteral("nochmal-erneut"), frage));
            // The first call came from the confirmation, so round 0 waits for 2 calls and round 1
            // for 3. Without the wait the next round could find the question just answered.
            QVERIFY(warteBis([&] { return p.aufrufe == i + 2; }));
        }
        QCOMPARE(warteAuf(lauf), 7);
        QCOMPARE(p.schluessel.size(), 3);
        // removeDuplicates returns how many entries it took out: three equal keys leave one and
        // give 2. It changes the list, so the size is checked before it.
        QCOMPARE(p.schluessel.removeDuplicates(), 2);
        QCOMPARE(p.beschaeftigt, 3);
        QVERIFY(warteBis([] { return !finde(QStringLiteral("einen-moment")); }));
    }

    void inArbeitFragtMitEigenenWorten()
    {
        TestFenster f;
        Protokoll p;
        // The server did answer here, with 409, so the question has another title and text than
        // after silence, though the same buttons.
        p.fehler = {wirft(QStringLiteral("in_arbeit"), 409)};
        auto lauf = starte(unumkehrbar(f.knopf, mitSchluessel(&p)));
        drueckeIn(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
        QDialog *frage = findeDialog(QStringLiteral("nochmal-frage"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("dialog-titel"), frage)), "Läuft noch");
        QCOMPARE(angezeigterText(finde(QStringLiteral("nochmal-text"), frage)),
                 "Der Server arbeitet noch daran. Einen Moment warten und dann erneut versuchen – es wird dabei nicht "
                 "doppelt ausgeführt.");
        klicke(finde(QStringLiteral("nochmal-abbrechen"), frage));
        QVERIFY(!warteAuf(lauf));
        // Declining ends the run after the one call, without a result and without a message.
        QCOMPARE(p.aufrufe, 1);
        QVERIFY(Meldungsleiste::von(f.knopf)->text().isEmpty());
    }

    void ohneSchluesselKeinNochmal_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("ungewissDialog");
        // Only the missing answer leaves the outcome open and gets the dialog; the two answered
        // failures go to the message bar.
        QTest::newRow("keine Antwort") << "network_error" << 0 << true;
        QTest::newRow("läuft noch") << "in_arbeit" << 409 << false;
        QTest::newRow("abgelehnt") << "validation" << 422 << false;
    }
    void ohneSchluesselKeinNochmal()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(bool, ungewissDialog);
        TestFenster f;
        Protokoll p;
        p.fehler = {wirft(code, status)};
        auto lauf = starte(unumkehrbar(f.knopf, ohneSchluessel(&p)));
        drueckeIn(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
        if (ungewissDialog) {
            QDialog *d = findeDialog(QStringLiteral("ungewiss"));
            QVERIFY(d);
            QCOMPARE(angezeigterText(finde(QStringLiteral("ungewiss-text"), d)), ungewissText);
            QCOMPARE(angezeigterText(finde(QStringLiteral("ungewiss-verstanden"), d)), "Verstanden");
            klicke(finde(QStringLiteral("ungewiss-verstanden"), d));
        }
        QVERIFY(!warteAuf(lauf));
        QCOMPARE(p.aufrufe, 1);
        QVERIFY(!finde(QStringLiteral("nochmal-frage")));
        // The failure is told in one place: the bar stays empty when the dialog has spoken. The
        // expected text comes from the exception itself, so its wording is not pinned here.
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(),
                 ungewissDialog ? QString() : ApiException(status, code).displayMessage());
    }

    void unerwarteterFehler()
    {
        TestFenster f;
        LogMitschnitt log;
        Protokoll p;
        // Not an ApiException, so even an action with a key offers no repetition. The user reads
        // the uncertain text, while the cause goes to the log exactly once.
        p.fehler = {[] { throw std::runtime_error("kaputt"); }};
        auto lauf = starte(unumkehrbar(f.knopf, mitSchluessel(&p)));
        drueckeIn(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
        QVERIFY(!warteAuf(lauf));
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), QStringLiteral("Unerwarteter Fehler. ") + ungewissText);
        QCOMPARE(log.anzahl(QStringLiteral("Unerwarteter Fehler: kaputt")), 1);
    }

    // The busy dialog neither closes by a click beside it nor by Escape.
    void beschaeftigtBleibt()
    {
        TestFenster f;
        // The optional controls the lifetime: emplace opens the dialog and reset destroys the
        // object, which is the one way it closes here.
        std::optional<belege_aktion::detail::Beschaeftigt> beschaeftigt;
        beschaeftigt.emplace(&f.fenster);
        QDialog *d = findeDialog(QStringLiteral("einen-moment"));
        QVERIFY(d);
        QCOMPARE(angezeigterText(finde(QStringLiteral("einen-moment-text"), d)), "Einen Moment …");
        speichereBild(d, QStringLiteral("belege-einen-moment"));
        QTest::keyClick(d, Qt::Key_Escape);
        klicke(finde(QStringLiteral("abdunkelung"), &f.fenster));
        // Gives a wrongly accepted Escape or click time to take effect before the dialog is
        // checked.
        QTest::qWait(20);
        QVERIFY(d->isVisible());
        beschaeftigt.reset();
        QVERIFY(warteBis([] { return !finde(QStringLiteral("einen-moment")); }));
    }

    // Declining the repetition and pressing again sends the same key; a success, a refusal or
    // another body starts a new one.
    void pfandHaeltDenSchluesselBisZumAusgang()
    {
        TestFenster f;
        Protokoll p;
        // Matched to calls 0 to 3: no answer, success, refusal, success.
        p.fehler = {wirft(QStringLiteral("network_error")), [] {}, wirft(QStringLiteral("validation"), 422), [] {}};
        const auto pfand = std::make_shared<Schluesselpfand>();
        const auto druecke = [&](const QByteArray &koerper, bool ablehnen) {
            // Every press builds a new action, so only the shared pfand can carry a key from one
            // press to the next.
            Unumkehrbar<int> a = mitSchluessel(&p);
            a.pfand = pfand;
            a.koerper = koerper;
            auto lauf = starte(unumkehrbar(f.knopf, a));
            drueckeIn(QStringLiteral("bestaetigen"), QStringLiteral("bestaetigen-ja"));
            if (ablehnen)
                drueckeIn(QStringLiteral("nochmal-frage"), QStringLiteral("nochmal-abbrechen"));
            return warteAuf(lauf);
        };
        QVERIFY(!druecke("{\"to\":\"a@x.de\"}", true)); // no answer, repetition declined
        QCOMPARE(druecke("{\"to\":\"a@x.de\"}", false), 7);
        QCOMPARE(p.schluessel.at(1), p.schluessel.at(0));
        QVERIFY(!druecke("{\"to\":\"a@x.de\"}", false)); // after the success: a new key, refused
        QCOMPARE(druecke("{\"to\":\"a@x.de\"}", false), 7); // after the refusal: a new key
        QCOMPARE(p.schluessel.size(), 4);
        // Calls 0 and 1 share a key, calls 2 and 3 have their own: four calls, three different
        // keys.
        QCOMPARE(QSet<QString>(p.schluessel.begin(), p.schluessel.end()).size(), 3);

        // Four calls have been made and the list has four entries, so these two apply to calls 4
        // and 5.
        p.fehler.append(wirft(QStringLiteral("network_error")));
        p.fehler.append([] {});
        QVERIFY(!druecke("{\"to\":\"a@x.de\"}", true));
        QCOMPARE(druecke("{\"to\":\"b@x.de\"}", false), 7); // another body: another key
        QVERIFY(p.schluessel.at(5) != p.schluessel.at(4));
    }

    void rueckfragen()
    {
        // The counts stand in the question and the addresses below a blank line; a kind of copy
        // without recipients is left out of both.
        QCOMPARE(Rueckfrage::sendenAn(QStringLiteral("Angebot"), QStringLiteral("AN-7"), QStringLiteral("a@x.de"),
                                      {QStringLiteral("b@x.de"), QStringLiteral("c@x.de")}, {QStringLiteral("d@x.de")}),
                 "Angebot AN-7 an a@x.de, dazu 2 in CC und 1 in BCC jetzt absenden?\n\nCC: b@x.de, c@x.de\nBCC: d@x.de");
        QCOMPARE(Rueckfrage::sendenAn(QStringLiteral("Rechnung"), QStringLiteral("RE-1"), QStringLiteral("a@x.de"), {}, {}),
                 "Rechnung RE-1 an a@x.de jetzt absenden?");
        QCOMPARE(Rueckfrage::sendenAn(QStringLiteral("Rechnung"), QStringLiteral("RE-1"), QStringLiteral("a@x.de"), {},
                                      {QStringLiteral("d@x.de")}),
                 "Rechnung RE-1 an a@x.de, dazu 1 in BCC jetzt absenden?\n\nBCC: d@x.de");
        QVERIFY(Rueckfrage::loeschen(QStringLiteral("Rechnung"), QStringLiteral("RE-1001"))
                    .startsWith(u"Rechnung RE-1001 endgültig löschen?"));
    }

    void datumZeit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("anzeige");
        QTest::newRow("mit T") << "2024-03-05T14:07:33" << "05.03.2024 14:07";
        QTest::newRow("mit Leerzeichen") << "2024-03-05 08:30:00" << "05.03.2024 08:30";
        // An hour without its leading zero is not taken as a time, so only the date is shown. In
        // the rows above, seconds are cut off and not rounded: 14:07:33 gives 14:07.
        QTest::newRow("kurze Zeit") << "2024-03-05 9:00" << "05.03.2024";
        QTest::newRow("nur Datum") << "2024-03-05" << "05.03.2024";
        QTest::newRow("leer") << "" << "–";
    }
    void datumZeit()
    {
        QFETCH(QString, text);
        QFETCH(QString, anzeige);
        // Needs the namespace, because the test slot of the same name hides the function inside
        // this class.
        QCOMPARE(belege_aktion::datumZeit(text), anzeige);
    }

    void datumZeitOhneText() { QCOMPARE(belege_aktion::datumZeit(std::nullopt), "–"); }
};

QUORVEL_TEST(UnumkehrbarTest)
#include "test_unumkehrbar.moc"

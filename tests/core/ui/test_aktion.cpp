/*
 * Checks how actions in the user interface report back: short messages in a bar at the bottom of
 * the window, failed saves split between a form's error box and that bar, yes/no questions, and
 * the button row of a form. The tests build a small window, call the routine with its button as
 * the anchor, and read the result from the widgets, which they find by object name. Time runs on a
 * fake clock where it matters. Routines that wait for an answer are coroutines: the test starts
 * one, works the dialog, and then collects the value or exception.
 */
#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
#include "core/formatfehler.h"
#include "core/ui/aktion.h"
#include "core/ui/farben.h"
#include "core/ui/formular_knoepfe.h"
#include "core/ui/knopf.h"
#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "support/fakeuhr.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

// Lets a data table hold exceptions of any type. The rows store them as std::exception_ptr, and
// QFETCH needs the type known to Qt's meta-type system.
Q_DECLARE_METATYPE(std::exception_ptr)

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Fenster = TestFenster;

// Gives an empty string both when no bar has been made yet and when the bar shows nothing. Tests
// can therefore ask for "no message" without knowing which of the two holds.
QString gezeigterText()
{
    auto *leiste = finde<Meldungsleiste>(QStringLiteral("meldungsleiste"));
    return leiste ? finde<QLabel>(QStringLiteral("meldungsleiste-text"), leiste)->text() : QString();
}

// Stands in for a download that succeeds. The parameter is taken by value so that the coroutine's
// frame owns the bytes, even if it goes on after the caller's argument is gone.
QCoro::Task<QByteArray> bytes(QByteArray daten)
{
    co_return daten;
}

// Stands in for a download the server refuses. The co_return is never reached, but it makes this
// function a coroutine: the exception ends up in the task and appears where the task is awaited,
// not at the call.
QCoro::Task<QByteArray> fehlschlag()
{
    throw ApiException(404, QStringLiteral("kein_angebot"), {QStringLiteral("Kein Angebot gespeichert.")}, JsonWert());
    co_return QByteArray();
}

// A write whose outcome the test chooses: a null pointer means success with the value 7, anything
// else is thrown again with its original type.
QCoro::Task<int> schreibt(std::exception_ptr fehler)
{
    if (fehler)
        std::rethrow_exception(fehler);
    co_return 7;
}

} // namespace

// Covers the message bar: how long a message stays, which one gives way to which, and what its
// buttons do.
class MeldungTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void meldungVerschwindetNachVierSekunden()
    {
        // With the fake clock the four seconds pass by a call, so the test can check the exact
        // millisecond without waiting.
        FakeUhr uhr;
        Fenster f;
        aktion::melde(f.knopf, QStringLiteral("Gespeichert."));
        QCOMPARE(gezeigterText(), QStringLiteral("Gespeichert."));
        auto *leiste = finde<Meldungsleiste>(QStringLiteral("meldungsleiste"));
        // The message was reported through the button, but the bar belongs to the window around
        // it.
        QCOMPARE(leiste->parentWidget(), &f.fenster);
        QCOMPARE(leiste->geometry().left(), 15);
        // QRect's bottom() is the last row inside the rectangle. In a window 600 high with 18
        // pixels left below the bar it is 600 - 1 - 18 = 581.
        QCOMPARE(leiste->geometry().bottom(), f.fenster.height() - 1 - 18);
        QVERIFY(!finde(QStringLiteral("meldungsleiste-aktion"), leiste));
        // Tests both sides of the limit: at 3999 ms the message is still there, one millisecond
        // later, at 4000, it is gone.
        uhr.vorspulen(3999);
        QCOMPARE(gezeigterText(), QStringLiteral("Gespeichert."));
        uhr.vorspulen(1);
        QVERIFY(gezeigterText().isEmpty());
    }

    void meldungenWartenAufeinander()
    {
        FakeUhr uhr;
        Fenster f;
        aktion::melde(f.knopf, QStringLiteral("Erste"));
        aktion::melde(f.knopf, QStringLiteral("Zweite"));
        QCOMPARE(gezeigterText(), QStringLiteral("Erste"));
        // The second message gets its full time from the moment it appears. Reported together with
        // the first, it is shown from 4000 to 8000 ms.
        uhr.vorspulen(4000);
        QCOMPARE(gezeigterText(), QStringLiteral("Zweite"));
        uhr.vorspulen(4000);
        QVERIFY(gezeigterText().isEmpty());
    }

    void eineLeisteJeFensterAuchAusDemDialog()
    {
        Fenster f;
        QDialog dialog(&f.fenster);
        dialog.show();
        // A dialog is a window of its own, yet a message from inside it has to go to the bar of
        // the main window, where it remains visible after the dialog closes.
        QCOMPARE(Meldungsleiste::von(&dialog), Meldungsleiste::von(f.knopf));
    }

    void rueckwegZweimalZeigtNurDenZweiten()
    {
        FakeUhr uhr;
        Fenster f;
        // The two callbacks add 1 and 10 so that the sum tells which one ran: 10 is the second
        // alone, 11 would be both, 1 the wrong one.
        int rueckgaengig = 0;
        aktion::melde(f.knopf, QStringLiteral("Davor"));
        aktion::meldeMitRueckweg(f.knopf, QStringLiteral("Position gelöscht."), [&] { rueckgaengig += 1; });
        aktion::meldeMitRueckweg(f.knopf, QStringLiteral("Zwei Positionen gelöscht."), [&] { rueckgaengig += 10; });
        QCOMPARE(gezeigterText(), QStringLiteral("Zwei Positionen gelöscht."));
        auto *leiste = finde<Meldungsleiste>(QStringLiteral("meldungsleiste"));
        // Neither "Davor" nor the first deletion waits in the queue. A message with a way back
        // replaces what is shown at once, and the replaced ones do not return.
        QCOMPARE(leiste->wartend(), 0);

        // It stays until its action is used.
        uhr.vorspulen(60000);
        auto *knopf = finde<TextKnopf>(QStringLiteral("meldungsleiste-aktion"), leiste);
        QVERIFY(knopf);
        QCOMPARE(knopf->text(), QStringLiteral("Rückgängig  Strg+Z"));
        klicke(knopf);
        QCOMPARE(rueckgaengig, 10);
        // Using the action also takes the message away, so the same deletion can't be undone twice
        // from the bar.
        QVERIFY(gezeigterText().isEmpty());
    }

    void bleibendeMeldungMachtDerNaechstenPlatz()
    {
        FakeUhr uhr;
        Fenster f;
        aktion::meldeMitRueckweg(f.knopf, QStringLiteral("Gelöscht."), [] {});
        // A message with a way back has no time limit, so a queued one would never get its turn.
        // The new message replaces it without any time passing.
        aktion::melde(f.knopf, QStringLiteral("Gespeichert."));
        QCOMPARE(gezeigterText(), QStringLiteral("Gespeichert."));
    }

    void bleibendeMeldungLaesstSichSchliessen()
    {
        Fenster f;
        int rueckgaengig = 0;
        aktion::meldeMitRueckweg(f.knopf, QStringLiteral("Gelöscht."), [&] { ++rueckgaengig; });
        klicke(finde(QStringLiteral("meldungsleiste-schliessen")));
        QVERIFY(gezeigterText().isEmpty());
        // Closing means the user accepts the deletion. It must not run the callback.
        QCOMPARE(rueckgaengig, 0);
    }

    void serverTextIstKlartext()
    {
        Fenster f;
        aktion::melde(f.knopf, QStringLiteral("<b>x</b>"));
        // QLabel's default format guesses, and would show this text as a bold "x". Text from a
        // server has to appear as it was sent.
        QCOMPARE(finde<QLabel>(QStringLiteral("meldungsleiste-text"))->textFormat(), Qt::PlainText);
    }
};

// How a form's failed save is reported: which messages go to the form's error box, which text
// to the snack bar, and whether the form may make a new idempotency key.
class FormularFehlerTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // `meldungen` is what the form's box should show and `snack` what the bar should show. In the
    // rows, `nichtsAngelegt` is true where the server has clearly refused, `beimServer` is true
    // for all errors that come from the exchange with the server, and `erledigt` is true where the
    // save went through although the answer is of no use.
    void zeigeFormularFehler_data()
    {
        QTest::addColumn<std::exception_ptr>("fehler");
        QTest::addColumn<QStringList>("meldungen");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<bool>("nichtsAngelegt");
        QTest::addColumn<bool>("beimServer");
        QTest::addColumn<bool>("erledigt");
        const ApiException ohneMeldungen(422, QStringLiteral("validation"));
        // Shares the status 409 with `inArbeit` below, but the two rows expect opposite values for
        // `nichtsAngelegt`. The error code decides, not the status alone.
        const ApiException konflikt(409, QStringLiteral("idempotenz_konflikt"));
        const ApiException verboten(403, QStringLiteral("forbidden"));
        const ApiException inArbeit(409, QStringLiteral("in_arbeit"));
        const ApiException unerreichbar(0, QStringLiteral("network_error"));
        const ApiException server(500, QStringLiteral("server"));
        // Messages that belong to the input go to the form's box, and the bar stays empty so that
        // nothing is said twice.
        QTest::newRow("Prüfung mit Meldungen")
            << std::make_exception_ptr(ApiException(422, QStringLiteral("validation"), {QStringLiteral("Name fehlt.")}))
            << QStringList{QStringLiteral("Name fehlt.")} << QString() << true << true << false;
        // Without messages the box would have nothing to show, so a general sentence goes to the
        // bar.
        QTest::newRow("Prüfung ohne Meldungen") << std::make_exception_ptr(ohneMeldungen) << QStringList()
                                                << QStringLiteral("Die Eingaben sind unvollständig oder ungültig.") << true
                                                << true << false;
        QTest::newRow("Schlüssel schon verbraucht")
            << std::make_exception_ptr(konflikt) << QStringList() << konflikt.displayMessage() << true << true << false;
        QTest::newRow("abgelehnt") << std::make_exception_ptr(verboten) << QStringList() << verboten.displayMessage()
                                   << true << true << false;
        // The first attempt may still succeed. A new key at this point could save the same thing a
        // second time, so `nichtsAngelegt` has to be false.
        QTest::newRow("läuft noch") << std::make_exception_ptr(inArbeit) << QStringList() << inArbeit.displayMessage()
                                    << false << true << false;
        // Status 0 means that no answer came. The request may have been carried out all the same,
        // so nothing can be said about what was saved.
        QTest::newRow("keine Antwort") << std::make_exception_ptr(unerreichbar) << QStringList()
                                       << unerreichbar.displayMessage() << false << true << false;
        QTest::newRow("Serverfehler") << std::make_exception_ptr(server) << QStringList() << server.displayMessage() << false
                                      << true << false;
        // An error from the program itself: the caller's own sentence is shown, and the text
        // "kaputt" from the exception does not reach the user.
        QTest::newRow("unerwartet") << std::make_exception_ptr(std::runtime_error("kaputt")) << QStringList()
                                    << QStringLiteral("Unerwartet.") << false << false << false;
        // C++ can throw any type, here an int. Code that caught only std::exception would let this
        // one through.
        QTest::newRow("nicht einmal eine Ausnahme")
            << std::make_exception_ptr(7) << QStringList() << QStringLiteral("Unerwartet.") << false << false << false;
        // A 2xx whose answer could not be read, and an answer without what the form reads from
        // it: the save happened; the form reads its data again instead of failing.
        QTest::newRow("Antwort unlesbar") << std::make_exception_ptr(ApiException(200, QStringLiteral("unknown_error")))
                                          << QStringList() << einmalig::erledigtOhneAntwort() << false << true << true;
        QTest::newRow("Antwort ohne Id") << std::make_exception_ptr(FormatFehler(QStringLiteral("id fehlt")))
                                         << QStringList() << einmalig::erledigtOhneAntwort() << false << true << true;
    }

    void zeigeFormularFehler()
    {
        QFETCH(std::exception_ptr, fehler);
        QFETCH(QStringList, meldungen);
        QFETCH(QString, snack);
        QFETCH(bool, nichtsAngelegt);
        QFETCH(bool, beimServer);
        QFETCH(bool, erledigt);
        Fenster f;
        // The result tells the form what to do next, while the bar is filled as a side effect.
        // Both are compared, since a caller relies on the two fitting together.
        const aktion::Formularfehler gezeigt =
            aktion::zeigeFormularFehler(f.knopf, fehler, QStringLiteral("Test nicht gespeichert"), QStringLiteral("Unerwartet."));
        QCOMPARE(gezeigt.meldungen, meldungen);
        QCOMPARE(gezeigt.nichtsAngelegt, nichtsAngelegt);
        QCOMPARE(gezeigt.beimServer, beimServer);
        QCOMPARE(gezeigt.erledigt, erledigt);
        QCOMPARE(gezeigterText(), snack);
    }
};

// Covers the yes/no question. The routine stays suspended while its dialog is open, and closing
// the dialog in any way gives it its answer.
class FrageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void escapeAntwortetNein()
    {
        Fenster f;
        // The task is kept in a variable and not awaited yet. The dialog has to be found and
        // operated while the question is still open.
        auto lauf = starte(aktion::frageNach(f.knopf, QStringLiteral("Löschen"), QStringLiteral("Wirklich?"),
                                             QStringLiteral("Projekt löschen?"), true));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        // The window behind is dimmed as long as the question is open. The check after the answer
        // makes sure that the dimming goes away again.
        QVERIFY(finde(QStringLiteral("abdunkelung"), &f.fenster));
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Escape has to count as "no", above all for a dangerous question like this one.
        QCOMPARE(warteAuf(lauf), false);
        QVERIFY(!finde(QStringLiteral("abdunkelung"), &f.fenster));
    }

    void bestaetigenAntwortetJa()
    {
        Fenster f;
        auto lauf = starte(aktion::frageNach(f.knopf, QStringLiteral("Entfernen"), QStringLiteral("Die Zeile wird entfernt."),
                                             QStringLiteral("Zeile entfernen?")));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), QStringLiteral("Zeile entfernen?"));
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), dialog)->text(), QStringLiteral("Die Zeile wird entfernt."));
        // A lower limit only: a long text may make the dialog wider.
        QVERIFY(dialog->width() >= 480);
        auto *ja = finde<Knopf>(QStringLiteral("frage-bestaetigen"), dialog);
        QCOMPARE(ja->text(), QStringLiteral("Entfernen"));
        klicke(ja);
        QCOMPARE(warteAuf(lauf), true);
    }

    void abbrechenAntwortetNein()
    {
        Fenster f;
        // A ready-made question with fixed texts, asked before a form with changes is closed. It
        // goes through the same dialog, so the same object names apply.
        auto lauf = starte(formular_knoepfe::frageVerwerfen(f.knopf));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        QCOMPARE(finde<QLabel>(QStringLiteral("dialog-titel"), dialog)->text(), QStringLiteral("Änderungen verwerfen?"));
        QCOMPARE(finde<QLabel>(QStringLiteral("frage-text"), dialog)->text(),
                 QStringLiteral("Was hier eingetragen ist, wird nicht gespeichert."));
        QCOMPARE(finde<Knopf>(QStringLiteral("frage-bestaetigen"), dialog)->text(), QStringLiteral("Verwerfen"));
        klicke(finde(QStringLiteral("frage-abbrechen"), dialog));
        QCOMPARE(warteAuf(lauf), false);
    }

    // The flag changes the colour of the confirming button and nothing that the other tests check.
    void gefaehrlichIstRot_data()
    {
        QTest::addColumn<bool>("gefaehrlich");
        QTest::addColumn<QRgb>("farbe");
        QTest::newRow("gefährlich") << true << farbe::fehler;
        QTest::newRow("gewöhnlich") << false << farbe::primaer;
    }
    void gefaehrlichIstRot()
    {
        QFETCH(bool, gefaehrlich);
        QFETCH(QRgb, farbe);
        Fenster f;
        auto lauf = starte(aktion::frageNach(f.knopf, QStringLiteral("Ja"), QStringLiteral("?"), QStringLiteral("?"),
                                             gefaehrlich));
        QDialog *dialog = findeDialog(QStringLiteral("frage"));
        QVERIFY(dialog);
        auto *ja = finde<Knopf>(QStringLiteral("frage-bestaetigen"), dialog);
        // The point lies 3 pixels from the left edge at half height, beside the label and away
        // from the corners, so it shows the button's fill colour and not text or an edge.
        QCOMPARE(ja->grab().toImage().pixelColor(3, ja->height() / 2).rgba(), farbe);
        // Ends the open question so that the task can finish before the window is destroyed.
        dialog->reject();
        QCOMPARE(warteAuf(lauf), false);
    }
};

// Covers the row of buttons under a form: its order, its gaps, the busy state and the layout when
// space is short.
class FormularKnoepfeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void speichernUndAbbrechen()
    {
        int gespeichert = 0;
        int abgebrochen = 0;
        // Stands for any extra widget that a form puts between its two buttons.
        auto *mitte = new QLabel(QStringLiteral("Mitte"));
        FormularKnoepfe k({.onSpeichern = [&] { ++gespeichert; },
                           .onAbbrechen = [&] { ++abgebrochen; },
                           .speichernText = QStringLiteral("Anlegen"),
                           .mitte = {mitte}});
        k.resize(600, 60);
        k.show();
        auto *speichern = finde<Knopf>(QStringLiteral("formular-speichern"), &k);
        auto *abbrechen = finde<Knopf>(QStringLiteral("formular-abbrechen"), &k);
        QCOMPARE(speichern->text(), QStringLiteral("Anlegen"));
        QCOMPARE(speichern->art(), KnopfArt::primaer);
        QCOMPARE(abbrechen->text(), QStringLiteral("Abbrechen"));
        // geometry() is relative to the parent, so the positions can be compared directly. The
        // order from left to right is save, extra widgets, cancel.
        QVERIFY(speichern->geometry().right() < mitte->geometry().left());
        QVERIFY(mitte->geometry().right() < abbrechen->geometry().left());
        // right() is the last column inside the widget, hence the -1: a label that ends at 299 and
        // a button that starts at 310 have 310 - 299 - 1 = 10 free pixels between them.
        QCOMPARE(abbrechen->geometry().left() - mitte->geometry().right() - 1, 10);
        klicke(speichern);
        klicke(abbrechen);
        QCOMPARE(gespeichert, 1);
        QCOMPARE(abgebrochen, 1);

        // While a save is running both buttons are locked, so the form can neither be sent twice
        // nor be closed under the running request.
        k.setzeBeschaeftigt(true);
        QVERIFY(!speichern->isEnabled());
        QVERIFY(!abbrechen->isEnabled());
        k.setzeBeschaeftigt(false);
        QVERIFY(speichern->isEnabled());
    }

    void schmalUmbrechen()
    {
        FormularKnoepfe k({.onSpeichern = [] {}, .onAbbrechen = [] {}});
        // At 120 pixels the buttons don't fit side by side. The height has to be asked for at this
        // width, since it grows when the row wraps.
        k.resize(120, k.heightForWidth(120));
        k.show();
        auto *speichern = finde(QStringLiteral("formular-speichern"), &k);
        auto *abbrechen = finde(QStringLiteral("formular-abbrechen"), &k);
        // bottom() is the last row inside, so +1 is the first free one and 8 pixels of gap follow:
        // with a save button ending at 39, cancel starts at 48.
        QCOMPARE(abbrechen->geometry().top(), speichern->geometry().bottom() + 1 + 8);
    }
};

// Covers the routines that combine a message with other work: several lines at once, fetching and
// opening a file, and keeping a server's refusal for the form.
class AktionRoutinenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void meldeZeilen_data()
    {
        QTest::addColumn<QStringList>("texte");
        QTest::addColumn<QString>("gezeigt");
        // With no texts there must be no message at all, not an empty bar.
        QTest::newRow("keine") << QStringList() << "";
        QTest::newRow("eine") << QStringList{"Anfrage gespeichert."} << "Anfrage gespeichert.";
        // Two texts become one message with a line break, so they are seen together and don't wait
        // for each other in the queue.
        QTest::newRow("zwei") << QStringList{"Anfrage gespeichert.", "Preis übernommen."}
                              << "Anfrage gespeichert.\nPreis übernommen.";
    }
    void meldeZeilen()
    {
        QFETCH(QStringList, texte);
        QFETCH(QString, gezeigt);
        TestFenster f;
        aktion::meldeZeilen(f.knopf, texte);
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), gezeigt);
    }

    void dateiLadenUndOeffnen()
    {
        // Takes the place of the system's opener: it records the URLs it is given and answers with
        // `antwort`, so no PDF viewer starts during the test.
        MerkOeffner oeffner;
        plattform::setzeOeffner(&oeffner);
        TestFenster f;
        // The download is passed as a function, not as a running task, so the routine itself
        // decides when it begins.
        warteAuf(aktion::dateiLadenUndOeffnen(f.knopf, [] { return bytes("%PDF angebot"); }, QStringLiteral("Angebot.pdf")));
        QCOMPARE(oeffner.geoeffnet.size(), 1);
        // Something is put in front of the requested name in the saved file, so only the end is
        // compared. The name the user sees and the file type are kept.
        QVERIFY(QFileInfo(oeffner.geoeffnet.at(0).toLocalFile()).fileName().endsWith(u"-Angebot.pdf"));
        QVERIFY(Meldungsleiste::von(f.knopf)->text().isEmpty());

        // From here the opener refuses. The file was still fetched and handed over, which is why
        // the count below is 2 although only one was opened.
        oeffner.antwort = false;
        warteAuf(aktion::dateiLadenUndOeffnen(f.knopf, [] { return bytes("%PDF"); }, QStringLiteral("Bestellung-9.pdf")));
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), "Die Datei liess sich nicht öffnen.");

        // Clears the message from the failed opening, so the next check can't be met or disturbed
        // by an old text.
        Meldungsleiste::von(f.knopf)->leere();
        warteAuf(aktion::dateiLadenUndOeffnen(f.knopf, [] { return fehlschlag(); }, QStringLiteral("Angebot.pdf")));
        // Still 2: when the download fails the opener is not called, and the server's own message
        // is shown.
        QCOMPARE(oeffner.geoeffnet.size(), 2);
        QCOMPARE(Meldungsleiste::von(f.knopf)->text(), "Kein Angebot gespeichert.");
        plattform::setzeOeffner(nullptr);
    }

    // A refusal stays with the form: its messages, else its German text; the write yields nothing.
    void behalteServerfehler_data()
    {
        // Has no messages of its own, so the form is expected to get the text from
        // displayMessage() as its only entry.
        const ApiException ohneMeldungen(409, QStringLiteral("konflikt"));
        QTest::addColumn<std::exception_ptr>("fehler");
        QTest::addColumn<QStringList>("formular");
        QTest::newRow("geschrieben") << std::exception_ptr() << QStringList();
        QTest::newRow("mit Meldungen")
            << std::make_exception_ptr(ApiException(422, QStringLiteral("validation"),
                                                    {QStringLiteral("Betrag fehlt."), QStringLiteral("Datum fehlt.")}))
            << QStringList{"Betrag fehlt.", "Datum fehlt."};
        QTest::newRow("ohne Meldungen") << std::make_exception_ptr(ohneMeldungen)
                                        << QStringList{ohneMeldungen.displayMessage()};
    }
    void behalteServerfehler()
    {
        QFETCH(std::exception_ptr, fehler);
        QFETCH(QStringList, formular);
        // The box is shared between the test and the coroutine. The optional inside separates "no
        // refusal" from a refusal with a list of messages.
        auto kasten = std::make_shared<std::optional<QStringList>>();
        const std::optional<int> antwort = warteAuf(aktion::behalteServerfehler(schreibt(fehler), kasten));
        // A refusal is turned into an empty result and not thrown, so the caller can tell by the
        // optional whether the write went through.
        QCOMPARE(antwort.has_value(), !fehler);
        if (!fehler) {
            QCOMPARE(*antwort, 7);
            QVERIFY(!kasten->has_value());
            return;
        }
        // If the box were empty, the substitute "nichts" would make the comparison fail with a
        // readable text.
        QCOMPARE(kasten->value_or(QStringList{"nichts"}), formular);
    }

    // Any other failure is not the form's: it passes on to the caller's error display.
    void behalteServerfehlerReichtAnderesWeiter()
    {
        auto kasten = std::make_shared<std::optional<QStringList>>();
        bool weitergereicht = false;
        try {
            // A runtime_error is not an answer from the server. It has to come out of the awaited
            // task with its type intact, which the catch below checks.
            warteAuf(aktion::behalteServerfehler(schreibt(std::make_exception_ptr(std::runtime_error("kaputt"))), kasten));
        } catch (const std::runtime_error &) {
            weitergereicht = true;
        }
        QVERIFY(weitergereicht);
        // The box stays untouched, or the form would show an error of the program as if the input
        // were at fault.
        QVERIFY(!kasten->has_value());
    }
};

// Registers each class under its own name, so one group can be run without the others.
QUORVEL_TEST(MeldungTest)
QUORVEL_TEST(FormularFehlerTest)
QUORVEL_TEST(FrageTest)
QUORVEL_TEST(FormularKnoepfeTest)
QUORVEL_TEST(AktionRoutinenTest)
#include "test_aktion.moc"

/*
 * Drives the positions editor of a project or a change order through its real widgets and compares
 * what reaches the fake server, what the state holds and what the screen shows. A typed value goes
 * from the field into the state of its line, rests there for 500 ms or until the focus leaves,
 * goes out through the save queue and comes back as the server's values and a new stamp. That
 * stamp travels with a project line and tells the server whether somebody else changed it
 * meanwhile. Two kinds of time are in play: the test clock moves the editor's timers, while the
 * waiting helpers let real events and answers through, so a test first winds the clock and then
 * waits for the save. The second class covers the calendar strip above the positions, its click
 * into another tab and the moment it loads its data.
 */
#include "positionentest.h"

#include "core/ui/meldungsleiste.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/verweis.h"
#include "core/ui/zeilentext.h"
#include "navigation/navigationcontroller.h"
#include "navigation/verlassenschutz.h"
#include "features/projekte/presentation/positionen_zeilenarten.h"
#include "features/zeitplan/presentation/kalender_diagramm.h"
#include "features/zeitplan/presentation/kalender_rahmen.h"
#include "features/zeitplan/presentation/kalender_uebersicht.h"
#include "features/zeitplan/presentation/projekt_kalender.h"
#include "support/testmain.h"

#include <QAbstractButton>
#include <QDialog>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::positionen_inhalt;

namespace {

// A save holds its lines in an object keyed by id; JSON keys are strings, so the id is turned into
// text first.
QByteArray satzJson(const JsonWert &speicherung, qint64 id)
{
    return speicherung["positionen"][QString::number(id)].alsJson();
}

} // namespace

// The editor's state and autosave against the fake server: the clock stands still, timers run
// when the test moves it.
class PositionenEditorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void zweiZiffernEinSpeichernVerlassenSofort()
    {
        EditorUmgebung u;
        QVERIFY(u.ok);
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("1"));
        // The second digit restarts the timer. It comes at 300 ms, so 499 ms later, 799 ms after
        // the first digit, nothing has been sent yet, and one more millisecond sends both digits
        // as 12.
        u.uhr.vorspulen(300);
        // Typing straight into the input adds to the text that is there, while tippeIn replaces
        // it: "1" and "2" give 12 here, and the "3" further down gives 3.
        tippe(u.feld(QStringLiteral("menge"), 2)->eingabe(), QStringLiteral("2"));
        QVERIFY(u.state().zeile(2)->ungespeichert);
        QVERIFY(u.tabelle()->huelle(2)->rahmen()->zeigtBalken());
        u.uhr.vorspulen(499);
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.positionen.speicherungen().size(), 0);
        u.uhr.vorspulen(1);
        QVERIFY(u.warteAufSpeicherungen(1));
        QCOMPARE(u.positionen.speicherungen().size(), 1);
        // The whole record goes out, not just the changed field. The quantity is a number, the
        // decimal fields are texts in German notation, and 'a2' is the stamp the line was loaded
        // with. The comparison is made on the JSON text, so the order of the keys counts as well.
        QCOMPARE(u.positionen.speicherungen().first().alsJson(),
                 ausHochkomma("{'positionen':{'2':{'name':'Mischpult','description':'','quantity':12,'unit':'Stk',"
                      "'charge_days':'3,00','factor':'2,40','unit_price':'180,00','discount_percent':'0,00',"
                      "'is_option':false,'_stand':'a2'}}}"));
        QVERIFY(!u.state().zeile(2)->ungespeichert);
        QVERIFY(!u.tabelle()->huelle(2)->rahmen()->zeigtBalken());

        // Leaving the field sends at once, with the stamp of the saved line.
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("3"));
        u.feld(QStringLiteral("einheit"), 2)->setFocus(Qt::TabFocusReason);
        QVERIFY(u.warteAufSpeicherungen(2));
        // The clock has not moved since the last typing, so this save comes from the change of
        // focus alone. Its stamp is 's1', which the first save brought; 'a2' would no longer match
        // the server's line.
        QCOMPARE(satzJson(u.positionen.speicherungen().at(1), 2),
                 ausHochkomma("{'name':'Mischpult','description':'','quantity':3,'unit':'Stk','charge_days':'3,00','factor':'2,40',"
                      "'unit_price':'180,00','discount_percent':'0,00','is_option':false,'_stand':'s1'}"));
        QCOMPARE(u.speicherStand().lage, SpeicherLage::gespeichert);
    }

    void ungueltigesFeldSchicktNichts()
    {
        EditorUmgebung u;
        u.zeige();
        // The dot separates thousands here, so "1.5" is no valid amount, while "1.500" further
        // down is one.
        u.tippeIn(QStringLiteral("einzel"), 2, QStringLiteral("1.5"));
        u.uhr.vorspulen(500);
        QVERIFY(u.feld(QStringLiteral("einzel"), 2)->fehler());
        // The state keeps the faulty fields by line and name; with one in it, the line is held
        // back even though its timer has run out.
        QCOMPARE(u.state().ungueltigeFelder(2), QSet<QString>{QStringLiteral("einzel")});
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.positionen.speicherungen().size(), 0);
        // Mended, it goes out and the mark goes.
        u.tippeIn(QStringLiteral("einzel"), 2, QStringLiteral("1.500"));
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        QVERIFY(!u.feld(QStringLiteral("einzel"), 2)->fehler());
        // The amount goes out as it was typed, without decimals being added.
        QCOMPARE(u.positionen.speicherungen().first()["positionen"]["2"]["unit_price"].toText(), "1.500");
    }

    void rueckgaengig_data()
    {
        // Both ways have to give the same save, the same message and the same list of done
        // changes, so one body serves the two rows.
        QTest::addColumn<bool>("perTaste");
        QTest::newRow("aus der Meldung") << false;
        QTest::newRow("mit Strg+Z") << true;
    }
    void rueckgaengig()
    {
        QFETCH(bool, perTaste);
        EditorUmgebung u;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 3, QStringLiteral("6"));
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        QCOMPARE(u.meldung(), "Menge geändert: «4» → «6» · Funkstrecke");
        QCOMPARE(finde<QAbstractButton>(QStringLiteral("meldungsleiste-aktion"), u.fenster.get())->text(),
                 "Rückgängig  Strg+Z");
        QCOMPARE(u.schlange().getan().size(), 1);

        if (perTaste) {
            // The focus leaves the field first: a line edit has an undo of its own and would take
            // Ctrl+Z for itself.
            u.fenster->setFocus();
            QTest::keyClick(u.fenster.get(), Qt::Key_Z, Qt::ControlModifier);
        } else {
            klicke(finde(QStringLiteral("meldungsleiste-aktion"), u.fenster.get()));
        }
        // The clock stands still between the undo and this wait, so an undo is sent without the
        // typing delay.
        QVERIFY(u.warteAufSpeicherungen(2));
        QCOMPARE(u.feld(QStringLiteral("menge"), 3)->text(), "4");
        QCOMPARE(u.positionen.speicherungen().at(1)["positionen"]["3"]["quantity"].alsJson(), "4");
        // The undo is a change of its own, which can be undone in turn.
        QVERIFY(warteBis([&] { return u.meldung() == u"Menge geändert: «6» → «4» · Funkstrecke"; }));
        // Still one entry: the change from 4 to 6 has left the list and the undo from 6 to 4 has
        // taken its place. Taking that back in turn brings the 6 again and makes the third save.
        QCOMPARE(u.schlange().getan().size(), 1);
        u.schlange().nimmNeuestesZurueck();
        QVERIFY(u.warteAufSpeicherungen(3));
        QCOMPARE(u.feld(QStringLiteral("menge"), 3)->text(), "6");
    }

    void nurDieOptionOhneMeldungUndRueckweg()
    {
        EditorUmgebung u;
        u.zeige();
        // The flag is set in the state directly, so getippt has to report the change as a field
        // would; that report starts the save timer.
        u.state().zeile(2)->istOption = true;
        u.state().getippt(2);
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        QCOMPARE(u.positionen.speicherungen().first()["positionen"]["2"]["is_option"].alsJson(), "true");
        // A change of the option flag alone is saved like any other, but it shows no message and
        // leaves nothing to undo.
        QCOMPARE(u.meldung(), QString());
        QVERIFY(u.schlange().getan().isEmpty());
    }

    // A poll while a line is being typed in leaves its texts, its widgets and the cursor alone;
    // the other lines show the new data; after the save the server's values show.
    void abrufWaehrendDesTippens()
    {
        EditorUmgebung u;
        u.zeige();
        // The pointers to the row and to its field are kept to compare them after the reload:
        // equal texts in newly built widgets would not do, since focus and cursor would be lost.
        ZeilenHuelle *zeile = u.tabelle()->huelle(2);
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("7"));
        TabellenFeld *menge = u.feld(QStringLiteral("menge"), 2);
        QCOMPARE(menge->eingabe()->cursorPosition(), 1);
        u.positionen.aendereFremd(3, QStringLiteral("name"), JsonWert("Funk neu"));
        u.positionen.zeile(2)->setze(QStringLiteral("unit"), JsonWert("Kiste"));
        QVERIFY(u.neuLaden());
        QCOMPARE(u.tabelle()->huelle(2), zeile);
        QCOMPARE(u.feld(QStringLiteral("menge"), 2), menge);
        QCOMPARE(QApplication::focusWidget(), menge->eingabe());
        QCOMPARE(menge->text(), "7");
        QCOMPARE(menge->eingabe()->cursorPosition(), 1);
        QCOMPARE(u.feld(QStringLiteral("einheit"), 2)->text(), "Stk"); // the unsaved line keeps its texts
        QCOMPARE(u.feld(QStringLiteral("name"), 3)->text(), "Funk neu");

        // The net amount is not worked out while typing: it stays at the loaded value until the
        // save has gone through and then shows the server's figure, 7 × 180,00 = 1.260,00.
        QCOMPARE(finde<ZeilenText>(QStringLiteral("netto-2"), u.fenster.get())->text(), "432,00 €");
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        QVERIFY(warteBis([&] { return finde<ZeilenText>(QStringLiteral("netto-2"), u.fenster.get())->text() == u"1.260,00 €"; }));
        QCOMPARE(menge->text(), "7");
        QVERIFY(!u.tabelle()->huelle(2)->rahmen()->zeigtBalken());
    }

    // A refused save is no save: the line keeps the user's texts and its bar, nothing shows
    // "Gespeichert", nothing is retried or undone; "Meine Fassung speichern" sends the texts again
    // with the stamp the reload brought.
    void konfliktUndMeineFassung()
    {
        EditorUmgebung u;
        u.zeige();
        // The foreign change gives the server's line the stamp 'f1', while the editor still holds
        // the one it loaded; the save below is refused for that difference.
        u.positionen.aendereFremd(2, QStringLiteral("unit"), JsonWert("Kiste"));
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.uhr.vorspulen(500);
        // A refused save counts as well, as the request did reach the server. The later checks for
        // a size of 1 therefore mean that nothing followed it.
        QVERIFY(u.warteAufSpeicherungen(1));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("konflikt-2"), u.fenster.get()) != nullptr; }));
        QCOMPARE(texteIn(finde(QStringLiteral("konflikt-2"), u.fenster.get())),
                 QStringList({"«Mischpult» wurde inzwischen von jemand anderem geändert.", "Meine Fassung speichern",
                              "Neu laden"}));
        QVERIFY(finde(QStringLiteral("konflikt-meine-fassung-2"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("konflikt-neu-laden-2"), u.fenster.get()));
        QVERIFY(u.state().zeile(2)->ungespeichert);
        QVERIFY(u.tabelle()->huelle(2)->rahmen()->zeigtBalken());
        QCOMPARE(u.feld(QStringLiteral("menge"), 2)->text(), "5");
        QCOMPARE(u.feld(QStringLiteral("einheit"), 2)->text(), "Stk");
        // The reload brought the new stamp into the line but not the foreign "Kiste": stamp and
        // texts are treated apart, so that a later save can be accepted and still carry the user's
        // version.
        QCOMPARE(u.state().zeile(2)->stand, std::optional<QString>("f1"));
        // The save state is back at its default, so the conflict is shown at the line and not as a
        // failed save; the queue has let the change go as well.
        QCOMPARE(u.speicherStand(), SpeicherStand{});
        QCOMPARE(u.schlange().anzahlOffen(), 0);
        QVERIFY(u.schlange().getan().isEmpty());
        // Neither Ctrl+Z nor ten minutes on the test clock may cause a request: there is no done
        // change to undo, and no timer tries the refused texts again.
        u.fenster->setFocus();
        QTest::keyClick(u.fenster.get(), Qt::Key_Z, Qt::ControlModifier);
        u.uhr.vorspulen(10 * 60000);
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.positionen.speicherungen().size(), 1);
        // Leaving the line does not send the refused texts again behind the user's back.
        u.feld(QStringLiteral("einheit"), 2)->setFocus();
        u.feld(QStringLiteral("name"), 3)->setFocus();
        u.sitzung.zugang.nachziehen(u.server);
        QCOMPARE(u.positionen.speicherungen().size(), 1);

        klicke(finde(QStringLiteral("konflikt-meine-fassung-2"), u.fenster.get()));
        QVERIFY(u.warteAufSpeicherungen(2));
        // The user's version wins as a whole: the record carries "Stk" and so replaces the other
        // user's "Kiste", although only the quantity had been typed.
        const JsonWert satz = u.positionen.speicherungen().at(1)["positionen"]["2"];
        QCOMPARE(satz["quantity"].alsJson(), "5");
        QCOMPARE(satz["unit"].toText(), "Stk");
        QCOMPARE(satz["_stand"].toText(), "f1");
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("konflikt-2"), u.fenster.get()); }));
        QVERIFY(!u.state().zeile(2)->ungespeichert);
    }

    void konfliktGeloeschteZeile()
    {
        EditorUmgebung u;
        u.zeige();
        // The server no longer has the line, but the list it sends still shows it for a moment.
        JsonObjekt weg = *u.positionen.zeile(2);
        u.positionen.zeilen.removeAt(1);
        u.server.route("GET", QStringLiteral("/api/v1/projekte/7/positionen"), [&u, weg](const FakeServer::Anfrage &) {
            JsonWert a = u.positionen.antwort();
            JsonListe liste;
            for (const JsonWert &z : a["positionen"].toList()) {
                liste.append(z);
                if (parse::asInt(z["id"]) == 1)
                    liste.append(weg);
            }
            a.setze(QStringLiteral("positionen"), liste);
            return FakeServer::Antwort::json(a.alsJson());
        });
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        QVERIFY(warteBis([&] { return finde(QStringLiteral("konflikt-2"), u.fenster.get()) != nullptr; }));
        // With the line gone there is nothing to save a version over, so reloading is the one
        // choice offered.
        QCOMPARE(texteIn(finde(QStringLiteral("konflikt-2"), u.fenster.get())),
                 QStringList({"«Mischpult» gibt es nicht mehr.", "Neu laden"}));
        QVERIFY(!finde(QStringLiteral("konflikt-meine-fassung-2"), u.fenster.get()));

        u.server.route("GET", QStringLiteral("/api/v1/projekte/7/positionen"),
                       [&u](const FakeServer::Anfrage &) { return FakeServer::Antwort::json(u.positionen.antwort().alsJson()); });
        klicke(finde(QStringLiteral("konflikt-neu-laden-2"), u.fenster.get()));
        QVERIFY(u.warteAufDaten());
        // The row, its state and its conflict all go with the reload, although the line had
        // unsaved text in it.
        QVERIFY(warteBis([&] { return !u.state().zeilen().contains(2); }));
        QVERIFY(!u.tabelle()->huelle(2));
        QVERIFY(u.state().konflikte().isEmpty());
    }

    // A line typed back to a state that was sent before goes out again once the server
    // confirmed that save, and once a poll wrote the server's values into the line.
    void gesendeterStandVerfaellt()
    {
        EditorUmgebung u;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("6"));
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        // The clock doesn't move between 5 and 6, so the 5 is not sent. The line ends up equal to
        // what the first save carried; if that were still remembered as sent, this second save
        // would be left out as a repeat.
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("6"));
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(2));
        QCOMPARE(u.positionen.speicherungen().at(1)["positionen"]["2"]["quantity"].alsJson(), "6");
        QVERIFY(!u.state().zeile(2)->ungespeichert);

        // Someone else sets 4; the poll shows it; 6 typed again is a change.
        u.positionen.aendereFremd(2, QStringLiteral("quantity"), JsonWert(4));
        QVERIFY(u.neuLaden());
        QCOMPARE(u.feld(QStringLiteral("menge"), 2)->text(), "4");
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("6"));
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(3));
        QCOMPARE(u.positionen.speicherungen().at(2)["positionen"]["2"]["quantity"].alsJson(), "6");
    }

    // Typing and going at once: the leave check queues the typed line first and asks.
    void verlassenZaehltDieWartendeZeile()
    {
        EditorUmgebung u;
        // With haengen set the save stays unfinished, so the change is still open when the leave
        // check counts.
        u.positionen.haengen = true;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        // The check is started and not waited for, as it ends only when the dialog is answered.
        // The line is still waiting for its timer here; the 1 in the title shows that it was
        // counted all the same.
        Lauf<bool> darf = starte(navigation::darfVerlassen(u.container));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), "1 Änderung noch nicht gespeichert");
        // The request may or may not have reached the server by now, so both 0 and 1 are right;
        // more than one would be a double save.
        QVERIFY(u.positionen.speicherungen().size() <= 1);
        klicke(finde(QStringLiteral("verlassen-abbrechen"), dialog));
        // Cancelling keeps the user on the page but does not take the save back: it still arrives
        // below.
        QCOMPARE(warteAuf(darf), false);
        u.server.warteAufAnfragen(1);
        QVERIFY(warteBis([&] { return u.positionen.speicherungen().size() == 1; }));
        QCOMPARE(u.positionen.speicherungen().first()["positionen"]["2"]["quantity"].alsJson(), "5");
    }

    void dreiWartendeVerwerfen()
    {
        EditorUmgebung u;
        u.positionen.haengen = true;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("5"));
        u.tippeIn(QStringLiteral("menge"), 3, QStringLiteral("5"));
        u.tippeIn(QStringLiteral("menge"), 5, QStringLiteral("5"));
        u.feld(QStringLiteral("name"), 6)->setFocus();
        QCOMPARE(u.schlange().anzahlOffen(), 3);
        Lauf<bool> darf = starte(navigation::darfVerlassen(u.container));
        QDialog *dialog = findeDialog(QStringLiteral("verlassen-dialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), "3 Änderungen noch nicht gespeichert");
        // Discarding empties the queue and lets the user go, even with a save still unanswered.
        klicke(finde(QStringLiteral("verlassen-verwerfen"), dialog));
        QCOMPARE(warteAuf(darf), true);
        QCOMPARE(u.schlange().anzahlOffen(), 0);
    }

    // The editor ends (the page goes) while a typed line waits for its timer: it is saved.
    void endeSpeichertDieWartendeZeile()
    {
        EditorUmgebung u;
        u.zeige();
        u.tippeIn(QStringLiteral("menge"), 2, QStringLiteral("9"));
        // The editor goes with its window. The clock has not moved since the typing, so the save
        // can only come from the end of the editor. The fields are gone from here on; the checks
        // use the server, the queue and the container, which outlive the window.
        u.fenster.reset();
        QVERIFY(warteBis([&] { return u.positionen.speicherungen().size() == 1; }));
        QCOMPARE(u.positionen.speicherungen().first()["positionen"]["2"]["quantity"].alsJson(), "9");
        QVERIFY(warteBis([&] { return u.schlange().anzahlOffen() == 0; }));
        // No way back is kept for this save, as the editor that would show the undone value no
        // longer exists.
        QVERIFY(u.schlange().getan().isEmpty());
        // The editor has to withdraw its leave check when it ends, or later navigation would still
        // ask on behalf of a page that is gone.
        QVERIFY(!u.container.read(verlassenSchutzProvider)->hatPruefung());
    }

    void ortText()
    {
        EditorUmgebung u;
        // Names are cut to 60 characters plus an ellipsis in this text, so 70 is long enough to
        // see the cut. A name of blanks, set below, is replaced by the word «Zeile».
        const QString lang = QString(70, u'x');
        u.positionen.zeile(6)->setze(QStringLiteral("name"), JsonWert(lang));
        u.positionen.zeile(5)->setze(QStringLiteral("name"), JsonWert("  "));
        u.zeige();
        // The reference is used across the reload further down, so the state has to remain the
        // same object when new data comes in.
        ListeState &s = u.state();
        QCOMPARE(s.ortText(), "Wird eingefügt: am Ende der Tabelle. Zum Einfügen an anderer Stelle eine Zeile anklicken.");
        s.markiere(2);
        QCOMPARE(s.ortText(), "Wird eingefügt: unter «Mischpult»");
        s.markiere(6);
        QCOMPARE(s.ortText(), QStringLiteral("Wird eingefügt: unter «") + QString(60, u'x') + QStringLiteral("…»"));
        s.markiere(5);
        QCOMPARE(s.ortText(), "Wird eingefügt: unter «Zeile»");
        // The marked line vanished: the end of the table again.
        u.positionen.zeilen.removeIf([](const JsonObjekt &z) { return parse::asInt(z["id"]) == 5; });
        QVERIFY(u.neuLaden());
        QCOMPARE(s.wirksameMarke(), std::nullopt);
        QCOMPARE(s.ortText(), "Wird eingefügt: am Ende der Tabelle. Zum Einfügen an anderer Stelle eine Zeile anklicken.");
    }

    void markierenPerKlickUndFokus()
    {
        EditorUmgebung u;
        u.zeige();
        // The net amount is plain text and takes no typing, so this click reaches the line itself.
        // Focus in a field marks as well, and a new mark replaces the old one.
        QTest::mouseClick(finde(QStringLiteral("netto-2"), u.fenster.get()), Qt::LeftButton);
        QCOMPARE(u.state().markiert(), std::optional<qint64>(2));
        QVERIFY(finde(QStringLiteral("markiert-2"), u.fenster.get()));
        u.feld(QStringLiteral("rabatt"), 3)->setFocus(Qt::TabFocusReason);
        QCOMPARE(u.state().markiert(), std::optional<qint64>(3));
        QVERIFY(finde(QStringLiteral("markiert-3"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("markiert-2"), u.fenster.get()));
    }

    void nachEinfuegenHebtHervor()
    {
        EditorUmgebung u;
        u.zeige();
        Lauf<void> lauf = starte(u.state().nachEinfuegen(5));
        warteAuf(lauf);
        // One request is the first load and the other belongs to nachEinfuegen, which reloads
        // before it highlights: the new line needs a row to highlight.
        QCOMPARE(u.positionen.positionenAbrufe(), 2);
        QVERIFY(u.tabelle()->huelle(5)->rahmen()->hervorgehoben());
        QCOMPARE(u.state().markiert(), std::optional<qint64>(5));
        // The highlight lasts 1200 ms on the test clock: still there at 1199, gone one millisecond
        // later. The mark is a separate thing from it.
        u.uhr.vorspulen(1199);
        QVERIFY(u.tabelle()->huelle(5)->rahmen()->hervorgehoben());
        u.uhr.vorspulen(1);
        QVERIFY(!u.tabelle()->huelle(5)->rahmen()->hervorgehoben());
    }

    void gesperrtNurLesbar_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<bool>("gesperrt");
        // Two separate reasons for read-only: a locked invoice binds even an admin, and a user
        // without the right to edit is held back on an open project. The banner belongs to the
        // first case alone.
        QTest::newRow("gesperrt") << QByteArray(R"({"id":1,"role":"admin"})") << true;
        QTest::newRow("ohne Recht") << QByteArray(R"({"id":2,"role":"lager","rechte":["projects.view"]})") << false;
    }
    void gesperrtNurLesbar()
    {
        QFETCH(QByteArray, user);
        QFETCH(bool, gesperrt);
        EditorUmgebung u(user);
        u.positionen.gesperrt = gesperrt;
        u.zeige();
        QCOMPARE(finde(QStringLiteral("positionen-gesperrt"), u.fenster.get()) != nullptr, gesperrt);
        if (gesperrt) {
            QCOMPARE(finde<QLabel>(QStringLiteral("positionen-gesperrt-text"), u.fenster.get())->text(),
                     "Diese Rechnung ist festgeschrieben. Mehrarbeit oder nachgebuchte Technik tragt ihr unter "
                     "«Nachberechnen» ein.");
            QCOMPARE(finde<Verweis>(QStringLiteral("positionen-gesperrt-nachberechnen"), u.fenster.get())->text(),
                     "Zu «Nachberechnen» ›");
        }
        // From here on both cases have to look the same: disabled fields, no drag handle and no
        // marking by click.
        QVERIFY(!u.state().bearbeitbar());
        QVERIFY(!u.feld(QStringLiteral("menge"), 2)->isEnabled());
        QVERIFY(!finde(QStringLiteral("griff-2"), u.fenster.get()));
        QTest::mouseClick(finde(QStringLiteral("netto-2"), u.fenster.get()), Qt::LeftButton);
        QVERIFY(!finde(QStringLiteral("markiert-2"), u.fenster.get()));
    }

    void nachtrag()
    {
        EditorUmgebung u;
        // The route has to stand before the editor is shown, since the editor loads its list from
        // it.
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"),
                       FakeServer::Antwort::json(ausHochkomma("{'positionen':[{'id':9,'name':'Mehrstunden','ist_dienst':true,"
                                                      "'quantity':3,'unit_price':60,'stand':'n9'}]}")));
        u.zeige(1100, 700, 5);
        QCOMPARE(u.state().quelle().alsText(), "PositionenQuelle(Projekt 7, Nachtrag 5)");
        QVERIFY(u.state().position(9)->istDienstleistung());
        // A service line has no factor of its own to show, so its cell holds a dash.
        QCOMPARE(finde<Zelle>(QStringLiteral("dienst-faktor-9"), u.fenster.get())->text(), "–");
        // Lines of a change order can't be marked, so the text about the place of insertion stays
        // at the end of the table whatever is clicked.
        QVERIFY(!u.state().markierbar());
        QTest::mouseClick(finde(QStringLiteral("netto-9"), u.fenster.get()), Qt::LeftButton);
        QVERIFY(!finde(QStringLiteral("markiert-9"), u.fenster.get()));
        QCOMPARE(u.state().ortText(), "Wird eingefügt: am Ende der Tabelle. Zum Einfügen an anderer Stelle eine Zeile anklicken.");
        // The link to «Nachberechnen» and the project calendar belong to the project's own list
        // and must not turn up here.
        QVERIFY(!finde(QStringLiteral("positionen-gesperrt-nachberechnen"), u.fenster.get()));
        QVERIFY(!finde(QStringLiteral("projekt-kalender"), u.fenster.get()));
    }

    // A change order's save goes in its own row format; the server's problems stand in the editor's
    // save state, one per line.
    void nachtragSpeichernMitProblemen()
    {
        EditorUmgebung u;
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"),
                       FakeServer::Antwort::json(ausHochkomma("{'positionen':[{'id':9,'name':'Podest','quantity':3,"
                                                      "'unit_price':60,'stand':'n9'}]}")));
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5"), FakeServer::Antwort::json(ausHochkomma("{'id':5}")));
        // The request itself succeeds, but nothing was stored and two problems are listed; the
        // editor has to treat that as an error and join the problems with a line break.
        u.server.route("POST", QStringLiteral("/api/v1/nachtraege/5/positionen"),
                       FakeServer::Antwort::json(ausHochkomma("{'gespeichert':0,'probleme':['Menge fehlt','Preis fehlt']}")));
        u.zeige(1100, 700, 5);
        u.tippeIn(QStringLiteral("menge"), 9, QStringLiteral("4"));
        u.uhr.vorspulen(500);
        QVERIFY(warteBis([&] { return u.speicherStand().lage == SpeicherLage::fehler; }));
        QCOMPARE(u.speicherStand().meldung, QStringLiteral("Menge fehlt\nPreis fehlt"));
        QByteArray koerper;
        // Loads are requests too, so the loop picks out the POSTs and keeps the body of the last
        // one.
        for (const FakeServer::Anfrage &a : u.server.anfragen()) {
            if (a.methode == "POST")
                koerper = a.body;
        }
        // The format differs from a project line: the outer key is "line", days and discount have
        // shorter names, and neither a stamp nor the option flag is sent.
        QCOMPARE(koerper, QByteArray(R"({"line":{"9":{"name":"Podest","description":"","quantity":4,"unit":"","factor":"1,00",)"
                                     R"("days":"","unit_price":"60,00","discount":"0,00"}}})"));
    }

    void leereListen_data()
    {
        QTest::addColumn<qint64>("nachtrag"); // 0: the project's own positions
        QTest::addColumn<QString>("text");
        QTest::newRow("Projekt") << qint64(0)
                                 << "Noch keine Positionen. Oben im Feld «Hinzufügen» den ersten Artikel suchen.";
        QTest::newRow("Nachtrag") << qint64(5)
                                  << "Noch keine Positionen. Fügt unten Artikel, Dienstleistungen oder einen Freitext "
                                     "hinzu, etwa die Mehrstunden oder die nachgebuchte Technik.";
    }
    void leereListen()
    {
        QFETCH(qint64, nachtrag);
        QFETCH(QString, text);
        EditorUmgebung u;
        // Both sources are emptied in their own way: the project answers with a list without
        // lines, the change order with an object that lacks the list altogether, which has to
        // count as empty too.
        u.positionen.zeilen.clear();
        u.server.route("GET", QStringLiteral("/api/v1/nachtraege/5/positionen"), FakeServer::Antwort::json("{}"));
        u.zeige(1100, 700, nachtrag ? std::optional<qint64>(nachtrag) : std::nullopt);
        QCOMPARE(u.liste()->leerText(), text);
        QVERIFY(!u.tabelle()->isVisible());
    }

    void ladeFehler()
    {
        EditorUmgebung u;
        // One line without an id makes the whole answer unusable: the editor shows the error text
        // instead of a list with a line it could not save.
        u.server.route("GET", QStringLiteral("/api/v1/projekte/7/positionen"),
                       FakeServer::Antwort::json(ausHochkomma("{'positionen':[{'name':'ohne id'}]}")));
        u.fenster = std::make_unique<QWidget>();
        auto *inhalt = new PositionenInhalt(7, std::nullopt, u.fenster.get(), u.container);
        u.fenster->show();
        QVERIFY(warteBis([&] { return texteIn(inhalt).contains(u"Die Positionen liessen sich nicht laden."); }, 20000));
    }
};

// The project overview above the positions: a click on a phase switches to the tab "Zeitplan".
class PositionenKalenderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void phaseWechseltZumZeitplan()
    {
        EditorUmgebung u;
        QVERIFY(u.ok);
        u.server.route("GET", QStringLiteral("/api/v1/projekte/%1/zeitplan/kalender").arg(PositionenServer::projekt),
                       FakeServer::Antwort::json(R"({"projekt":{"von":"2026-03-01","bis":"2026-03-31","heute":"2026-03-02",
                           "phasen":[{"id":1,"name":"Aufbau","von":"2026-03-05","bis":"2026-03-09","art":"aufbau"}]}})"));
        auto &nav = u.container.read(navigationProvider.notifier());
        // The start is the positions tab, so that the tab found at the end can only come from the
        // click.
        nav.zeigeProjekt(PositionenServer::projekt, Reiter::positionen);
        u.zeige();
        auto *kalender = finde<ProjektKalender>(QStringLiteral("projekt-kalender"), u.fenster.get());
        QVERIFY(kalender && !kalender->voll());
        QVERIFY(warteBis([&] { return kalender->diagramm(); }));
        klicke(kalender->diagramm()->streifen()->kopf());
        // The click on the head opens the overview; events have to run before the field has its
        // place and size, which the click on the phase relies on.
        QCoreApplication::processEvents();
        UebersichtFeld *feld = kalender->diagramm()->uebersichtFeld();
        QVERIFY(feld->isVisible());
        // The overview draws its phases itself, so there is no child widget to click: the point is
        // the centre of the first phase's rectangle in the field's own plan.
        QTest::mouseClick(feld, Qt::LeftButton, {}, feld->plan().phasen[0].rechteck.center().toPoint());
        // The copy has to outlive the pointer taken on the next line, which leads into it.
        const NavigationsStand stand = u.container.read(navigationProvider);
        const auto *ziel = std::get_if<ProjektZiel>(&stand.aktuell);
        QVERIFY(ziel);
        QCOMPARE(ziel->reiter, Reiter::zeitplan);
    }

    // A calendar the project has loaded already (another page of it shows it) stands in the strip
    // at once and is not asked for again. One not loaded yet is asked for once the strip is on
    // screen, once, and then appears.
    void kalenderErstMitDemStreifen_data()
    {
        QTest::addColumn<bool>("geladen");
        QTest::newRow("noch nicht geladen") << false;
        QTest::newRow("schon geladen") << true;
    }
    void kalenderErstMitDemStreifen()
    {
        QFETCH(bool, geladen);
        EditorUmgebung u;
        QVERIFY(u.ok);
        const QString pfad = QStringLiteral("/api/v1/projekte/%1/zeitplan/kalender").arg(PositionenServer::projekt);
        u.server.route("GET", pfad,
                       FakeServer::Antwort::json(R"({"projekt":{"von":"2026-03-01","bis":"2026-03-31","heute":"2026-03-02",
                           "phasen":[{"id":1,"name":"Aufbau","von":"2026-03-05","bis":"2026-03-09","art":"aufbau"}]}})"));
        // Declared outside the branch so that the other calendar lives to the end of the test; it
        // shares the container, and so the loaded data, with the strip.
        std::unique_ptr<ProjektKalender> anderswo;
        if (geladen) {
            anderswo = std::make_unique<ProjektKalender>(PositionenServer::projekt, true, [] {}, nullptr, u.container);
            QVERIFY(warteBis([&] { return anderswo->diagramm(); }));
        }
        ProjektKalender streifen(PositionenServer::projekt, false, [] {}, nullptr, u.container);
        // No events have run since the strip was built, so a diagram at this point can only come
        // from data that was there already.
        QCOMPARE(streifen.diagramm() != nullptr, geladen);
        QTest::qWait(50);
        // The hidden strip must not ask by itself: there is no request without the other calendar,
        // and just that calendar's own one with it.
        QCOMPARE(u.server.anfragenNach(pfad).size(), geladen ? 1 : 0);
        streifen.resize(900, 200);
        streifen.show();
        QVERIFY(warteBis([&] { return streifen.diagramm(); }));
        // The extra wait gives a needless second request time to show up. Both cases end at one:
        // either the strip asked when it was shown, or the other calendar had asked before.
        QTest::qWait(50);
        QCOMPARE(u.server.anfragenNach(pfad).size(), 1);
    }
};

QUORVEL_TEST(PositionenEditorTest)
QUORVEL_TEST(PositionenKalenderTest)
#include "test_positionen_editor.moc"

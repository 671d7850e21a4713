/*
 * Drives the schedule tab of a project through its widgets and checks what appears on screen and
 * what reaches a fake server. Each test builds its own TabTest, adjusts the plan, the write answer
 * or the clock, calls zeigeTab() and then types and clicks. Plan and answer are kept in the
 * fixture and read at request time, so a test can change them while the tab is open. Writes finish
 * asynchronously, so the tests wait for a message, a dialog or the end of a busy state before they
 * compare. One test class covers the tab and its entry form, the other the editable rows.
 */
#include "core/ui/datumfeld.h"
#include "core/ui/feldrandknopf.h"
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "features/zeitplan/presentation/projekt_kalender.h"
#include "features/zeitplan/presentation/zeitplan_eingabe.h"
#include "features/zeitplan/presentation/zeitplan_inhalt.h"
#include "features/zeitplan/presentation/zeitplan_tabelle.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "features/zeitplan/presentation/zeitplan_teile.h"
#include "support/frage.h"
#include "support/testmain.h"
#include "support/tick.h"
#include "support/zeitzone.h"
#include "zeitplantest.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTimeEdit>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Written with single quotes, which ausHochkomma() turns into JSON. Tests find rows by kind and
// id, such as "phase:8" or "milestone:4", so the order here does not matter to them. Ids, dates
// and notes are repeated in expected request bodies and texts, so a change here has to be carried
// over there.
const char *const tabZeitplan =
    "{'phasen':[{'id':9,'name':'Abbau','date_from':'2025-03-07','date_to':'2025-03-07','kind':'abbau'},"
    "{'id':8,'name':'Aufbau','date_from':'2025-03-04','date_to':'2025-03-06','kind':'aufbau','note':'Halle 2'}],"
    "'meilensteine':[{'id':4,'name':'Load-in','day':'2025-03-04','at_time':'09:00','important':true,'note':'Tor 4'}]}";

// The schedule tab of project 1043 against a fake server that records the writes.
struct TabTest : ZeitplanKartenTest
{
    explicit TabTest(const QByteArray &nutzer = zeitplanPlaner) : ZeitplanKartenTest(nutzer)
    {
        // The handler reads the plan on each request, so setzeZeitplan() takes effect with the
        // next load and the route need not be registered again.
        server.route("GET", "/api/v1/projekte/1043/zeitplan", [this](const FakeServer::Anfrage &) {
            return Antwort::json(*zeitplan);
        });
        // The four writes share one answer and one delay. The {id} part stands for the entry's
        // number, so removing phase 9 posts to phase/9/weg.
        for (const char *pfad : {"/api/v1/projekte/1043/zeitplan/phase", "/api/v1/projekte/1043/zeitplan/meilenstein",
                                 "/api/v1/projekte/1043/zeitplan/phase/{id}/weg",
                                 "/api/v1/projekte/1043/zeitplan/meilenstein/{id}/weg"}) {
            server.route("POST", QString::fromLatin1(pfad), [this](const FakeServer::Anfrage &) {
                return Antwort::json(*antwort).verzoegert(verzoegerung);
            });
        }
    }

    ZeitplanInhalt *zeigeTab(std::optional<QString> start = std::nullopt, std::optional<QString> ende = std::nullopt)
    {
        tab = zeige(new ZeitplanInhalt(1043, start, ende, nullptr, container), QSize(1300, 900));
        // A plan without entries shows the empty hint and no table, so waiting for the table alone
        // would never be fulfilled there.
        warteBis([&] { return w(QStringLiteral("karte-phasen")) && (tab->tabelle() || w(QStringLiteral("zeitplan-leer"))); });
        ruhe(30);
        return tab;
    }
    void setzeZeitplan(const char *json) { *zeitplan = ausHochkomma(json); }
    void setzeAntwort(const char *json) { *antwort = ausHochkomma(json); }
    EintragZeile *zeile(const char *schluessel)
    {
        // Gives null while there is no table, and also when the widget found for the key is not an
        // EintragZeile. The key has the form "phase:8" or "milestone:4".
        return tab->tabelle() ? qobject_cast<EintragZeile *>(tab->tabelle()->zeile(QString::fromLatin1(schluessel)))
                              : nullptr;
    }
    QLineEdit *in(QWidget *wurzel, const char *schluessel) { return finde<QLineEdit>(QString::fromLatin1(schluessel), wurzel); }
    void schreibeIn(QLineEdit *feld, const QString &text)
    {
        // Selecting the old text first makes typing replace it: "9" typed over "09:00" leaves "9".
        // An empty text has no keys to type, so the selection has to be removed with Delete.
        feld->setFocus();
        feld->selectAll();
        if (text.isEmpty())
            QTest::keyClick(feld, Qt::Key_Delete);
        else
            tippe(feld, text);
    }
    QList<FakeServer::Anfrage> schreibAnfragen() const
    {
        // Loads are left out, so a test can claim that nothing was written although the tab has
        // fetched its data.
        QList<FakeServer::Anfrage> liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.methode == "POST")
                liste.append(a);
        }
        return liste;
    }
    bool warteAufMeldung(const QString &text)
    {
        // Compares the whole text, not a part of it. The wait is needed because the message for a
        // write appears only after the server has answered.
        return warteBis([&] { return meldung() == text; });
    }

    ZeitplanInhalt *tab = nullptr;
    // Plan and answer are replaced in place by the setters, and the route handlers look them up
    // when a request comes in.
    std::shared_ptr<QByteArray> zeitplan = std::make_shared<QByteArray>(ausHochkomma(tabZeitplan));
    std::shared_ptr<QByteArray> antwort = std::make_shared<QByteArray>(R"({"ok":true})");
    // Applies to the POST routes only; the load of the plan answers without it. The value is read
    // when the write arrives, so it has to be set before the click.
    int verzoegerung = 0;
};

} // namespace

// The tab for readers and editors, the entry form and its writes.
class ZeitplanInhaltTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leser()
    {
        TabTest t(zeitplanLeser);
        t.zeigeTab();
        // Either outcome is accepted: the card may not exist at all, or it may exist and be
        // hidden.
        QVERIFY(!t.w(QStringLiteral("karte-zeitplan")) || !t.w(QStringLiteral("karte-zeitplan"))->isVisible());
        QVERIFY(!t.w(QStringLiteral("zeitplan-tabelle-hinweis")));
        QVERIFY(!t.w(QStringLiteral("zeile-speichern")));
        // Only the table is searched, so input fields elsewhere in the tab would not fail this
        // check.
        QVERIFY(t.tab->tabelle()->findChildren<QLineEdit *>().isEmpty());
        QCOMPARE(angezeigterText(finde(QStringLiteral("zeile-termin"), t.tab->tabelle()->zeile(QStringLiteral("phase:8")))),
                 QStringLiteral("04.03.2025 – 06.03.2025"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("zeile-termin"), t.tab->tabelle()->zeile(QStringLiteral("milestone:4")))),
                 QStringLiteral("04.03.2025 · 09:00 Uhr"));
        QVERIFY(t.w(QStringLiteral("karte-aufgaben")) && t.w(QStringLiteral("karte-zeitraeume")));
        QVERIFY(t.w(QStringLiteral("projekt-kalender")));
        speichereBild(t.fenster.get(), QStringLiteral("zeitplan-tab-leser"));
    }

    // Without a reservation the new entries start today where the user is.
    void startwerteAmOrtstag_data() { ortsTageZeilen(); }
    void startwerteAmOrtstag()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, heute);
        // The zone is set up before the fixture and, being declared first, is also torn down after
        // it. The tab therefore lives wholly within that zone.
        const Zeitzone ort(zone.constData());
        TabTest ohne;
        // The clock has to be set before zeigeTab(), because the form already holds its start
        // values when the tab is first shown.
        ohne.uhr.stelleAuf(jetzt);
        ohne.setzeZeitplan("{'phasen':[],'meilensteine':[]}");
        ohne.zeigeTab();
        ZeitplanEintragen *form = ohne.tab->eintragen();
        // A missing date becomes an empty string, so the comparison fails with readable values
        // instead of reading an empty optional.
        QCOMPARE(form->phaseVon().value_or(QString()), heute.toString(Qt::ISODate));
        QCOMPARE(form->meilensteinDatum().value_or(QString()), heute.toString(Qt::ISODate));
    }

    void startwerte()
    {
        TabTest ohne;
        ohne.setzeZeitplan("{'phasen':[],'meilensteine':[]}");
        ohne.zeigeTab();
        QVERIFY(texteIn(ohne.fenster.get()).contains(
            QStringLiteral("Noch nichts geplant. Ohne Phasen gilt für alles der Reservierungszeitraum.")));
        ZeitplanEintragen *form = ohne.tab->eintragen();
        // Neither a reservation nor a clock time is set in this test, so the expected day is the
        // one on which the fixture's own clock stands.
        QCOMPARE(form->phaseVon().value_or(QString()), QStringLiteral("2026-03-02"));
        QCOMPARE(form->phaseBis().value_or(QString()), QStringLiteral("2026-03-02"));
        QCOMPARE(form->meilensteinDatum().value_or(QString()), QStringLiteral("2026-03-02"));

        TabTest mit;
        // The plan served here is the default one with dates in March 2025. The form still starts
        // from the reservation, 20 to 24 August 2026, and not from the existing phases.
        mit.zeigeTab(QStringLiteral("2026-08-20"), QStringLiteral("2026-08-24"));
        form = mit.tab->eintragen();
        QCOMPARE(form->phaseVon().value_or(QString()), QStringLiteral("2026-08-20"));
        QCOMPARE(form->phaseBis().value_or(QString()), QStringLiteral("2026-08-24"));
        // A start after the end pulls the end along; an end before the start is allowed.
        form->setzePhaseVon(QStringLiteral("2026-08-26"));
        QCOMPARE(form->phaseBis().value_or(QString()), QStringLiteral("2026-08-26"));
        // The start is 26 August by now, so this end lies five days before it. The form keeps the
        // value as entered and objects only when the phase is submitted.
        form->setzePhaseBis(QStringLiteral("2026-08-21"));
        QCOMPARE(form->phaseBis().value_or(QString()), QStringLiteral("2026-08-21"));
        // With the name filled in, the order of the dates is the only thing left to object to.
        // Otherwise the message would also mention the missing name.
        mit.schreibeIn(mit.in(form, "phase-name"), QStringLiteral("Aufbau"));
        klicke(finde(QStringLiteral("phase-eintragen"), form));
        // Read without waiting, since the check runs within the click and no request is sent.
        QCOMPARE(mit.meldung(), QStringLiteral("Das Ende der Phase liegt vor ihrem Anfang."));
        QVERIFY(mit.schreibAnfragen().isEmpty());
    }

    void pruefungen()
    {
        TabTest t;
        t.zeigeTab();
        ZeitplanEintragen *form = t.tab->eintragen();
        // The name is empty as well, so two faults are reported at once: they are joined into one
        // message, the name first and the start second.
        form->setzePhaseVon(std::nullopt);
        klicke(finde(QStringLiteral("phase-eintragen"), form));
        QCOMPARE(t.meldung(), QStringLiteral("Der Phase fehlt die Bezeichnung. Der Phase fehlt der Anfang."));
        QVERIFY(t.schreibAnfragen().isEmpty());
        // A second fixture keeps the phase message from standing in for the milestone's.
        TabTest u;
        u.zeigeTab();
        form = u.tab->eintragen();
        // A dot is not accepted between hours and minutes, whereas a bare hour such as "8" is
        // completed to "08:00" in neuerMeilensteinMitBetroffenen(). The date is prefilled, so only
        // name and time are reported.
        u.schreibeIn(u.in(form, "meilenstein-uhrzeit"), QStringLiteral("7.30"));
        klicke(finde(QStringLiteral("meilenstein-eintragen"), form));
        QCOMPARE(u.meldung(),
                 QStringLiteral("Dem Meilenstein fehlt die Bezeichnung. Die Uhrzeit ist ungültig – bitte etwa 08:30 eingeben."));
        QVERIFY(u.schreibAnfragen().isEmpty());
    }

    void neuePhase()
    {
        TabTest t;
        t.zeigeTab(QStringLiteral("2026-08-20"), QStringLiteral("2026-08-24"));
        ZeitplanEintragen *form = t.tab->eintragen();
        // Typed into the other half of the form to show further down that saving a phase clears
        // the phase fields only.
        t.schreibeIn(t.in(form, "meilenstein-name"), QStringLiteral("Load-out"));
        t.schreibeIn(t.in(form, "phase-name"), QStringLiteral("Aufbau"));
        waehle(finde<QComboBox>(QStringLiteral("phase-art"), form), QStringLiteral("Aufbau"));
        // Counted before the write, so that a higher number afterwards proves a reload and not the
        // first load.
        const int vorher = t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/zeitplan"));
        // Return in the name field submits the phase just like the button does.
        QTest::keyClick(t.in(form, "phase-name"), Qt::Key_Return);
        QVERIFY(t.warteAufMeldung(QStringLiteral("Phase eingetragen.")));
        const FakeServer::Anfrage a = t.letzteNach(QStringLiteral("/api/v1/projekte/1043/zeitplan/phase"));
        // Compared byte by byte, so the order of the keys counts too. The empty note is sent along
        // and not left out.
        QCOMPARE(a.body, QByteArray(R"({"name":"Aufbau","date_from":"2026-08-20","date_to":"2026-08-24","kind":"aufbau","note":""})"));
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/zeitplan")) > vorher; }));
        // The first calendar request belongs to opening the tab; a second one shows that the write
        // refreshes the calendar as well.
        QVERIFY(warteBis([&] { return t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/zeitplan/kalender")) > 1; }));
        // The fields are examined only after the busy state has ended, because the message alone
        // does not prove that the form has been reset.
        QVERIFY(warteBis([&] { return !form->phaseBeschaeftigt(); }));
        QCOMPARE(t.in(form, "phase-name")->text(), QString());
        QCOMPARE(form->phaseArt(), QStringLiteral("eigen"));
        QCOMPARE(t.in(form, "meilenstein-name")->text(), QStringLiteral("Load-out"));

        // A refusal keeps the input and fetches nothing.
        t.server.route("POST", "/api/v1/projekte/1043/zeitplan/phase",
                       Antwort::fehler(422, "validation", {"Die Phase überschneidet sich."}));
        // Lets the reloads from the first write run out. One that arrived after the count was
        // taken would look like a fetch caused by the refusal.
        t.ruhe(50);
        const int danach = t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/zeitplan"));
        t.schreibeIn(t.in(form, "phase-name"), QStringLiteral("Abbau"));
        klicke(finde(QStringLiteral("phase-eintragen"), form));
        QVERIFY(warteBis([&] { return !form->phaseBeschaeftigt(); }));
        t.ruhe(50);
        QCOMPARE(t.in(form, "phase-name")->text(), QStringLiteral("Abbau"));
        QCOMPARE(t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/zeitplan")), danach);
    }

    void neuerMeilensteinMitBetroffenen()
    {
        TabTest t;
        t.zeigeTab(QStringLiteral("2026-08-20"), QStringLiteral("2026-08-24"));
        t.setzeAntwort("{'ok':true,'betroffene_plaetze':['Jonas Keller (Ton)']}");
        ZeitplanEintragen *form = t.tab->eintragen();
        t.schreibeIn(t.in(form, "meilenstein-name"), QStringLiteral("Load-in"));
        // "8" goes out as "08:00", and the highlighted state as the string "1" rather than a
        // boolean.
        t.schreibeIn(t.in(form, "meilenstein-uhrzeit"), QStringLiteral("8"));
        klicke(finde(QStringLiteral("meilenstein-hervorheben"), form));
        klicke(finde(QStringLiteral("meilenstein-eintragen"), form));
        // The dialog opens because the answer names affected people. By then the write has been
        // answered, so its body can be read at once.
        QDialog *dialog = findeDialog(QStringLiteral("betroffen"));
        QVERIFY(dialog);
        const QByteArray body = t.letzteNach(QStringLiteral("/api/v1/projekte/1043/zeitplan/meilenstein")).body;
        QVERIFY2(body.contains(R"("at_time":"08:00","important":"1")"), body);
        QVERIFY(angezeigterText(finde(QStringLiteral("betroffen-text"), dialog)).startsWith(QStringLiteral("Meilenstein eingetragen. Achtung: Jonas Keller (Ton)")));
        t.ruhe(50);
        // Set back only once the dialog is closed.
        QCOMPARE(t.in(form, "meilenstein-name")->text(), QStringLiteral("Load-in"));
        // The form counts as busy for as long as the dialog is open, even though the server has
        // already answered.
        QVERIFY(form->meilensteinBeschaeftigt());
        klicke(finde(QStringLiteral("betroffen-verstanden"), dialog));
        QVERIFY(warteBis([&] { return !form->meilensteinBeschaeftigt(); }));
        QCOMPARE(t.in(form, "meilenstein-name")->text(), QString());
        QVERIFY(!form->wichtig());
        // The dialog already carries the text "Meilenstein eingetragen.", so it is not reported a
        // second time as a message.
        QCOMPARE(t.meldung(), QString());
    }

    void tabZuWaehrendSchreiben()
    {
        TabTest t;
        t.zeigeTab(QStringLiteral("2026-08-20"), QStringLiteral("2026-08-24"));
        // The delay keeps the write open long enough for the tab to be deleted in the middle of
        // it.
        t.verzoegerung = 200;
        ZeitplanEintragen *form = t.tab->eintragen();
        t.schreibeIn(t.in(form, "phase-name"), QStringLiteral("Aufbau"));
        klicke(finde(QStringLiteral("phase-eintragen"), form));
        // From here on both form and t.tab point to deleted widgets, so only the window's message
        // and the server's records may be consulted, not helpers such as zeile().
        delete t.tab;
        // The write ends and is reported in the window.
        QVERIFY(t.warteAufMeldung(QStringLiteral("Phase eingetragen.")));
        // Exactly one request: deleting the tab neither drops the write nor sends it again.
        QCOMPARE(t.anfragenAn(QStringLiteral("/api/v1/projekte/1043/zeitplan/phase")), 1);
    }

    void zeitDialog()
    {
        TabTest t;
        t.zeigeTab();
        ZeitplanEintragen *form = t.tab->eintragen();
        klicke(finde(QStringLiteral("uhrzeit-waehlen"), form));
        QDialog *dialog = findeDialog(QStringLiteral("uhrzeit-dialog"));
        QVERIFY(dialog);
        auto *zeit = finde<QTimeEdit>(QStringLiteral("uhrzeit-wahl"), dialog);
        // The time field is still empty, so the picker opens at 09:00. On the second opening below
        // it starts from the field's 14:30.
        QCOMPARE(zeit->time(), QTime(9, 0));
        zeit->setTime(QTime(14, 30));
        klicke(finde(QStringLiteral("uhrzeit-uebernehmen"), dialog));
        QVERIFY(warteBis([&] { return t.in(form, "meilenstein-uhrzeit")->text() == QStringLiteral("14:30"); }));
        // A dismissed picker changes nothing.
        klicke(finde(QStringLiteral("uhrzeit-waehlen"), form));
        dialog = findeDialog(QStringLiteral("uhrzeit-dialog"));
        QVERIFY(dialog);
        QCOMPARE(finde<QTimeEdit>(QStringLiteral("uhrzeit-wahl"), dialog)->time(), QTime(14, 30));
        klicke(finde(QStringLiteral("uhrzeit-abbrechen"), dialog));
        t.ruhe(30);
        QCOMPARE(t.in(form, "meilenstein-uhrzeit")->text(), QStringLiteral("14:30"));
    }

    // A slow tick that brings the same schedule, periods and tasks makes no widget.
    void tickBautNichts()
    {
        TabTest t;
        QVERIFY(t.ok);
        t.setzeZeitplan(tabZeitplan);
        // A task is added so that the task list also has something it could rebuild.
        t.setzeAufgaben("{'aufgaben':[{'id':3,'title':'Funk anmelden','faellig':'2025-03-01'}],'punkte':[]}");
        t.zeigeTab();
        // True once plan, calendar and tasks have finished loading. It serves twice: to settle the
        // tab before counting, and to recognise the end of the reloads after the tick.
        const auto geladen = [&] {
            return !t.container.read(zeitplanProvider(1043)).isLoading() && !t.container.read(kalenderProvider(1043)).isLoading()
                   && !t.container.read(aufgabenProvider(1043)).isLoading();
        };
        QVERIFY(warteBis(geladen));
        t.ruhe(30);
        // Created only after the tab has come to rest, so that widgets from the first build are
        // not counted.
        NeueWidgets neu;
        QVERIFY(tickAbwarten(t.uhr, t.server, 180'000,
                             {QStringLiteral("/api/v1/projekte/1043/zeitplan"), QStringLiteral("/api/v1/projekte/1043/aufgaben"),
                              QStringLiteral("/api/v1/projekte/1043/zeitplan/kalender")},
                             geladen));
        QVERIFY2(neu.anzahl() == 0, qPrintable(neu.namen()));
    }
};

// The editable rows: what counts as a change, saving, removing and the take-over on reloads.
class ZeitplanTabelleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aenderung()
    {
        TabTest t;
        t.zeigeTab();
        EintragZeile *z = t.zeile("phase:8");
        QVERIFY(z);
        QLineEdit *name = t.in(z, "zeile-name");
        name->setFocus();
        // Puts the cursor at the end without selecting anything, so "x" is appended and one
        // Backspace restores "Aufbau". With the text selected, typing would replace the name.
        name->end(false);
        tippe(name, QStringLiteral("x"));
        QVERIFY(z->geaendert());
        QTest::keyClick(name, Qt::Key_Backspace);
        // A row counts as changed by comparing its present values with the loaded ones, not by
        // whether someone has typed in it.
        QVERIFY(!z->geaendert());
        QVERIFY(!finde<Knopf>(QStringLiteral("zeile-speichern"), z)->isEnabled());
        // A trailing space alone makes the row savable, yet the body below carries "Aufbau"
        // without it: the name is trimmed on sending but not for the comparison.
        tippe(name, QStringLiteral(" "));
        QVERIFY(z->geaendert());
        QVERIFY(finde<Knopf>(QStringLiteral("zeile-speichern"), z)->isEnabled());
        speichereBild(t.fenster.get(), QStringLiteral("zeitplan-tab-planer"));
        klicke(finde(QStringLiteral("zeile-speichern"), z));
        QVERIFY(t.warteAufMeldung(QStringLiteral("Phase geändert.")));
        // Changing uses the same path as creating; the id in the body marks the existing entry.
        // The untouched fields, the note "Halle 2" among them, are sent along.
        QCOMPARE(t.letzteNach(QStringLiteral("/api/v1/projekte/1043/zeitplan/phase")).body,
                 QByteArray(R"({"id":8,"name":"Aufbau","date_from":"2025-03-04","date_to":"2025-03-06","kind":"aufbau","note":"Halle 2"})"));

        // A milestone's "9" is its "09:00".
        EintragZeile *m = t.zeile("milestone:4");
        // The time is compared in its completed form: "9" becomes "09:00", which equals the loaded
        // value, so there is nothing to save.
        t.schreibeIn(t.in(m, "zeile-uhrzeit"), QStringLiteral("9"));
        QVERIFY(!m->geaendert());

        // The duration follows the dates.
        QCOMPARE(z->dauerText(), QStringLiteral("3 Tage"));
        // Both end days count, so 4 to 6 March gave 3 days. With the end on 1 March, before the
        // start, there is no duration and a dash is shown.
        z->setzeBis(QStringLiteral("2025-03-01"));
        QCOMPARE(angezeigterText(finde(QStringLiteral("zeile-dauer"), z)), QStringLiteral("–"));
    }

    void unbekannteArt()
    {
        TabTest t;
        // The kind is one the selection does not know, and the list of milestones is absent
        // altogether.
        t.setzeZeitplan("{'phasen':[{'id':3,'name':'Zelt','date_from':'2025-03-04','date_to':'2025-03-04','kind':'zirkus'}]}");
        t.zeigeTab();
        EintragZeile *z = t.zeile("phase:3");
        QVERIFY(z);
        QCOMPARE(finde<QComboBox>(QStringLiteral("zeile-art"), z)->currentText(), QStringLiteral("Phase"));
        // Showing the general "Phase" for an unknown kind must not count as an edit, or the row
        // would offer to save a change nobody made.
        QVERIFY(!z->geaendert());
    }

    void betroffeneImDialog()
    {
        TabTest t;
        t.zeigeTab();
        // The answer has no "ok" entry here and is still taken as a success.
        t.setzeAntwort("{'betroffene_plaetze':['Jonas Keller (Ton)','Mara Lindner (Rigging)']}");
        EintragZeile *m = t.zeile("milestone:4");
        t.schreibeIn(t.in(m, "zeile-uhrzeit"), QStringLiteral("10"));
        klicke(finde(QStringLiteral("zeile-speichern"), m));
        QDialog *dialog = findeDialog(QStringLiteral("betroffen"));
        QVERIFY(dialog);
        QCOMPARE(angezeigterText(finde(QStringLiteral("betroffen-text"), dialog)),
                 QStringLiteral("Meilenstein geändert. Achtung: Jonas Keller (Ton), Mara Lindner (Rigging) – der Einsatz "
                                "ist bestätigt und hat sich verschoben. Sag der Person Bescheid."));
        const QByteArray body = t.letzteNach(QStringLiteral("/api/v1/projekte/1043/zeitplan/meilenstein")).body;
        // Only the time was edited, but the note has to travel with it.
        QVERIFY2(body.contains(R"("note":"Tor 4")"), body);
        klicke(finde(QStringLiteral("betroffen-verstanden"), dialog));
        t.ruhe(30);
        QCOMPARE(t.meldung(), QString());
    }

    void weg_data()
    {
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("frageText");
        QTest::addColumn<QString>("pfad");
        QTest::addColumn<QString>("meldung");
        // The expected question is written as frage() returns it, with a bar between its two
        // parts.
        QTest::newRow("Phase") << "phase:9" << "Entfernen|«Abbau» entfernen?" << "/api/v1/projekte/1043/zeitplan/phase/9/weg"
                               << "Phase entfernt. Die Positionen behalten ihre Daten.";
        QTest::newRow("Meilenstein") << "milestone:4" << "Entfernen|«Load-in» entfernen?"
                                     << "/api/v1/projekte/1043/zeitplan/meilenstein/4/weg" << "Meilenstein entfernt.";
    }
    void weg()
    {
        QFETCH(QString, schluessel);
        QFETCH(QString, frageText);
        QFETCH(QString, pfad);
        QFETCH(QString, meldung);
        TabTest t;
        t.zeigeTab();
        EintragZeile *z = t.zeile(schluessel.toLatin1().constData());
        klicke(finde(QStringLiteral("zeile-weg"), z));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        QCOMPARE(frage(), frageText);
        // The first round declines and must not write anything. The second round accepts, and the
        // count of one below covers both.
        antworte(false);
        t.ruhe(30);
        QVERIFY(t.schreibAnfragen().isEmpty());
        klicke(finde(QStringLiteral("zeile-weg"), z));
        QVERIFY(warteBis([] { return !frage().isEmpty(); }));
        antworte(true);
        QVERIFY(t.warteAufMeldung(meldung));
        QCOMPARE(t.schreibAnfragen().size(), 1);
        QCOMPARE(t.schreibAnfragen()[0].pfad, pfad);
    }

    void uebernahme()
    {
        TabTest t;
        t.zeigeTab();
        // The row pointers are kept to compare them after the reload: rows that are still in the
        // plan must be updated, not built anew, or unsaved input would be lost.
        EintragZeile *aufbau = t.zeile("phase:8");
        EintragZeile *abbau = t.zeile("phase:9");
        EintragZeile *meilenstein = t.zeile("milestone:4");
        // Unsaved: the end of "Abbau" changed.
        abbau->setzeBis(QStringLiteral("2025-03-09"));
        QVERIFY(abbau->geaendert());
        // Saved: "Aufbau" renamed; the server stores it as "Aufbau Halle".
        t.schreibeIn(t.in(aufbau, "zeile-name"), QStringLiteral("Aufbau neu"));
        t.verzoegerung = 100;
        // Set before the save, so the reload that follows it brings the new name. "Abbau" still
        // ends on 7 March here, which differs from the unsaved 9 March in its row.
        t.setzeZeitplan("{'phasen':[{'id':9,'name':'Abbau','date_from':'2025-03-07','date_to':'2025-03-07','kind':'abbau'},"
                        "{'id':8,'name':'Aufbau Halle','date_from':'2025-03-04','date_to':'2025-03-06','kind':'aufbau'}],"
                        "'meilensteine':[{'id':4,'name':'Load-in','day':'2025-03-04','at_time':'09:00','important':true}]}");
        klicke(finde(QStringLiteral("zeile-speichern"), aufbau));
        QVERIFY(t.warteAufMeldung(QStringLiteral("Phase geändert.")));
        t.ruhe(100);
        QCOMPARE(t.zeile("phase:8"), aufbau);
        QCOMPARE(t.zeile("phase:9"), abbau);
        QCOMPARE(t.zeile("milestone:4"), meilenstein);
        // The saved row takes what the server stored, not what was typed, and then counts as
        // unchanged.
        QCOMPARE(t.in(aufbau, "zeile-name")->text(), QStringLiteral("Aufbau Halle"));
        QVERIFY(!aufbau->geaendert());
        // The unsaved row keeps its own end date through the same reload and stays marked as
        // changed.
        QCOMPARE(abbau->werte().bis.value_or(QString()), QStringLiteral("2025-03-09"));
        QVERIFY(abbau->geaendert());

        // Edited again before the reload arrives: the new edits stay.
        t.verzoegerung = 0;
        t.schreibeIn(t.in(aufbau, "zeile-name"), QStringLiteral("Aufbau 2"));
        // Takes the place of the fixture's route and delays the load. That leaves a gap between
        // the end of the write and the arrival of the new plan, in which the row can be edited.
        t.server.route("GET", "/api/v1/projekte/1043/zeitplan", [&t](const FakeServer::Anfrage &) {
            return Antwort::json(*t.zeitplan).verzoegert(300);
        });
        klicke(finde(QStringLiteral("zeile-speichern"), aufbau));
        // The row is free again once its write is over, while the delayed reload is still on its
        // way.
        QVERIFY(warteBis([&] { return !aufbau->beschaeftigt(); }));
        t.schreibeIn(t.in(aufbau, "zeile-name"), QStringLiteral("Aufbau 3"));
        // Waits longer than the 300 of the delayed load, so the reload has arrived. It brings
        // "Aufbau Halle", which must not overwrite the "Aufbau 3" typed meanwhile.
        t.ruhe(500);
        QCOMPARE(t.in(aufbau, "zeile-name")->text(), QStringLiteral("Aufbau 3"));
        QVERIFY(aufbau->geaendert());
    }
};

// Both classes declare Q_OBJECT in a source file and not in a header, so the generated moc code
// has to be included at the end, after their definitions.
QUORVEL_TEST(ZeitplanInhaltTest)
QUORVEL_TEST(ZeitplanTabelleTest)
#include "test_zeitplan_inhalt.moc"

/*
 * Tests the two cards on a demand's page that deal with time: one for the working hours of each
 * day, the other for the binding to phases and milestones of the schedule. A demand is handed to
 * the card, the test types, drags or ticks, and saving must send exactly the expected body. Both
 * cards can get the demand again at any moment through a refresh, so several tests hand it in a
 * second time and check that unsaved input survives while untouched parts follow the server. Long
 * demands build their rows while scrolling, so values must not live in the fields alone.
 */
#include "core/ui/haken.h"
#include "core/ui/kleinfeld.h"
#include "core/ui/knopf.h"
#include "core/ui/rollseite.h"
#include "core/ui/stundenbalken.h"
#include "core/ui/zeilenstapel.h"
#include "features/personal/presentation/karten/zeitbezug_karte.h"
#include "features/personal/presentation/karten/zeiten_karte.h"
#include "features/personal/presentation/personal_providers.h"
#include "personaltest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QScrollBar>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

const QString zeitenPfad = QStringLiteral("/api/v1/personal/9/zeiten");
const QString bezugPfad = QStringLiteral("/api/v1/personal/9/zeitbezug");

// The JSON needs an 'id', because reading a demand without one fails.
Bedarf zeitBedarf(const char *json)
{
    return Bedarf::fromJson(hochkommaJson(json));
}

// The common frame for both cards. K must be constructible from project id, parent and container,
// and must take its demand through zeige().
template<class K>
struct KartenUmgebung : PersonalUmgebung
{
    bool oeffne(const char *json, const QByteArray &rechte = mitBearbeiten)
    {
        if (!meldeAn(rechte))
            return false;
        karte = zeige<K>([this] { return new K(7, nullptr, container); }, {900, 700});
        // The demand comes after construction, by the same call that later brings a refreshed one.
        // A test can therefore play a refresh by calling zeige() again.
        karte->zeige(zeitBedarf(json));
        ruhe();
        return karte != nullptr;
    }
    QByteArray letzterPost(const QString &pfad)
    {
        // Each match overwrites the one before, so the last request wins. Without any match the
        // body stays empty.
        QByteArray body;
        for (const auto &a : server.anfragen()) {
            if (a.methode == "POST" && a.pfad == pfad)
                body = a.body;
        }
        return body;
    }
    int posts(const QString &pfad)
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.methode == "POST" && a.pfad == pfad;
        return n;
    }
    // Null until the card is created by oeffne() or set by the test itself.
    K *karte = nullptr;
};

using ZeitenUmgebung = KartenUmgebung<ZeitenKarte>;

struct BezugUmgebung : KartenUmgebung<ZeitbezugKarte>
{
    // The schedule is routed before the card opens, since the card asks for it on its own. Once
    // the request is out, either the hint or the note for an empty schedule has to appear, so the
    // call works with both kinds of plan.
    bool oeffnePlan(const char *json, const char *plan, const QByteArray &rechte = mitBearbeiten)
    {
        server.route("GET", QStringLiteral("/api/v1/projekte/7/zeitplan"), Antwort::json(ausHochkomma(plan)));
        return oeffne(json, rechte) && warteBis([this] { return anfragenAn(QStringLiteral("/api/v1/projekte/7/zeitplan")) >= 1; })
               && (warteAuf(QStringLiteral("zeitbezug-hinweis")) || warteAuf(QStringLiteral("zeitbezug-leer")));
    }
    Haken *haken(const char *schluessel)
    {
        // The key of the entry, such as "phase:1", is part of the object name. Null for an entry
        // without a checkbox, which the test without editing rights relies on.
        return finde<Haken>(QStringLiteral("zeitbezug-haken-%1").arg(QLatin1String(schluessel)), karte);
    }
};

// Phases and milestones come in separate lists, and the milestone of 2 May falls between the
// starts of the two phases. The right order is reached only if both lists are merged by date.
const char *plan = "{'phasen':[{'id':1,'name':'Aufbau','date_from':'2024-05-01','date_to':'2024-05-02'},"
                   "{'id':3,'name':'Abbau','date_from':'2024-05-05','date_to':'2024-05-05'}],"
                   "'meilensteine':[{'id':2,'name':'Abnahme','day':'2024-05-02'}]}";

// Takes "von" or "bis" and the day as an ISO date. The row of the day has to be built at that
// moment, which in a long demand depends on the scroll position.
QString zeitText(ZeitenKarte *karte, const char *was, const char *datum)
{
    return finde<KleinFeld>(QStringLiteral("zeit-%1-%2").arg(QLatin1String(was), QLatin1String(datum)), karte)->text();
}

void schreibeZeit(ZeitenKarte *karte, const char *was, const char *datum, const QString &text)
{
    auto *feld = finde<KleinFeld>(QStringLiteral("zeit-%1-%2").arg(QLatin1String(was), QLatin1String(datum)), karte);
    // Focus and full selection make the typing replace the old time; without the selection the new
    // text would be mixed with it.
    feld->setFocus();
    feld->selectAll();
    tippe(feld, text);
}

} // namespace

// Tests of the card with the working hours. Most of them look at the card's own list of days as
// well as at the fields.
class ZeitenKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void dreiLeereTage()
    {
        ZeitenUmgebung u;
        u.server.route("POST", zeitenPfad, Antwort::json(R"({"platz":{"id":9},"tage":0})"));
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-01','date_to':'2024-05-03'}"));
        // Both ends of the period count: 1 to 3 May gives three rows.
        QCOMPARE(u.karte->tage().size(), 3);
        QCOMPARE(u.karte->tage().at(2).datum, "2024-05-03");
        QCOMPARE(finde<QLabel>(QStringLiteral("zeiten-summe"), u.karte)->text(), "Noch keine Zeiten eingetragen.");
        speichereBild(u.karte, QStringLiteral("zeiten-karte-leer"));
        // Saving without any time is allowed. The empty object that is sent means that no day has
        // hours any more, and the message says so.
        klicke(finde(QStringLiteral("zeiten-speichern"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Alle Arbeitszeiten entfernt."); }));
        QCOMPARE(u.letzterPost(zeitenPfad), R"({"tage":{}})");
    }

    void summe_data()
    {
        QTest::addColumn<QByteArray>("zeiten");
        QTest::addColumn<QString>("summe");
        QTest::addColumn<bool>("nacht");
        // An end before the start belongs to the next day: 22:00 to 06:00 is 2 hours until
        // midnight plus 6 after it, so 8,00.
        QTest::newRow("über Nacht") << QByteArray("{'2024-05-01':{'start':'22:00','end':'06:00'}}")
                                    << "1 Tag, zusammen 8,00 Stunden" << true;
        // Equal times count as a day but give no hours, so the sum is left out. They are not read
        // as a full 24 hours and not marked as a night shift.
        QTest::newRow("gleich") << QByteArray("{'2024-05-01':{'start':'09:00','end':'09:00'}}") << "1 Tag" << false;
        // 8:00 to 16:30 is 8.5 hours and 10:00 to 12:00 is 2, together 10,50. The hour may have
        // one digit. The second day lies after the only date of the demand and is still counted,
        // because it has times.
        QTest::newRow("zwei Tage") << QByteArray("{'2024-05-01':{'start':'8:00','end':'16:30'},'2024-05-02':{'start':'10:00',"
                                                 "'end':'12:00'}}")
                                   << "2 Tage, zusammen 10,50 Stunden" << false;
    }
    void summe()
    {
        QFETCH(QByteArray, zeiten);
        QFETCH(QString, summe);
        QFETCH(bool, nacht);
        ZeitenUmgebung u;
        QVERIFY(u.oeffne(("{'id':9,'date_from':'2024-05-01','zeiten':" + zeiten + "}").constData()));
        QCOMPARE(u.karte->_zusammenfassung(), summe);
        QCOMPARE(texteIn(finde(QStringLiteral("zeit-2024-05-01"), u.karte)).contains(QStringLiteral("über Nacht")), nacht);
        if (nacht)
            speichereBild(u.karte, QStringLiteral("zeiten-karte-nacht"));
    }

    void getipptUndGesendet()
    {
        ZeitenUmgebung u;
        u.server.route("POST", zeitenPfad, Antwort::json(R"({"platz":{"id":9},"tage":1})"));
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-01','date_to':'2024-05-02','zeiten':{'2024-05-01':{'start':'07:00',"
                         "'end':'10:00','note':'Probe'}}}"));
        const Abo kandidaten = u.container.listen(kandidatenProvider(9), [](const auto &) {});
        // The first read must be counted before anything is saved; the second one at the end then
        // proves that saving made the candidates stale.
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/personal/9/kandidaten")) == 1; }));
        // Short input is accepted and filled up on sending: "8:5" goes out as "08:05".
        schreibeZeit(u.karte, "von", "2024-05-01", QStringLiteral("8:5"));
        QVERIFY(u.karte->tage().at(0).beruehrt);
        klicke(finde(QStringLiteral("zeiten-speichern"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("1 Tag gespeichert."); }));
        // The end and the note of the day were not typed again but must be sent along, otherwise
        // saving would lose them. The empty second day is not sent.
        QCOMPARE(u.letzterPost(zeitenPfad), R"({"tage":{"2024-05-01":{"start":"08:05","end":"10:00","note":"Probe"}}})");
        // Saved input no longer counts as touched, so a later refresh may replace it.
        QVERIFY(!u.karte->tage().at(0).beruehrt);
        QVERIFY(warteBis([&] { return u.anfragenAn(QStringLiteral("/api/v1/personal/9/kandidaten")) == 2; }));
    }

    void ziehenNachLinks()
    {
        ZeitenUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-01'}"));
        auto *balken = finde<StundenBalken>(QStringLiteral("zeit-balken-2024-05-01"), u.karte);
        QVERIFY(balken);
        const double breite = balken->width();
        // The width of the bar stands for 24 hours, so hour 18 begins at 18/24 of it. The extra
        // pixel moves the point inside the hour after the rounding down: at a width of 480 the
        // press is at 361 and the release at 201.
        const QPoint start(int(breite * 18 / 24.0) + 1, balken->height() / 2);
        const QPoint ende(int(breite * 10 / 24.0) + 1, balken->height() / 2);
        QTest::mousePress(balken, Qt::LeftButton, {}, start);
        // A step in between, so the bar sees a movement as with a real mouse and not just a jump
        // to the end.
        QTest::mouseMove(balken, QPoint((start.x() + ende.x()) / 2, start.y()));
        QTest::mouseMove(balken, ende);
        QTest::mouseRelease(balken, Qt::LeftButton, {}, ende);
        // Dragging to the left does not swap the ends: the press sets the start and the release
        // the end. The result runs from 18:00 over midnight to 10:00.
        QCOMPARE(zeitText(u.karte, "von", "2024-05-01"), "18:00");
        QCOMPARE(zeitText(u.karte, "bis", "2024-05-01"), "10:00");
        QVERIFY(texteIn(finde(QStringLiteral("zeit-2024-05-01"), u.karte)).contains(QStringLiteral("über Nacht")));
    }

    void alsText()
    {
        // 1440 minutes are a full day and start again at 00:00; 485 is 8 times 60 plus 5.
        QCOMPARE(ZeitenKarte::alsText(1440), "00:00");
        QCOMPARE(ZeitenKarte::alsText(485), "08:05");
    }

    // Two kinds of input block saving. A single time makes the day incomplete; a time that cannot
    // be read is marked in red. "8" lacks the minutes although "8:5" would do, and 24:00 is no
    // valid input even though 1440 minutes are shown as 00:00.
    void pruefungen_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("bis");
        QTest::addColumn<QString>("fehler");
        QTest::newRow("nur Von") << "08:00" << ""
                                 << "Bei einem Tag steht nur eine der beiden Zeiten. Tragt die zweite ein – oder leert den Tag "
                                    "ganz, dann wird an dem Tag niemand gebraucht.";
        QTest::newRow("ohne Minuten") << "8" << "10:00" << "Bitte zuerst die rot markierten Uhrzeiten berichtigen.";
        QTest::newRow("24 Uhr") << "08:00" << "24:00" << "Bitte zuerst die rot markierten Uhrzeiten berichtigen.";
    }
    void pruefungen()
    {
        QFETCH(QString, von);
        QFETCH(QString, bis);
        QFETCH(QString, fehler);
        ZeitenUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-01'}"));
        schreibeZeit(u.karte, "von", "2024-05-01", von);
        // For the row with one time the second field is not touched at all, as a user would leave
        // it.
        if (!bis.isEmpty())
            schreibeZeit(u.karte, "bis", "2024-05-01", bis);
        QCOMPARE(finde<QLabel>(QStringLiteral("zeiten-fehler"), u.karte)->text(), fehler);
        QVERIFY(!finde<Knopf>(QStringLiteral("zeiten-speichern"), u.karte)->isEnabled());
        // The format hint belongs to unreadable times and must be missing for an incomplete day.
        // The two messages are told apart by their beginning; "Bei" is the incomplete day, the
        // other starts with "Bitte".
        QCOMPARE(texteIn(finde(QStringLiteral("zeit-2024-05-01"), u.karte)).contains(QStringLiteral("HH:MM")),
                 !fehler.startsWith(QLatin1String("Bei")));
    }

    void ersteZeileAufAlle()
    {
        ZeitenUmgebung u;
        // The third day has a note but no times, so it cannot serve as the source of the copy, and
        // its note must survive.
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-01','date_to':'2024-05-03','zeiten':{'2024-05-03':{'start':'',"
                         "'end':'','note':'Abbau'}}}"));
        klicke(finde(QStringLiteral("zeiten-erste-auf-alle"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Tragt zuerst in einer Zeile Von und Bis ein."); }));
        // The times go into the second row on purpose: the source is the first row with both
        // times, not the first row of the card, and days before it are filled as well.
        schreibeZeit(u.karte, "von", "2024-05-02", QStringLiteral("09:00"));
        schreibeZeit(u.karte, "bis", "2024-05-02", QStringLiteral("17:00"));
        klicke(finde(QStringLiteral("zeiten-erste-auf-alle"), u.karte));
        for (const char *tag : {"2024-05-01", "2024-05-03"}) {
            QCOMPARE(zeitText(u.karte, "von", tag), "09:00");
            QCOMPARE(zeitText(u.karte, "bis", tag), "17:00");
        }
        QCOMPARE(u.karte->tage().at(2).note, "Abbau");
        // Copied times count as touched like typed ones.
        QVERIFY(u.karte->tage().at(0).beruehrt);
    }

    void abgleich()
    {
        ZeitenUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-01','date_to':'2024-05-03','zeiten':{'2024-04-30':{'start':'10:00',"
                         "'end':'12:00'}}}"));
        // Three days of the period and one outside it that has times. That day is not hidden, and
        // it is sorted by date, so it comes first.
        QCOMPARE(u.karte->tage().size(), 4);
        QCOMPARE(u.karte->tage().first().datum, "2024-04-30");
        // Typing marks 3 May as touched, which is what protects it in the next step.
        schreibeZeit(u.karte, "von", "2024-05-03", QStringLiteral("08:00"));
        // The period shrank on the server: the row being edited stays, the untouched one goes.
        u.karte->zeige(zeitBedarf("{'id':9,'date_from':'2024-05-01','date_to':'2024-05-01','zeiten':{'2024-05-01':{'start':"
                              "'07:00','end':'09:00'}}}"));
        QStringList daten;
        for (const auto &t : u.karte->tage())
            daten << t.datum;
        // 30 April and 2 May were untouched and are gone; 3 May stays although it lies outside the
        // new period. 1 May takes over the hours from the server.
        QCOMPARE(daten, QStringList({"2024-05-01", "2024-05-03"}));
        QCOMPARE(zeitText(u.karte, "von", "2024-05-03"), "08:00");
        QCOMPARE(zeitText(u.karte, "von", "2024-05-01"), "07:00");
    }

    // Of a long demand only the days near the view are built, the others as they scroll into it;
    // a day typed in and scrolled away shows what was typed when it comes back, and the same
    // demand again builds no row.
    void langerBedarfBautBeimRollen()
    {
        ZeitenUmgebung u;
        QVERIFY(u.meldeAn());
        // Built by hand and not through oeffne(), because the card has to sit inside a scrolling
        // page; without one there would be no view that limits the rows.
        auto *karte = new ZeitenKarte(7, nullptr, u.container);
        auto *roll = u.zeige<RollSeite>([karte] { return new RollSeite(karte); }, {900, 700});
        u.karte = karte;
        const char *neunzigTage = "{'id':9,'date_from':'2024-01-01','date_to':'2024-03-30'}";
        karte->zeige(zeitBedarf(neunzigTage));
        PersonalUmgebung::ruhe();
        // January has 31 days, February 29 in this year, and 30 days of March make 90. The list of
        // days is complete at once, whatever rows are built.
        QCOMPARE(karte->tage().size(), 90);
        auto *stapel = karte->findChild<ZeilenStapel *>(QStringLiteral("zeiten-zeilen"));
        QVERIFY(stapel);
        // An upper bound with room to spare, not the exact number, since that depends on the
        // height of a row. The message prints the real count.
        QVERIFY2(stapel->gebauteZeilen().size() < 55, qPrintable(QString::number(stapel->gebauteZeilen().size())));
        QVERIFY(!finde(QStringLiteral("zeit-2024-03-30"), karte));
        schreibeZeit(karte, "von", "2024-01-01", QStringLiteral("08:00"));
        schreibeZeit(karte, "bis", "2024-01-01", QStringLiteral("17:00"));
        PersonalUmgebung::ruhe();

        // Taken after the typing has settled, so that any difference afterwards comes from handing
        // in the same demand again.
        const quint64 gebaut = ZeilenStapel::zaehlung().gebaut;
        karte->zeige(zeitBedarf(neunzigTage));
        PersonalUmgebung::ruhe();
        QCOMPARE(ZeilenStapel::zaehlung().gebaut, gebaut);

        u.fenster->setFocus();
        roll->verticalScrollBar()->setValue(roll->verticalScrollBar()->maximum());
        QVERIFY(u.warteAuf(QStringLiteral("zeit-2024-03-30")));
        // The row of the first day has been taken down by now. The sum below still counts its 9
        // hours, so the value must come from the list of days and not from the fields.
        QVERIFY(!finde(QStringLiteral("zeit-2024-01-01"), karte));
        QCOMPARE(finde<QLabel>(QStringLiteral("zeiten-summe"), karte)->text(), "1 Tag, zusammen 9,00 Stunden");
        roll->verticalScrollBar()->setValue(0);
        QVERIFY(u.warteAuf(QStringLiteral("zeit-2024-01-01")));
        // The row is built anew and has to be filled from what was typed, although nothing has
        // been saved.
        QCOMPARE(zeitText(karte, "von", "2024-01-01"), "08:00");
        QCOMPARE(zeitText(karte, "bis", "2024-01-01"), "17:00");
    }

    void endeVorAnfang()
    {
        ZeitenUmgebung u;
        QVERIFY(u.oeffne("{'id':9,'date_from':'2024-05-03','date_to':'2024-05-01','zeiten':{'2024-05-02':{'start':'10:00',"
                         "'end':'12:00'}}}"));
        // A period that ends before it starts gives no days of its own. The one row left is 2 May,
        // because it has times.
        QCOMPARE(u.karte->tage().size(), 1);
    }
};

// Tests of the card that binds a demand to entries of the schedule.
class ZeitbezugKarteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void binden_data()
    {
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("meldung");
        // The message names the number of days from the answer, with its own form for a single
        // day.
        QTest::newRow("vier") << 4 << "Zeitbezug gesetzt – 4 Tage.";
        QTest::newRow("einer") << 1 << "Zeitbezug gesetzt – 1 Tag.";
    }
    void binden()
    {
        QFETCH(int, tage);
        QFETCH(QString, meldung);
        BezugUmgebung u;
        u.server.route("POST", bezugPfad, Antwort::json("{\"platz\":{\"id\":9},\"tage\":" + QByteArray::number(tage) + "}"));
        QVERIFY(u.oeffnePlan("{'id':9}", plan));
        // In date order, the milestone before the phase of the same day.
        QStringList reihe;
        for (auto *h : u.karte->findChildren<Haken *>())
            reihe << h->text();
        QCOMPARE(reihe, QStringList({"▬  Aufbau", "◆  Abnahme", "▬  Abbau"}));
        // Without a binding there is nothing to release, so the button for it is missing.
        QVERIFY(!finde(QStringLiteral("zeitbezug-loesen"), u.karte));
        klicke(u.haken("phase:3"));
        klicke(u.haken("phase:1"));
        speichereBild(u.karte, QStringLiteral("zeitbezug-karte"));
        klicke(finde(QStringLiteral("zeitbezug-uebernehmen"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == meldung; }));
        // The keys go out in the order they were ticked, not in the order of their dates: phase 3
        // was clicked first.
        QCOMPARE(u.letzterPost(bezugPfad), R"({"bezug":["phase:3","phase:1"]})");
    }

    void loesen()
    {
        BezugUmgebung u;
        u.server.route("POST", bezugPfad, Antwort::json(R"({"platz":{"id":9},"tage":0})"));
        QVERIFY(u.oeffnePlan("{'id':9,'bezug':['phase:1']}", plan));
        // The stored binding has to show as ticked, otherwise pressing the button to apply would
        // drop it.
        QVERIFY(u.haken("phase:1")->an());
        QVERIFY(texteIn(u.karte).contains(QStringLiteral("Beim Lösen bleiben die Arbeitszeiten erhalten.")));
        klicke(finde(QStringLiteral("zeitbezug-loesen"), u.karte));
        QVERIFY(warteBis([&] { return u.meldung() == QStringLiteral("Bindung an den Zeitplan gelöst."); }));
        // Releasing uses the same request as binding, just with an empty list.
        QCOMPARE(u.letzterPost(bezugPfad), R"({"bezug":[]})");
    }

    void leererPlan()
    {
        BezugUmgebung u;
        QVERIFY(u.oeffnePlan("{'id':9}", "{'phasen':[],'meilensteine':[]}"));
        QVERIFY(u.warteAuf(QStringLiteral("zeitbezug-leer")));
        // With nothing to tick there must be no button to apply either.
        QVERIFY(!finde(QStringLiteral("zeitbezug-uebernehmen"), u.karte));
    }

    void ohneRecht()
    {
        BezugUmgebung u;
        QVERIFY(u.oeffnePlan("{'id':9,'bezug':['milestone:2','phase:7']}", plan, nurLesen));
        // Without editing rights the names replace the checkboxes. An entry the schedule no longer
        // has gets a name made from its key: phase:7 becomes "Phase 7".
        QCOMPARE(finde<QLabel>(QStringLiteral("zeitbezug-namen"), u.karte)->text(), "Abnahme, Phase 7");
        QVERIFY(!u.haken("phase:1"));
    }

    void tickFolgtNurUnveraendert()
    {
        BezugUmgebung u;
        QVERIFY(u.oeffnePlan("{'id':9,'bezug':['phase:1']}", plan));
        // The choice is still as the server gave it, so a refresh may move it from phase 1 to
        // phase 3.
        u.karte->zeige(zeitBedarf("{'id':9,'bezug':['phase:3']}"));
        QCOMPARE(u.karte->auswahl(), QStringList({"phase:3"}));
        klicke(u.haken("milestone:2"));
        u.karte->zeige(zeitBedarf("{'id':9,'bezug':['phase:1']}"));
        // After a click the choice belongs to the user: the refresh with phase 1 is not taken
        // over, and the ticked milestone stays next to phase 3.
        QCOMPARE(u.karte->auswahl(), QStringList({"phase:3", "milestone:2"}));
        // The order of the keys does not matter, but how often each occurs does. The second case
        // has equal lengths, and each key of the first list is found in the second, so a check in
        // one direction would wrongly call them equal.
        QVERIFY(ZeitbezugKarte::_gleich({"a", "b"}, {"b", "a"}));
        QVERIFY(!ZeitbezugKarte::_gleich({"a", "a"}, {"a", "b"}));
    }
};

QUORVEL_TEST(ZeitenKarteTest)
QUORVEL_TEST(ZeitbezugKarteTest)
#include "test_zeit_karten.moc"

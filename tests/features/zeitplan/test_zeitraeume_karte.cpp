/*
 * Shows the ZeitraeumeKarte of project 1043 against a fake server and checks its rows, the request
 * sent by "Setzen" and the layout at several widths. A test first sets the calendar JSON, then
 * shows the card and waits for its rows. Widgets are found by key: a position's row is "zr-" plus
 * its id, and the parts inside carry the same keys in each row, so they are searched within one
 * row. Setting a period posts to the position's route and makes the card load again, which the
 * tests see by counting requests or by changing the calendar served.
 */
#include "core/format.h"
#include "core/ui/datumfeld.h"
#include "features/personal/presentation/personal_providers.h"
#include "features/projekte/presentation/projekt_providers.h"
#include "features/zeitplan/presentation/zeitplan_providers.h"
#include "features/zeitplan/presentation/zeitraeume_karte.h"
#include "support/testmain.h"
#include "zeitplantest.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

using Antwort = FakeServer::Antwort;

// Each position stands for one origin of its period: 55 follows phase 2, 56 has its own, 57 has
// neither and takes the project's, and 58 names phase 99, which is not among the phases.
const char *const zrKalender =
    "{'projekt':{'von':'2026-03-10','bis':'2026-03-20','heute':'2026-03-12',"
    "'phasen':[{'id':2,'name':'Aufbau','von':'2026-03-14','bis':'2026-03-14','art':'aufbau'},{'id':3,'name':'Show','von':'2026-03-15','bis':'2026-03-16'}]},"
    "'positionen':[{'id':55,'name':'Mischpult 48 Kanäle','menge':1,'von':'2026-03-14','bis':'2026-03-14','phase':2},"
    "{'id':56,'name':'Moving Head Spot','menge':24,'zumiete':4,'von':'2026-03-14','bis':'2026-03-18','eigen':true},"
    "{'id':57,'name':'Traverse 3 m','menge':40,'von':'2026-03-10'},"
    "{'id':58,'name':'Nebelmaschine','menge':2,'von':'2026-03-10','bis':'2026-03-20','phase':99}]}";

// Returns a fixed text when the row is absent, so a comparison fails with a readable value and a
// wait can go on polling while the row is not there.
QString zrText(ZeitplanKartenTest &t, qint64 id, const char *schluessel)
{
    QWidget *zeile = t.w(QStringLiteral("zr-%1").arg(id));
    return zeile ? angezeigterText(finde(QString::fromLatin1(schluessel), zeile)) : QStringLiteral("(keine Zeile)");
}

} // namespace

class ZeitraeumeKarteTest : public QObject
{
    Q_OBJECT

    ZeitraeumeKarte *zeige(ZeitplanKartenTest &t, int breite = 1200)
    {
        auto *karte = t.zeige(new ZeitraeumeKarte(1043, nullptr, t.container), QSize(breite, 700));
        // Either the row of position 55 or the notice of an empty card ends the wait, so this
        // serves both calendars. The outcome is not checked here; a card that never loads fails in
        // the caller's comparisons.
        warteBis([&] { return t.w(QStringLiteral("zr-55")) || t.w(QStringLiteral("zeitraeume-leer")); });
        return karte;
    }

private Q_SLOTS:
    void anzeige_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("quelle");
        QTest::addColumn<QString>("laenge");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QString>("von");
        QTest::newRow("folgt Aufbau") << qint64(55) << "Aufbau" << "1 Tag" << "Aufbau" << "";
        // From 14 to 18 March are five days with both ends counted. Only a position with a period
        // of its own has its dates in the input fields; for the others the expected "von" is
        // empty.
        QTest::newRow("eigener") << qint64(56) << "eigener Zeitraum" << "5 Tage" << "– eigener Zeitraum –" << "14.03.2026";
        // The position has a start but no end, which counts as one day.
        QTest::newRow("Projekt") << qint64(57) << "Projektzeitraum" << "1 Tag" << "– eigener Zeitraum –" << "";
        // With an unknown phase the source stays empty and the list falls back to the entry for an
        // own period, while the length still comes from the position's dates: 10 to 20 March, 11
        // days.
        QTest::newRow("unbekannte Phase") << qint64(58) << "" << "11 Tage" << "– eigener Zeitraum –" << "";
    }
    void anzeige()
    {
        QFETCH(qint64, id);
        QFETCH(QString, quelle);
        QFETCH(QString, laenge);
        QFETCH(QString, phase);
        QFETCH(QString, von);
        ZeitplanKartenTest t;
        t.setzeKalender(zrKalender);
        zeige(t);
        QCOMPARE(zrText(t, id, "zr-quelle"), quelle);
        QCOMPARE(zrText(t, id, "zr-laenge"), laenge);
        QWidget *zeile = t.w(QStringLiteral("zr-%1").arg(id));
        QCOMPARE(finde<QComboBox>(QStringLiteral("zr-phase"), zeile)->currentText(), phase);
        const std::optional<QString> datum = finde<DatumFeld>(QStringLiteral("zr-von"), zeile)->wert();
        QCOMPARE(datum ? format::datum(datum) : QString(), von);
        // This looks at position 56 whichever row is being tested: 4 of its 24 pieces are rented.
        QVERIFY(texteIn(t.w(QStringLiteral("zr-56"))).contains(QStringLiteral("4 davon zugemietet")));
    }

    void leer()
    {
        // No calendar is set, so the default answer applies, a project without positions.
        ZeitplanKartenTest t;
        zeige(t);
        QCOMPARE(angezeigterText(t.w(QStringLiteral("zeitraeume-leer"))), "Noch keine Technik im Projekt.");
    }

    void setzen_data()
    {
        QTest::addColumn<bool>("betroffen");
        QTest::newRow("ohne Verschobene") << false;
        QTest::newRow("mit Verschobenen") << true;
    }
    void setzen()
    {
        QFETCH(bool, betroffen);
        ZeitplanKartenTest t;
        t.setzeKalender(zrKalender);
        // The raw string needs the delimiter x, because the JSON itself contains a closing bracket
        // followed by a quote, which would end a plain one.
        t.server.route("POST", "/api/v1/projekte/1043/position/55/zeitraum",
                       Antwort::json(betroffen ? R"x({"betroffene_plaetze":["Jonas Keller (Ton)","Mara Lindner (Rigging)"]})x"
                                               : R"({"ok":true})"));
        // This answers bedarfDetailProvider(1). It is read below with the other providers, so that
        // a reload of each can be observed after the period is set.
        t.server.route("GET", "/api/v1/personal/1", Antwort::json(R"({"id":1})"));
        (void)t.zustand(zeitplanProvider(1043));
        (void)t.zustand(kalenderProvider(1043));
        (void)t.zustand(positionenProvider(1043));
        (void)t.zustand(projektDetailProvider(1043));
        (void)t.zustand(personalListProvider(1043));
        (void)t.zustand(bedarfDetailProvider(1));
        (void)t.zustand(aufgabenProvider(1043));
        zeige(t);
        QWidget *zeile = t.w(QStringLiteral("zr-55"));
        waehle(finde<QComboBox>(QStringLiteral("zr-phase"), zeile), QStringLiteral("– eigener Zeitraum –"));
        const QStringList pfade{"/api/v1/projekte/1043/zeitplan", "/api/v1/projekte/1043/positionen", "/api/v1/projekte/1043",
                                "/api/v1/projekte/1043/personal", "/api/v1/personal/1",
                                "/api/v1/projekte/1043/zeitplan/kalender", "/api/v1/projekte/1043/aufgaben"};
        // The paths have already been asked while the card was loading, so the counts are taken
        // just before the click and only an increase counts as a reload.
        QList<int> vorher;
        for (const QString &pfad : pfade)
            vorher << t.anfragenAn(pfad);
        klicke(finde(QStringLiteral("zr-setzen"), zeile));
        if (betroffen) {
            QDialog *dialog = findeDialog(QStringLiteral("betroffen"), 5000);
            QVERIFY(dialog);
            QCOMPARE(angezeigterText(finde(QStringLiteral("betroffen-text"), dialog)),
                     "Zeitraum gesetzt. Achtung: Jonas Keller (Ton), Mara Lindner (Rigging) – der Einsatz ist bestätigt und "
                     "hat sich verschoben. Sag der Person Bescheid.");
            // With people affected, the text appears in the dialog only and the message bar stays
            // empty.
            QCOMPARE(t.meldung(), "");
            klicke(finde(QStringLiteral("betroffen-verstanden"), dialog));
        } else {
            QVERIFY(warteBis([&] { return t.meldung() == u"Zeitraum gesetzt."; }));
        }
        // A phase_id of "0" means no phase. The dates are empty because the row followed a phase
        // and none were entered. The body is compared as text, so the order of the fields matters
        // as well.
        QCOMPARE(t.letzteNach(QStringLiteral("/api/v1/projekte/1043/position/55/zeitraum")).body,
                 R"({"phase_id":"0","date_from":"","date_to":""})");
        // The requests arrive through the event loop, hence a wait for each path; a failure names
        // the path that was not asked again.
        for (int i = 0; i < pfade.size(); ++i)
            QVERIFY2(warteBis([&] { return t.anfragenAn(pfade.at(i)) > vorher.at(i); }), qPrintable(pfade.at(i)));
    }

    // A pick not yet set survives a reload; after "Setzen" the row shows what the server made.
    void uebernahme()
    {
        ZeitplanKartenTest t;
        t.setzeKalender(zrKalender);
        t.server.route("POST", "/api/v1/projekte/1043/position/57/zeitraum", Antwort::json("{}"));
        zeige(t);
        // The pointer is used again after both reloads, so the card has to update its rows in
        // place; a rebuilt row would leave it dangling.
        auto *phase = finde<QComboBox>(QStringLiteral("zr-phase"), t.w(QStringLiteral("zr-57")));
        waehle(phase, QStringLiteral("Show"));
        // A newer record of the position (someone changed its quantity) keeps the pick.
        *t.kalender = ausHochkomma(zrKalender).replace(R"("menge":40)", R"("menge":41)");
        t.container.invalidate(kalenderProvider(1043));
        // Once the new quantity shows, the reloaded record has reached the row; only then does the
        // check of the pick mean anything.
        QVERIFY(warteBis([&] { return texteIn(t.w(QStringLiteral("zr-57"))).contains(QStringLiteral("41")); }));
        QCOMPARE(phase->currentText(), "Show");

        // The changed calendar is in place before the click, so the reload that follows already
        // finds it. The text to replace must match zrKalender exactly, or nothing changes and the
        // wait for "Show" runs out.
        QByteArray neu = ausHochkomma(zrKalender);
        neu.replace(R"({"id":57,"name":"Traverse 3 m","menge":40,"von":"2026-03-10"})",
                    R"({"id":57,"name":"Traverse 3 m","menge":40,"von":"2026-03-15","bis":"2026-03-16","phase":3})");
        *t.kalender = neu;
        klicke(finde(QStringLiteral("zr-setzen"), t.w(QStringLiteral("zr-57"))));
        // The answer to the post is an empty object, so the new source can only come from the
        // calendar loaded again.
        QVERIFY(warteBis([&] { return zrText(t, 57, "zr-quelle") == u"Show"; }));
        // 3 is the id of "Show"; the dates stay empty because the phase supplies them.
        QCOMPARE(t.letzteNach(QStringLiteral("/api/v1/projekte/1043/position/57/zeitraum")).body,
                 R"({"phase_id":"3","date_from":"","date_to":""})");
        QCOMPARE(phase->currentText(), "Show");
    }

    void breiten_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<QByteArray>("nutzer");
        // The number of lines that the row needs for its text and inputs. 999 and 1000 lie on
        // either side of the step from two lines to one; the reader lacks projects.edit and gets
        // no inputs.
        QTest::addColumn<int>("zeilen"); // 0: no inputs
        QTest::newRow("450") << 450 << zeitplanPlaner << 3;
        QTest::newRow("999") << 999 << zeitplanPlaner << 2;
        QTest::newRow("1000") << 1000 << zeitplanPlaner << 1;
        QTest::newRow("Leser") << 900 << zeitplanLeser << 0;
    }
    void breiten()
    {
        QFETCH(int, breite);
        QFETCH(QByteArray, nutzer);
        QFETCH(int, zeilen);
        ZeitplanKartenTest t(nutzer);
        t.setzeKalender(zrKalender);
        // The window is wider than each width tested, so the row can take its fixed width.
        auto *karte = t.zeige(new ZeitraeumeKarte(1043, nullptr, t.container), QSize(2000, 700));
        QVERIFY(warteBis([&] { return t.w(QStringLiteral("zr-55")); }));
        ZeitraumZeile *zeile = karte->zeile(55);
        zeile->setFixedWidth(breite);
        QVERIFY(warteBis([&] { return zeile->width() == breite; }));
        // The row has its new width by now, but the placing of its inputs may still be waiting in
        // the event loop.
        QTest::qWait(20);
        QWidget *setzen = finde(QStringLiteral("zr-setzen"), zeile);
        QCOMPARE(setzen != nullptr, zeilen > 0);
        // On a line of their own the inputs start at the row's left edge; in a narrow row the
        // phase list stands on a line above the dates, which start there as well.
        if (setzen) {
            QWidget *phase = finde(QStringLiteral("zr-phase"), zeile);
            QWidget *von = finde(QStringLiteral("zr-von"), zeile);
            // All positions are taken in the row's own coordinates. The phase list starts at 0
            // once the inputs have left the first line; the dates do so only with three lines,
            // where their top is at or below the list's bottom edge.
            QCOMPARE(phase->mapTo(zeile, QPoint()).x() == 0, zeilen >= 2);
            QCOMPARE(von->mapTo(zeile, QPoint()).x() == 0, zeilen == 3);
            QCOMPARE(von->mapTo(zeile, QPoint()).y() >= phase->mapTo(zeile, QPoint(0, phase->height())).y(), zeilen == 3);
        }
    }

    void bilder()
    {
        for (const auto &[nutzer, breite, name] :
             {std::tuple{zeitplanPlaner, 1200, "zeitraeume-karte-1200"}, std::tuple{zeitplanPlaner, 900, "zeitraeume-karte-900"},
              std::tuple{zeitplanLeser, 1200, "zeitraeume-karte-leser"}}) {
            // Each picture gets a fresh environment, so user and server answers do not carry over.
            // Nothing is compared; the pictures are for looking at.
            ZeitplanKartenTest t(nutzer);
            t.setzeKalender(zrKalender);
            zeige(t, breite);
            QTest::qWait(30);
            speichereBild(t.fenster.get(), QString::fromLatin1(name));
        }
    }
};

QUORVEL_TEST(ZeitraeumeKarteTest)
#include "test_zeitraeume_karte.moc"

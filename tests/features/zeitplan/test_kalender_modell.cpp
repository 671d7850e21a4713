/*
 * Checks the calendar model without widgets or a server: JSON goes in through fromJson, and
 * results are compared with fixed values. The first class covers the date functions, which work on
 * texts; the second covers how an answer is read when parts are missing or of the wrong type. The
 * third covers the functions that turn a row, a deployment, a zoom and a width into a bar's kind
 * and text, or pick the day on which the grid opens. The tests share no state, so each can run
 * alone.
 */
#include "features/zeitplan/models/kalender.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

KalenderZeile kalZeile(const char *json)
{
    return KalenderZeile::fromJson(hochkommaJson(json));
}

Einsatz kalEinsatz(const char *json)
{
    return Einsatz::fromJson(hochkommaJson(json));
}

} // namespace

// The date rules of the chart: whole days on exact "YYYY-MM-DD" texts.
class KalenderDatumTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A result of 0 also stands for a text that is no exact, existing date. "2025-03-07T10:00" to
    // "2025-03-08" therefore gives 0 and not 1, and so does a start on the impossible 2025-02-30.
    void tageZwischen_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("tage");
        // Clocks go forward on 2025-03-30 in central Europe, so that day has 23 hours; counting
        // full 24-hour spans in local time would give 0.
        QTest::newRow("Sommerzeit") << "2025-03-30" << "2025-03-31" << 1;
        QTest::newRow("rückwärts") << "2025-03-31" << "2025-03-01" << -30;
        QTest::newRow("leer") << "" << "2025-03-01" << 0;
        QTest::newRow("mit Uhrzeit") << "2025-03-07T10:00" << "2025-03-08" << 0;
        QTest::newRow("ohne Nullen") << "2025-3-7" << "2025-03-08" << 0;
        QTest::newRow("Schaltjahr") << "2024-02-28" << "2024-03-01" << 2;
        QTest::newRow("kein Tag") << "2025-02-30" << "2025-03-01" << 0;
    }
    void tageZwischen()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, tage);
        QCOMPARE(kalender::tageZwischen(a, b), tage);
    }

    void plusTage_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("ergebnis");
        QTest::newRow("Schalttag") << "2024-02-28" << 1 << "2024-02-29";
        QTest::newRow("Jahreswechsel") << "2025-01-01" << -1 << "2024-12-31";
        // A text that is no date comes back unchanged, so a caller gets neither an empty string
        // nor an error.
        QTest::newRow("Text") << "morgen" << 3 << "morgen";
        // 26 October 2025 lasts 25 hours in central Europe; adding 48 hours instead of two
        // calendar days would stop at 23:00 on the 26th.
        QTest::newRow("Winterzeit") << "2025-10-25" << 2 << "2025-10-27";
    }
    void plusTage()
    {
        QFETCH(QString, datum);
        QFETCH(int, n);
        QFETCH(QString, ergebnis);
        QCOMPARE(kalender::plusTage(datum, n), ergebnis);
    }

    void texte_data()
    {
        QTest::addColumn<QString>("datum");
        QTest::addColumn<QString>("kurz");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("wochentag");
        // Weekdays run from 0 for Sunday to 6 for Saturday, unlike QDate::dayOfWeek(), where
        // Monday is 1 and Sunday 7. A text that is no date is returned as it is and counts as
        // weekday 1.
        QTest::newRow("Oktober") << "2025-10-01" << "1. Okt" << "Mi 1. Oktober 2025" << 3;
        QTest::newRow("Sonntag") << "2025-06-01" << "1. Jun" << "So 1. Juni 2025" << 0;
        QTest::newRow("März") << "2025-03-07" << "7. Mär" << "Fr 7. März 2025" << 5;
        QTest::newRow("Montag") << "2025-03-03" << "3. Mär" << "Mo 3. März 2025" << 1;
        QTest::newRow("Samstag") << "2025-03-08" << "8. Mär" << "Sa 8. März 2025" << 6;
        QTest::newRow("leer") << "" << "" << "" << 1;
        QTest::newRow("x") << "x" << "x" << "x" << 1;
    }
    void texte()
    {
        QFETCH(QString, datum);
        QFETCH(QString, kurz);
        QFETCH(QString, lang);
        QFETCH(int, wochentag);
        QCOMPARE(kalender::kurzDatum(datum), kurz);
        QCOMPARE(kalender::langDatum(datum), lang);
        QCOMPARE(kalender::wochentagVon(datum), wochentag);
    }
};

// Reading the calendar answer: nothing fails, every field has its default.
class KalenderLesenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ohneProjekt()
    {
        // Entries that are no objects, the 4 and the 'x', are skipped, so one deployment and two
        // positions remain.
        const Kalender k = Kalender::fromJson(hochkommaJson(
            "{'zeilen':[{'typ':'material','name':'K2','einsaetze':[4,{'von':'2025-05-01','bis':'2025-05-03','frei':'viel'}]}],"
            "'positionen':[{'id':9,'name':'K2','menge':12,'phase':4},'x',{'eigen':true,'von':'2025-05-01'}]}"));
        QCOMPARE(k.von, "");
        QCOMPARE(k.bis, "");
        QCOMPARE(k.heute, "");
        QVERIFY(k.phasen.isEmpty());
        QVERIFY(k.meilensteine.isEmpty());
        QCOMPARE(k.gesamt(), 1);
        QCOMPARE(k.zeilen.size(), 1);
        QCOMPARE(k.zeilen.first().einsaetze.size(), 1);
        // A frei that is no number is left unset instead of becoming 0, which matters because
        // balkenArt reads 0 as "knapp" and a missing value as "miete".
        QVERIFY(!k.zeilen.first().einsaetze.first().frei);
        QCOMPARE(k.positionen.size(), 2);
        QCOMPARE(k.positionen.first().phase.value_or(-1), 4);
        QCOMPARE(k.positionen.first().menge, 12);
        QVERIFY(!k.positionen.last().phase);
        QCOMPARE(k.positionen.last().id, 0);
        QVERIFY(k.positionen.last().eigen);
    }

    void projekt()
    {
        // The rows arrive here as an object with the key 'a' instead of an array; its values are
        // read as the rows.
        const Kalender k = Kalender::fromJson(hochkommaJson(
            "{'projekt':{'von':'2025-05-01','bis':'2025-05-10','heute':'2025-05-04',"
            "'phasen':[{'id':4,'name':'Aufbau','von':'2025-05-01','bis':'2025-05-02','art':'aufbau'},{'name':'Frei'}],"
            "'meilensteine':[{'name':'Load-in','tag':'2025-05-02','zeit':'07:00','wichtig':'ja'},{'tag':'2025-05-09'}]},"
            "'zeilen':{'a':{'typ':'personal','name':'Ton','unter':'FOH','einsaetze':[{'von':'2025-05-02','bis':'2025-05-03','status':'fest'}]}}}"));
        // Both ends count: 1 May and 10 May are nine days apart, which makes ten days.
        QCOMPARE(k.gesamt(), 10);
        QCOMPARE(k.phasen.size(), 2);
        QCOMPARE(k.phasen.first().art, "aufbau");
        QCOMPARE(k.phasen.last().art, "eigen");
        QCOMPARE(k.phasen.last().id, 0);
        QCOMPARE(k.meilensteine.first().zeit.value_or(QString()), "07:00");
        // The text 'ja' is enough for true; a missing value gives false.
        QVERIFY(k.meilensteine.first().wichtig);
        QVERIFY(!k.meilensteine.last().zeit);
        QVERIFY(!k.meilensteine.last().wichtig);
        QCOMPARE(k.zeilen.size(), 1);
        QCOMPARE(k.zeilen.first().einsaetze.first().status.value_or(QString()), "fest");
    }

    void keinObjekt()
    {
        // A top-level array gives an empty calendar, whose length is still one day and not 0.
        const Kalender k = Kalender::fromJson(hochkommaJson("[1,2]"));
        QCOMPARE(k.gesamt(), 1);
        QVERIFY(k.zeilen.isEmpty());
    }
};

// What kind a bar is and what it says at a width and zoom.
class KalenderBalkenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // For personnel the status decides and frei is ignored: "fest" is crew, while "angefragt" or
    // no status is offen. The other rows, even the one without a type, go by frei, where 0 is
    // knapp, -1 weg and 5 frei. The miete flag or a missing frei comes before that and makes the
    // bar miete.
    void art_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QByteArray>("einsatz");
        QTest::addColumn<QString>("art");
        QTest::newRow("knapp") << QByteArray("{'typ':'material'}") << QByteArray("{'frei':0}") << "knapp";
        QTest::newRow("weg") << QByteArray("{'typ':'material'}") << QByteArray("{'frei':-1}") << "weg";
        QTest::newRow("frei") << QByteArray("{'typ':'material'}") << QByteArray("{'frei':5}") << "frei";
        QTest::newRow("miete mit frei") << QByteArray("{'typ':'material'}") << QByteArray("{'frei':5,'miete':true}") << "miete";
        QTest::newRow("ohne frei") << QByteArray("{'typ':'material'}") << QByteArray("{}") << "miete";
        QTest::newRow("anderer Typ") << QByteArray("{}") << QByteArray("{'frei':2}") << "frei";
        QTest::newRow("crew") << QByteArray("{'typ':'personal'}") << QByteArray("{'status':'fest','frei':2}") << "crew";
        QTest::newRow("offen") << QByteArray("{'typ':'personal'}") << QByteArray("{'status':'angefragt'}") << "offen";
        QTest::newRow("ohne Status") << QByteArray("{'typ':'personal'}") << QByteArray("{}") << "offen";
    }
    void art()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QByteArray, einsatz);
        QFETCH(QString, art);
        QCOMPARE(kalender::balkenArt(kalZeile(zeile.constData()), kalEinsatz(einsatz.constData())), art);
    }

    void text_data()
    {
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QByteArray>("einsatz");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("breite");
        QTest::addColumn<QString>("text");
        const QByteArray crew("{'typ':'personal','unter':'Licht'}");
        const QByteArray material("{'typ':'material'}");
        // The same row as material: whether a bar counts as hired lies in the deployment, through
        // the miete flag or a missing frei, and not in the row.
        const QByteArray miete("{'typ':'material'}");
        const QByteArray dienst("{'typ':'material','wort':'Dienstleistung'}");
        // Several rows sit on both sides of a limit: at 70 the bar stays blank and at 71 it says
        // "angefragt"; for "zugemietet" the step lies between 90 and 91.
        QTest::newRow("angefragt 70") << crew << QByteArray("{}") << 14 << 70.0 << "";
        QTest::newRow("angefragt 71") << crew << QByteArray("{}") << 14 << 71.0 << "angefragt";
        QTest::newRow("eine Woche 44") << crew << QByteArray("{}") << 7 << 44.0 << "";
        // The unter text needs both a close zoom and enough width: at zoom 7 a width of 240
        // suffices and 220 does not, and at zoom 14 even 240 gives just "besetzt".
        QTest::newRow("besetzt Licht") << crew << QByteArray("{'status':'fest'}") << 7 << 240.0 << "besetzt · Licht";
        QTest::newRow("besetzt 220") << crew << QByteArray("{'status':'fest'}") << 7 << 220.0 << "besetzt";
        QTest::newRow("besetzt 14 Tage") << crew << QByteArray("{'status':'fest'}") << 14 << 240.0 << "besetzt";
        QTest::newRow("ohne unter") << QByteArray("{'typ':'personal'}") << QByteArray("{'status':'fest'}") << 7 << 240.0 << "besetzt";
        // A shortage loses its sign when it is put in words, so -2 becomes "2 fehlen"; the short
        // form keeps it as "-2".
        QTest::newRow("fehlen") << material << QByteArray("{'frei':-2}") << 7 << 250.0 << "2 fehlen";
        QTest::newRow("fehlen 14") << material << QByteArray("{'frei':-2}") << 14 << 250.0 << "-2";
        QTest::newRow("3 frei") << material << QByteArray("{'frei':3}") << 7 << 300.0 << "3 frei";
        QTest::newRow("3 schmal") << material << QByteArray("{'frei':3}") << 7 << 200.0 << "3";
        QTest::newRow("0 frei") << material << QByteArray("{'frei':0}") << 7 << 300.0 << "0 frei";
        QTest::newRow("0 schmal") << material << QByteArray("{'frei':0}") << 21 << 20.0 << "0";
        QTest::newRow("zugemietet breit") << miete << QByteArray("{'miete':true,'frei':5}") << 7 << 230.0
                                          << "zugemietet · kein Engpass möglich";
        QTest::newRow("zugemietet 90") << miete << QByteArray("{'miete':true}") << 7 << 90.0 << "";
        QTest::newRow("zugemietet 91") << miete << QByteArray("{'miete':true}") << 7 << 91.0 << "zugemietet";
        QTest::newRow("zugemietet 14 Tage") << miete << QByteArray("{}") << 14 << 230.0 << "zugemietet";
        // The row's own wort replaces "zugemietet".
        QTest::newRow("Dienstleistung") << dienst << QByteArray("{'miete':true}") << 7 << 91.0 << "Dienstleistung";
    }
    void text()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QByteArray, einsatz);
        QFETCH(int, zoom);
        QFETCH(double, breite);
        QFETCH(QString, text);
        QCOMPARE(kalender::balkenText(kalZeile(zeile.constData()), kalEinsatz(einsatz.constData()), zoom, breite), text);
    }

    // Today opens the grid when it lies within the bar or when there are no bars. Before the bar
    // the start moves forward to 1 May, and after it the start falls back to that same first day.
    void startTag_data()
    {
        QTest::addColumn<QString>("heute");
        QTest::addColumn<bool>("mitBalken");
        QTest::addColumn<QString>("tag");
        QTest::newRow("mittendrin") << "2025-05-04" << true << "2025-05-04";
        QTest::newRow("davor") << "2025-04-20" << true << "2025-05-01";
        QTest::newRow("danach") << "2025-06-01" << true << "2025-05-01";
        QTest::newRow("ohne Balken") << "2025-05-04" << false << "2025-05-04";
    }
    void startTag()
    {
        QFETCH(QString, heute);
        QFETCH(bool, mitBalken);
        QFETCH(QString, tag);
        const QByteArray zeilen = mitBalken ? "[{'typ':'material','einsaetze':[{'von':'2025-05-01','bis':'2025-05-10'}]}]" : "[]";
        const Kalender k = Kalender::fromJson(
            hochkommaJson("{'projekt':{'heute':'" + heute.toUtf8() + "'},'zeilen':" + zeilen + "}"));
        QCOMPARE(kalender::startTag(k), tag);
    }

    // Of several bars the next one after today opens the grid, else the first of all.
    void startTagMehrere()
    {
        const Kalender k = Kalender::fromJson(hochkommaJson(
            "{'projekt':{'heute':'2025-05-15'},'zeilen':[{'einsaetze':[{'von':'2025-05-01','bis':'2025-05-02'},"
            "{'von':'2025-06-01','bis':'2025-06-02'}]},{'einsaetze':[{'von':'2025-05-20','bis':'2025-05-21'}]}]}"));
        // The nearest start after 15 May is 20 May, in the second row; stopping at the first later
        // bar found would give 1 June. The search therefore has to compare the bars of all rows.
        QCOMPARE(kalender::startTag(k), "2025-05-20");
    }
};

QUORVEL_TEST(KalenderDatumTest)
QUORVEL_TEST(KalenderLesenTest)
QUORVEL_TEST(KalenderBalkenTest)
#include "test_kalender_modell.moc"

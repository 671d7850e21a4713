/*
 * Feeds short JSON texts to Zeitplan::fromJson and checks the phases and milestones that come out,
 * with their durations, labels, keys and order. The JSON is written with single quotes and passed
 * through hochkommaJson, which spares the escaping. Slots with a _data partner run once for each
 * of its rows; several of them splice the row's fragment into a fixed frame. No slot leaves state
 * behind for another, so their order does not matter. The German texts are compared literally, so
 * a change of wording in the model has to be made here too.
 */
#include "core/formatfehler.h"
#include "features/zeitplan/models/zeitplan.h"
#include "support/jsontest.h"
#include "support/testmain.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::test;

class ZeitplanModellTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leer_data()
    {
        // Neither a list at the top level nor an object without a known key is an error: both have
        // to give an empty plan, and an exception would fail the row.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("Liste") << QByteArray("[1,2]");
        QTest::newRow("ohne Schlüssel") << QByteArray("{'x':1}");
    }
    void leer()
    {
        QFETCH(QByteArray, json);
        QVERIFY(Zeitplan::fromJson(hochkommaJson(json.constData())).istLeer());
    }

    void eintraege()
    {
        // The 5 in the list is no object and is dropped, so one phase is left. The milestones come
        // as an object with the key "a" instead of a list and are read all the same.
        const Zeitplan plan = Zeitplan::fromJson(hochkommaJson(
            "{'phasen':[{'id':4,'date_from':'2024-05-03','date_to':'2024-05-05','kind':'aufbau'},5],"
            "'meilensteine':{'a':{'id':2,'name':'Abnahme','day':'2024-05-03','at_time':'8:5','important':'nein'}}}"));
        QCOMPARE(plan.phasen.size(), 1);
        const ZeitplanEintrag &phase = plan.phasen.first();
        // A missing name becomes an empty string, whereas a missing id is an error.
        QCOMPARE(phase.name, "");
        QCOMPARE(phase.schluessel(), "phase:4");
        // Both ends count: 3, 4 and 5 May are three days.
        QCOMPARE(phase.dauer(), 3);
        QCOMPARE(phase.dauerText(), "3 Tage");
        QCOMPARE(phase.artText(), "Aufbau");
        const ZeitplanEintrag &ms = plan.meilensteine.first();
        QCOMPARE(ms.schluessel(), "milestone:2");
        // A milestone has a single day, which fills both ends; its duration is therefore one day.
        QCOMPARE(ms.von, ms.bis);
        QCOMPARE(ms.uhrzeit.value_or(QString()), "08:05");
        // The text "nein" has to be read as false, although it is a non-empty string.
        QVERIFY(!ms.important);
        QCOMPARE(ms.dauerText(), "1 Tag");
        QCOMPARE(ms.artText(), "Meilenstein");
        QVERIFY_THROWS_EXCEPTION(FormatFehler, Zeitplan::fromJson(hochkommaJson("{'phasen':[{'name':'x'}]}")));
    }

    // A phase without a usable id fails the whole read, naming the field and what it found.
    void ohneIdKeinTeilplan()
    {
        // The first phase is valid, so this shows that one bad entry also costs the good ones
        // before it.
        const QString text = formatFehlerVon([] {
            (void)Zeitplan::fromJson(hochkommaJson("{'phasen':[{'id':1,'name':'A'},{'id':'x','name':'B'}]}"));
        });
        // Only the start is compared, because the rest depends on the value found; a failure
        // prints the whole text.
        QVERIFY2(text.startsWith(QStringLiteral("Feld \"id\" fehlt oder ist keine Zahl: ")), qPrintable(text));
    }

    void meilensteinFelder_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("uhrzeit"); // "-": none
        QTest::addColumn<bool>("wichtig");
        // Case and surrounding blanks do not matter for "important", and both parts of the time
        // are padded to two digits.
        QTest::newRow("8:5") << QByteArray("'at_time':'8:5','important':' NEIN '") << "08:05" << false;
        // An empty time counts as none. Were it kept as an empty string, value_or would return ""
        // instead of "-" and the row would fail.
        QTest::newRow("leer") << QByteArray("'at_time':'','important':'ja'") << "-" << true;
        // An hour alone stays "8" here; it is uhrzeitNormal, used for typed input, that makes
        // "08:00" of it.
        QTest::newRow("nur Stunde") << QByteArray("'at_time':'8','important':1") << "8" << true;
        QTest::newRow("ohne") << QByteArray("'important':'0'") << "-" << false;
        QTest::newRow("false") << QByteArray("'important':'False'") << "-" << false;
        QTest::newRow("null") << QByteArray("'important':null") << "-" << false;
    }
    void meilensteinFelder()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, uhrzeit);
        QFETCH(bool, wichtig);
        // The fragment lands behind a fixed id and day, so a row must hold complete members
        // without a comma at either end.
        const Zeitplan plan =
            Zeitplan::fromJson(hochkommaJson("{'meilensteine':[{'id':3,'day':'2025-03-07'," + json + "}]}"));
        const ZeitplanEintrag &ms = plan.meilensteine.first();
        QCOMPARE(ms.uhrzeit.value_or(QStringLiteral("-")), uhrzeit);
        QCOMPARE(ms.important, wichtig);
        QCOMPARE(ms.bis.value_or(QString()), "2025-03-07");
    }

    void dauer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("tage");
        QTest::addColumn<QString>("text");
        QTest::newRow("ein Tag") << QByteArray("'date_from':'2025-03-03','date_to':'2025-03-03'") << 1 << "1 Tag";
        QTest::newRow("3. bis 5.") << QByteArray("'date_from':'2025-03-03','date_to':'2025-03-05'") << 3 << "3 Tage";
        // Without an end the phase counts as one day.
        QTest::newRow("ohne Ende") << QByteArray("'date_from':'2025-03-03'") << 1 << "1 Tag";
        // 2024 is a leap year: 28 February, 29 February and 1 March make three days.
        QTest::newRow("Monatswechsel") << QByteArray("'date_from':'2024-02-28','date_to':'2024-03-01'") << 3 << "3 Tage";
        // The result is not clamped: from the 5th back to the 3rd is -2, plus one for counting
        // both ends gives -1. Only 1 takes the singular "Tag".
        QTest::newRow("Ende vorher") << QByteArray("'date_from':'2025-03-05','date_to':'2025-03-03'") << -1 << "-1 Tage";
    }
    void dauer()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, tage);
        QFETCH(QString, text);
        // The phase is copied, because the plan is a temporary that ends with this statement; a
        // reference into it would dangle.
        const ZeitplanEintrag phase = Zeitplan::fromJson(hochkommaJson("{'phasen':[{'id':1," + json + "}]}")).phasen.first();
        QCOMPARE(phase.dauer(), tage);
        QCOMPARE(phase.dauerText(), text);
    }

    void arten_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("text");
        // The last two pairs are the fallback: an unknown code and a missing one both read
        // "Phase".
        const char *const paare[][2] = {{"vor", "Vorbereitung"}, {"prep", "Prep (Lager)"}, {"aufbau", "Aufbau"},
                                        {"durch", "Durchführung"}, {"abbau", "Abbau"}, {"deprep", "De-Prep (Lager)"},
                                        {"nach", "Nachbereitung"}, {"eigen", "Eigene"}, {"show", "Phase"}, {"", "Phase"}};
        for (const auto &paar : paare)
            QTest::newRow(paar[0]) << QString::fromUtf8(paar[0]) << QString::fromUtf8(paar[1]);
    }
    void arten()
    {
        QFETCH(QString, code);
        QFETCH(QString, text);
        // An empty cell stands for a missing code and is passed as nullopt.
        QCOMPARE(zeitplan::zeitplanArtText(code.isEmpty() ? std::nullopt : std::optional(code)), text);
    }

    void reihenfolge()
    {
        const Zeitplan plan = Zeitplan::fromJson(hochkommaJson(
            "{'phasen':[{'id':1,'name':'B','date_from':'2024-05-03'},{'id':2,'name':'A','date_from':'2024-05-03'},"
            "{'id':3,'name':'ohne'}],'meilensteine':[{'id':9,'name':'M','day':'2024-05-03'}]}"));
        QStringList namen;
        for (const ZeitplanEintrag &e : plan.nachDatum())
            namen << e.name;
        // The entry without a date comes first. On the same day the milestone precedes the phases,
        // and these keep their given order: B stays before A, so names do not decide.
        QCOMPARE(namen, QStringList({"ohne", "M", "B", "A"}));
        QCOMPARE(plan.alle().size(), 4);
    }

    void benenne()
    {
        const Zeitplan plan = Zeitplan::fromJson(
            hochkommaJson("{'phasen':[{'id':7,'name':'Show'},{'id':8}],'meilensteine':[{'id':3,'name':'Abnahme'}]}"));
        QCOMPARE(plan.benenne(QStringLiteral("phase:7")), "Show");
        // Phase 8 exists but has no name, and phases 1 and 99 are not in the plan at all; in each
        // case the label is built from the kind and the id in the key.
        QCOMPARE(plan.benenne(QStringLiteral("phase:8")), "Phase 8");
        QCOMPARE(plan.benenne(QStringLiteral("phase:1")), "Phase 1");
        QCOMPARE(plan.benenne(QStringLiteral("milestone:3")), "Abnahme");
        QCOMPARE(plan.benenne(QStringLiteral("phase:99")), "Phase 99");
        const Zeitplan ohneNamen = Zeitplan::fromJson(hochkommaJson("{'meilensteine':[{'id':3}]}"));
        QCOMPARE(ohneNamen.benenne(QStringLiteral("milestone:3")), "Meilenstein 3");
    }
};

// The .moc file has to be included below, because the Q_OBJECT class is declared in a .cpp file.
QUORVEL_TEST(ZeitplanModellTest)
#include "test_zeitplan_modell.moc"

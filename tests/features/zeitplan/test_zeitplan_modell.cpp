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
        const Zeitplan plan = Zeitplan::fromJson(hochkommaJson(
            "{'phasen':[{'id':4,'date_from':'2024-05-03','date_to':'2024-05-05','kind':'aufbau'},5],"
            "'meilensteine':{'a':{'id':2,'name':'Abnahme','day':'2024-05-03','at_time':'8:5','important':'nein'}}}"));
        QCOMPARE(plan.phasen.size(), 1);
        const ZeitplanEintrag &phase = plan.phasen.first();
        QCOMPARE(phase.name, "");
        QCOMPARE(phase.schluessel(), "phase:4");
        QCOMPARE(phase.dauer(), 3);
        QCOMPARE(phase.dauerText(), "3 Tage");
        QCOMPARE(phase.artText(), "Aufbau");
        const ZeitplanEintrag &ms = plan.meilensteine.first();
        QCOMPARE(ms.schluessel(), "milestone:2");
        QCOMPARE(ms.von, ms.bis);
        QCOMPARE(ms.uhrzeit.value_or(QString()), "08:05");
        QVERIFY(!ms.important);
        QCOMPARE(ms.dauerText(), "1 Tag");
        QCOMPARE(ms.artText(), "Meilenstein");
        QVERIFY_THROWS_EXCEPTION(FormatFehler, Zeitplan::fromJson(hochkommaJson("{'phasen':[{'name':'x'}]}")));
    }

    void reihenfolge()
    {
        const Zeitplan plan = Zeitplan::fromJson(hochkommaJson(
            "{'phasen':[{'id':1,'name':'B','date_from':'2024-05-03'},{'id':2,'name':'A','date_from':'2024-05-03'},"
            "{'id':3,'name':'ohne'}],'meilensteine':[{'id':9,'name':'M','day':'2024-05-03'}]}"));
        QStringList namen;
        for (const ZeitplanEintrag &e : plan.nachDatum())
            namen << e.name;
        QCOMPARE(namen, QStringList({"ohne", "M", "B", "A"}));
        QCOMPARE(plan.alle().size(), 4);
    }

    void benenne()
    {
        const Zeitplan plan = Zeitplan::fromJson(
            hochkommaJson("{'phasen':[{'id':7,'name':'Show'},{'id':8}],'meilensteine':[{'id':3,'name':'Abnahme'}]}"));
        QCOMPARE(plan.benenne(QStringLiteral("phase:7")), "Show");
        QCOMPARE(plan.benenne(QStringLiteral("phase:8")), "Phase 8");
        QCOMPARE(plan.benenne(QStringLiteral("phase:1")), "Phase 1");
        QCOMPARE(plan.benenne(QStringLiteral("milestone:3")), "Abnahme");
    }
};

QUORVEL_TEST(ZeitplanModellTest)
#include "test_zeitplan_modell.moc"

/*
 * Checks how server JSON turns into document rows, project lists and supplement overviews, and
 * that the repository reads a project's documents from the right path. The parsing tests hand
 * single-quoted JSON straight to the fromJson functions; the last test sends a real request to a
 * fake server, so path and parser are checked together. Each test builds its own data, so their
 * order does not matter.
 */
#include "core/formatfehler.h"
#include "features/belege/data/belegrepository.h"
#include "features/belege/models/beleg_zeile.h"
#include "features/belege/models/nachtrag_uebersicht.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;
using namespace quorvel::test;

class BelegeDatenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void belegZeileTolerant()
    {
        // The id arrives as the text '7' and abgelaufen as the text '1'; both must still be read
        // as a number and a flag.
        const BelegZeile voll = BelegZeile::fromJson(hochkommaJson(
            "{'id':'7','project_id':12,'type':'angebot','type_label':'Angebot','number':'A-2026-004','status':'angenommen',"
            "'doc_date':'2026-02-01','total_gross':'1.190,00','total_net':1000,'nachtrag_nr':2,'vermerk':'Alternative',"
            "'accepted_at':'2026-02-03 10:00:00','valid_until':'2026-03-05','abgelaufen':'1'}"));
        QCOMPARE(voll.id, 7);
        QCOMPARE(voll.projectId, 12);
        QCOMPARE(voll.typeLabel, "Angebot");
        QCOMPARE(voll.totalNet, 1000.0);
        QCOMPARE(voll.nachtragNr, 2);
        QCOMPARE(voll.vermerk, QStringLiteral("Alternative"));
        QCOMPARE(voll.acceptedAt, QStringLiteral("2026-02-03 10:00:00"));
        QCOMPARE(voll.validUntil, QStringLiteral("2026-03-05"));
        QVERIFY(voll.abgelaufen);

        // With only id and type given, the label falls back to the type and the gross total to 0.
        // Net total, nachtragNr and vermerk stay unset, so a missing net total can be told from
        // one of 0.
        const BelegZeile knapp = BelegZeile::fromJson(hochkommaJson("{'id':8,'type':'rechnung'}"));
        QCOMPARE(knapp.typeLabel, "rechnung");
        QCOMPARE(knapp.totalGross, 0.0);
        QVERIFY(!knapp.totalNet);
        QVERIFY(!knapp.nachtragNr);
        QVERIFY(!knapp.vermerk);
        QVERIFY(!knapp.abgelaufen);
    }

    void projektBelegeListe_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("ids");
        // An entry that is no object, here 'x', is skipped without failing the list, so ids 1 and
        // 2 remain.
        QTest::newRow("unter belege") << QByteArray("{'belege':[{'id':1},'x',{'id':2}]}") << QList<qint64>{1, 2};
        QTest::newRow("blosse Liste") << QByteArray("[{'id':3}]") << QList<qint64>{3};
        QTest::newRow("ohne belege") << QByteArray("{}") << QList<qint64>{};
    }
    void projektBelegeListe()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, ids);
        QList<qint64> gelesen;
        for (const BelegZeile &b : ProjektBelege::fromJson(hochkommaJson(json)).belege)
            gelesen.append(b.id);
        QCOMPARE(gelesen, ids);
    }

    void belegOhneIdScheitert()
    {
        // Unlike a stray 'x', an object without an id fails the whole list.
        QVERIFY_THROWS_EXCEPTION(FormatFehler, ProjektBelege::fromJson(hochkommaJson("{'belege':[{'number':'A-1'}]}")));
    }

    void nachtragUebersicht()
    {
        // offene() drops 'verworfen' but keeps 'abgerechnet', so entries 1, 2, 3 give 1 and 3.
        // kannAnlegen is missing from lage and must read as false.
        const NachtragUebersicht u = NachtragUebersicht::fromJson(hochkommaJson(
            "{'nachtraege':[{'id':1,'status':'offen'},{'id':2,'status':'verworfen'},{'id':3,'status':'abgerechnet'}],"
            "'lage':{'sichtbar':0,'zahl':'2','achtung':true,'satz':'Zwei Nachträge offen'}}"));
        QList<qint64> offene;
        for (const NachtragEintrag &n : u.offene())
            offene.append(n.id);
        QCOMPARE(offene, (QList<qint64>{1, 3}));
        QVERIFY(u.lage);
        QCOMPARE(u.lage->sichtbar, false);
        QVERIFY(!u.lage->kannAnlegen);
        QCOMPARE(u.lage->zahl, 2);
        QVERIFY(u.lage->achtung);
        QCOMPARE(u.lage->satz, QStringLiteral("Zwei Nachträge offen"));

        // An empty array in place of the lage object counts as no lage, and a missing nachtraege
        // key gives an empty list.
        const NachtragUebersicht ohneLage = NachtragUebersicht::fromJson(hochkommaJson("{'lage':[]}"));
        QVERIFY(ohneLage.nachtraege.isEmpty());
        QVERIFY(!ohneLage.lage);
    }

    void repositoryLiestDieBelegeDesProjekts()
    {
        FakeServer server;
        ApiZugang zugang(server);
        BelegRepository repo(zugang.client);
        server.route("GET", "/api/v1/projekte/12/belege",
                     FakeServer::Antwort::json(ausHochkomma("{'belege':[{'id':5,'type':'angebot'}]}")));
        auto lauf = starte(repo.projektBelege(12));
        const ProjektBelege belege = warteAuf(lauf);
        QCOMPARE(belege.belege.size(), 1);
        QCOMPARE(belege.belege.first().type, "angebot");
        QCOMPARE(server.letzteAnfrage().methode, "GET");
    }
};

QUORVEL_TEST(BelegeDatenTest)
#include "test_belege_daten.moc"

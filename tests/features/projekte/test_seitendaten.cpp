// What the project page reads of other features: the patch plans, the next tasks and their
// compact rows.
#include "features/schaltplan/data/schaltplan_repository.h"
#include "features/schaltplan/models/schaltplan.h"
#include "features/zeitplan/models/aufgabe.h"
#include "features/zeitplan/presentation/aufgabe_zeile.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;
using namespace quorvel::test;

class SeitenDatenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void schaltplaeneDesProjekts()
    {
        const SchaltplanListe l = SchaltplanListe::fromJson(hochkommaJson(
            "{'schaltplaene':[{'plan':1,'projekt':12},{'plan':2},{'plan':3,'projekt':'12'},{'plan':4,'projekt':13},7],"
            "'formate':['A4',null,'','A3']}"));
        QCOMPARE(l.schaltplaene.size(), 4);
        QCOMPARE(l.anzahlFuer(12), 2);
        QCOMPARE(l.anzahlFuer(14), 0);
        QCOMPARE(l.formate, (QStringList{"A4", "A3"}));
    }

    void aufgabenZeile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("mit Termin") << QByteArray("{'id':1,'title':'Funk anmelden','faellig':'2026-03-02','bezug':'Aufbau −3'}")
                                    << "02.03.2026 · Aufbau −3";
        QTest::newRow("überfällig") << QByteArray("{'id':2,'title':'Pläne','faellig':'2026-03-01','spaet':1}")
                                    << "01.03.2026 · überfällig";
        QTest::newRow("ohne Termin") << QByteArray("{'title':'Catering'}") << "ohne Termin";
    }
    void aufgabenZeile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, zeile);
        QCOMPARE(AufgabeZeile::unterzeile(Aufgabe::fromJson(hochkommaJson(json))), zeile);
    }

    void schaltplanRepositoryFragtDieListe()
    {
        FakeServer server;
        ApiZugang zugang(server);
        server.route("GET", "/api/v1/schaltplan", FakeServer::Antwort::json(ausHochkomma("{'schaltplaene':[{'projekt':12}]}")));
        SchaltplanRepository schaltplan(zugang.client);
        auto s = starte(schaltplan.liste());
        QCOMPARE(warteAuf(s).anzahlFuer(12), 1);
    }
};

QUORVEL_TEST(SeitenDatenTest)
#include "test_seitendaten.moc"

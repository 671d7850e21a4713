// What the project page reads of other features: the venues of a project, the patch plans, the
// next tasks and their compact rows.
#include "core/formatfehler.h"
#include "features/schaltplan/data/schaltplan_repository.h"
#include "features/schaltplan/models/schaltplan.h"
#include "features/venues/data/projekt_venue_repository.h"
#include "features/venues/models/projekt_venuen.h"
#include "features/zeitplan/models/aufgabe.h"
#include "features/zeitplan/presentation/aufgabe_zeile.h"
#include "support/apitest.h"
#include "support/fakeserver.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/warte.h"

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::venues;

class SeitenDatenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anschrift_data()
    {
        QTest::addColumn<QByteArray>("kopie");
        QTest::addColumn<QString>("anschrift");
        QTest::newRow("voll") << QByteArray("{'street':'Am Zoo 1','zip':'04105','city':'Leipzig'}") << "Am Zoo 1, 04105 Leipzig";
        QTest::newRow("nur Straße") << QByteArray("{'street':'Am Zoo 1'}") << "Am Zoo 1";
        QTest::newRow("ohne Straße") << QByteArray("{'zip':4105,'city':'Leipzig'}") << "4105 Leipzig";
        QTest::newRow("nur Stadt") << QByteArray("{'city':'Leipzig','country':'DE'}") << "Leipzig";
        QTest::newRow("leer") << QByteArray("{}") << "";
    }
    void anschrift()
    {
        QFETCH(QByteArray, kopie);
        QFETCH(QString, anschrift);
        QCOMPARE(VenueKopie::fromJson(hochkommaJson(kopie)).anschrift(), anschrift);
    }

    void hauptortIstDerErsteMitFlagge()
    {
        const ProjektVenuen v = ProjektVenuen::fromJson(hochkommaJson(
            "{'projekt_id':12,'hauptort_id':9,'venues':[{'id':7,'kopie':{'name':'Halle A'}},"
            "{'id':8,'hauptort':'1','kopie':{'name':'Kongresshalle'}},{'id':9,'hauptort':true}],'zoll_id':0}"));
        QCOMPARE(v.venues.size(), 3);
        QVERIFY(v.hauptort());
        QCOMPARE(v.hauptort()->id, 8);
        QCOMPARE(v.hauptort()->kopie.name, "Kongresshalle");
        QCOMPARE(v.zollId, 0);
        QVERIFY(!ProjektVenuen::fromJson(hochkommaJson("{'venues':[{'id':7}]}")).hauptort());
        QVERIFY_THROWS_EXCEPTION(FormatFehler, ProjektVenuen::fromJson(hochkommaJson("{'venues':[{'name':'x'}]}")));
    }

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

    void repositoriesFragenIhreWege()
    {
        FakeServer server;
        ApiZugang zugang(server);
        server.route("GET", "/api/v1/projekte/12/venues",
                     FakeServer::Antwort::json(ausHochkomma("{'venues':[{'id':1,'hauptort':1}]}")));
        server.route("GET", "/api/v1/schaltplan", FakeServer::Antwort::json(ausHochkomma("{'schaltplaene':[{'projekt':12}]}")));
        ProjektVenueRepository venues(zugang.client);
        SchaltplanRepository schaltplan(zugang.client);
        auto v = starte(venues.laden(12));
        QCOMPARE(warteAuf(v).venues.size(), 1);
        auto s = starte(schaltplan.liste());
        QCOMPARE(warteAuf(s).anzahlFuer(12), 1);
    }
};

QUORVEL_TEST(SeitenDatenTest)
#include "test_seitendaten.moc"

// What the project page reads of other features: the next tasks and their compact rows.
#include "features/zeitplan/models/aufgabe.h"
#include "features/zeitplan/presentation/aufgabe_zeile.h"
#include "support/jsontest.h"
#include "support/testmain.h"

using namespace quorvel;
using namespace quorvel::test;

// Pins the second line of a compact task row, as AufgabeZeile::unterzeile() builds it from a
// parsed Aufgabe. The parts are joined by " · ", and a missing one leaves no separator behind.
class SeitenDatenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aufgabenZeile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("zeile");
        QTest::newRow("mit Termin") << QByteArray("{'id':1,'title':'Funk anmelden','faellig':'2026-03-02','bezug':'Aufbau −3'}")
                                    << "02.03.2026 · Aufbau −3";
        // spaet:1 with no bezug puts "überfällig" after the date, where the row above shows the
        // bezug.
        QTest::newRow("überfällig") << QByteArray("{'id':2,'title':'Pläne','faellig':'2026-03-01','spaet':1}")
                                    << "01.03.2026 · überfällig";
        // Without faellig the text "ohne Termin" stands in for the date.
        QTest::newRow("ohne Termin") << QByteArray("{'title':'Catering'}") << "ohne Termin";
    }
    void aufgabenZeile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, zeile);
        QCOMPARE(AufgabeZeile::unterzeile(Aufgabe::fromJson(hochkommaJson(json))), zeile);
    }
};

QUORVEL_TEST(SeitenDatenTest)
#include "test_seitendaten.moc"

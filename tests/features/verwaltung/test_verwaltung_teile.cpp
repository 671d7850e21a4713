#include "core/ui/haken.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

class VerwaltungTeileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A box in its undetermined state is no "yes": the routine hears false.
    void hakenUnbestimmt()
    {
        QList<bool> gehoert;
        Haken haken(QStringLiteral("Aktiv"), false, [&gehoert](bool an) { gehoert.append(an); });
        haken.setTristate(true);
        haken.setCheckState(Qt::Unchecked);
        haken.click(); // unchecked → undetermined
        QCOMPARE(haken.checkState(), Qt::PartiallyChecked);
        haken.click(); // → checked
        haken.click(); // → unchecked
        QCOMPARE(gehoert, (QList<bool>{false, true, false}));
    }
};

QUORVEL_TEST(VerwaltungTeileTest)

#include "test_verwaltung_teile.moc"

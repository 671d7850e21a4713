#include "core/ui/farben.h"
#include "core/ui/haken.h"
#include "core/ui/seitenkopf.h"
#include "features/verwaltung/presentation/verwaltung_teile.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

#include <optional>

using namespace quorvel;
using namespace quorvel::test;

Q_DECLARE_METATYPE(std::optional<QColor>)

class VerwaltungTeileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a button the title takes the whole row (20 px at each side).
    void seitenkopfOhneKnopf()
    {
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *kopf = verwaltung_teile::seitenkopf(QStringLiteral("Benutzer"));
        layout->addWidget(kopf);
        layout->addStretch(1);
        fenster.resize(600, 200);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        auto *zeile = kopf->findChild<Seitenkopf *>(QStringLiteral("seitenkopf"));
        QVERIFY(zeile);
        QCOMPARE(zeile->mapTo(&fenster, QPoint()), QPoint(20, 16));
        QCOMPARE(zeile->width(), 560);
        auto *titel = zeile->findChild<QLabel *>();
        QCOMPARE(titel->text(), QStringLiteral("Benutzer"));
        QVERIFY(titel->width() >= 500);
    }

    void marke_data()
    {
        QTest::addColumn<std::optional<QColor>>("grund");
        QTest::addColumn<QColor>("fuellung");
        QTest::newRow("ohne Farbe") << std::optional<QColor>() << farbe::c(farbe::flaecheHoch);
        QTest::newRow("mit Farbe") << std::optional<QColor>(QColor(0xFFE6F5ED)) << QColor(0xFFE6F5ED);
    }
    void marke()
    {
        QFETCH(std::optional<QColor>, grund);
        QFETCH(QColor, fuellung);
        verwaltung_teile::Marke marke(QStringLiteral("Ich"), grund);
        QCOMPARE(marke.fuellung(), fuellung);
    }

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

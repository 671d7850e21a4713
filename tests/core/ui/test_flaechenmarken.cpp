/*
 * Checks the fill colours of two labels, ListenMarke and ArtMarke, with tables: each _data method
 * lays down rows, and the test of the same name runs once per row. One label takes its colour as
 * an optional, the other derives it from a kind string. ArtMarke is also painted and measured.
 */
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "support/testmain.h"

#include <QFontMetrics>
#include <QImage>
#include <QtTest>

#include <optional>

using namespace quorvel;

// Test columns are stored as QVariant, so the optional has to be a known meta type for addColumn
// and QFETCH.
Q_DECLARE_METATYPE(std::optional<QColor>)

class FlaechenmarkenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listenMarke_data()
    {
        QTest::addColumn<std::optional<QColor>>("grund");
        QTest::addColumn<QColor>("fuellung");
        QTest::newRow("ohne Farbe") << std::optional<QColor>() << farbe::c(farbe::flaecheHoch);
        QTest::newRow("mit Farbe") << std::optional<QColor>(QColor(0xFFE6F5ED)) << QColor(0xFFE6F5ED);
    }
    void listenMarke()
    {
        QFETCH(std::optional<QColor>, grund);
        QFETCH(QColor, fuellung);
        ListenMarke marke(QStringLiteral("Ich"), grund);
        QCOMPARE(marke.fuellung(), fuellung);
    }

    void artMarke_data()
    {
        QTest::addColumn<QString>("art");
        QTest::addColumn<QColor>("fuellung");
        QTest::newRow("ok") << "ok" << QColor(0xE6, 0xF5, 0xED);
        QTest::newRow("warn") << "warn" << QColor(0xFD, 0xF3, 0xDD);
        QTest::newRow("err") << "err" << QColor(0xFD, 0xEC, 0xEB);
        QTest::newRow("info") << "info" << QColor(0xED, 0xF0, 0xF5);
        // An empty kind gets the same fill as "info".
        QTest::newRow("ohne") << "" << QColor(0xED, 0xF0, 0xF5);
    }
    void artMarke()
    {
        QFETCH(QString, art);
        QFETCH(QColor, fuellung);
        ArtMarke marke(QStringLiteral("Zumietung"), art);
        // The label is never shown, so no layout sizes it; this makes the pixel below the middle
        // of its real top edge.
        marke.resize(marke.sizeHint());
        QCOMPARE(marke.fuellung(), fuellung);
        // No border: the edge's middle has the fill's colour.
        const QImage bild = marke.grab().toImage();
        QCOMPARE(bild.pixelColor(marke.width() / 2, 0), fuellung);
        QCOMPARE(marke.sizeHint().height(), QFontMetrics(marke.font()).height() + 4);
    }
};

QUORVEL_TEST(FlaechenmarkenTest)
#include "test_flaechenmarken.moc"

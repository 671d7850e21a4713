/*
 * Checks the arithmetic behind a window's frame with plain rectangles and texts; no window is
 * created. One group fits a saved frame to the screens present, one works out the default frame
 * and the main area, and one turns frames into text and back. Where a slot has a partner ending in
 * _data, QtTest runs that first and then the slot once for each row. The tests share nothing but a
 * constant screen, so their order does not matter.
 */
#include "fensterlage.h"
#include "support/testmain.h"

using namespace quorvel::host;

namespace {
const QRect laptop(0, 0, 1440, 900);
} // namespace

class FensterLageTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void pruefeRahmen_data()
    {
        QTest::addColumn<QRect>("gespeichert");
        QTest::addColumn<QList<QRect>>("sichtbar");
        QTest::addColumn<QRect>("erwartet");

        const QList<QRect> einer{laptop};
        QTest::newRow("passt") << QRect(100, 80, 1300, 820) << einer << QRect(100, 80, 1300, 820);
        // The size is cut to the screen but the position stays, so the window reaches to x = 50 +
        // 1440 = 1490. A frame is not pushed back inside while enough of its strip shows.
        QTest::newRow("zu gross, Streifen sichtbar") << QRect(50, 40, 3000, 2000) << einer << QRect(50, 40, 1440, 900);
        // At x = 2000 nothing of the strip is in view, so the cut frame is centred; at full screen
        // size that is (0, 0).
        QTest::newRow("zu gross, Streifen weg") << QRect(2000, 40, 3000, 2000) << einer << QRect(0, 0, 1440, 900);
        QTest::newRow("zu klein") << QRect(100, 80, 800, 500) << einer << QRect(100, 80, 1024, 640);
        // rahmenAusText returns this same rectangle for text it cannot read.
        QTest::newRow("leer am Ursprung") << QRect(0, 0, 0, 0) << einer << QRect(0, 0, 1024, 640);
        // The strip of 1300 × 60 from x = 1341 lies 99 × 60 on the screen; from 1340, 100 × 60.
        QTest::newRow("99 x 60") << QRect(1341, 100, 1300, 820) << einer << QRect(70, 40, 1300, 820);
        QTest::newRow("100 x 60") << QRect(1340, 100, 1300, 820) << einer << QRect(1340, 100, 1300, 820);
        // From y = 870 the strip lies 30 high on the screen; from 871, 29.
        QTest::newRow("100 x 30") << QRect(1340, 870, 1300, 820) << einer << QRect(1340, 870, 1300, 820);
        // One pixel short, 900 - 871 = 29, so the frame is centred: (1440 - 1300) / 2 = 70 and
        // (900 - 820) / 2 = 40.
        QTest::newRow("100 x 29") << QRect(1340, 871, 1300, 820) << einer << QRect(70, 40, 1300, 820);
        // The strip covers y = -59 to 0, so one row of it is in view, although most of the window
        // would be.
        QTest::newRow("Streifen ueber dem Bildschirm") << QRect(100, -59, 1300, 820) << einer << QRect(70, 40, 1300, 820);
        QTest::newRow("auf dem zweiten Bildschirm") << QRect(1600, 100, 1300, 820)
                                                    << QList<QRect>{laptop, QRect(1440, 0, 1920, 1080)}
                                                    << QRect(1600, 100, 1300, 820);
        // The same frame as in the row before, with the second screen gone.
        QTest::newRow("Bildschirm abgezogen") << QRect(1600, 100, 1300, 820) << einer << QRect(70, 40, 1300, 820);
        // With no screen nothing counts as visible; the main area, passed separately, still gives
        // a place to centre on.
        QTest::newRow("keine Bildschirme") << QRect(100, 80, 1300, 820) << QList<QRect>{} << QRect(70, 40, 1300, 820);
    }

    void pruefeRahmen()
    {
        QFETCH(QRect, gespeichert);
        QFETCH(QList<QRect>, sichtbar);
        QFETCH(QRect, erwartet);
        // Qualified, because the bare name would find this slot, which takes no arguments.
        QCOMPARE(quorvel::host::pruefeRahmen(gespeichert, laptop, sichtbar), erwartet);
    }

    void pruefeRahmenAufVersetzterFlaeche()
    {
        // A main area beside a panel: centred on the area, not on the screen.
        const QRect flaeche(64, 32, 1376, 868);
        // x = 64 + (1376 - 1300) / 2 = 102 and y = 32 + (868 - 820) / 2 = 56.
        QCOMPARE(quorvel::host::pruefeRahmen(QRect(5000, 0, 1300, 820), flaeche, {flaeche}), QRect(102, 56, 1300, 820));
    }

    void standardRahmen_data()
    {
        QTest::addColumn<QRect>("flaeche");
        QTest::addColumn<QRect>("erwartet");
        QTest::newRow("1440 x 900") << laptop << QRect(80, 50, 1280, 800);
        // Smaller than 1280 x 800 both ways, so the frame fills the area.
        QTest::newRow("1200 x 700") << QRect(0, 0, 1200, 700) << QRect(0, 0, 1200, 700);
        // Not raised to the minimum size.
        QTest::newRow("900 x 600") << QRect(0, 0, 900, 600) << QRect(0, 0, 900, 600);
        // x = 1440 + (1920 - 1280) / 2 = 1760: the area's own origin is added.
        QTest::newRow("versetzt") << QRect(1440, 0, 1920, 1080) << QRect(1760, 140, 1280, 800);
    }

    void standardRahmen()
    {
        QFETCH(QRect, flaeche);
        QFETCH(QRect, erwartet);
        QCOMPARE(quorvel::host::standardRahmen(flaeche), erwartet);
    }

    void hauptflaeche()
    {
        const QRect fenster(10, 10, 500, 400);
        const QRect zweiter(1440, 0, 1920, 1080);
        // The order of preference: the first listed area, then the optional one, then the window's
        // own frame.
        QCOMPARE(quorvel::host::hauptflaeche({{laptop, zweiter}, zweiter}, fenster), laptop);
        QCOMPARE(quorvel::host::hauptflaeche({{}, zweiter}, fenster), zweiter);
        QCOMPARE(quorvel::host::hauptflaeche({{}, std::nullopt}, fenster), fenster);
    }

    void rahmenText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("rahmen");
        QTest::newRow("gewoehnlich") << QStringLiteral("{{100, 80}, {1300, 820}}") << QRect(100, 80, 1300, 820);
        QTest::newRow("negativ") << QStringLiteral("{{-1200, -40}, {1024, 640}}") << QRect(-1200, -40, 1024, 640);
        QTest::newRow("ohne Leerzeichen") << QStringLiteral("{{1,2},{3,4}}") << QRect(1, 2, 3, 4);
        // Fractions are rounded, not cut off: 20.6 gives 21 and 1300.5 gives 1301.
        QTest::newRow("Bruchteile") << QStringLiteral("{{10.4, 20.6}, {1300.5, 820}}") << QRect(10, 21, 1301, 820);
        QTest::newRow("kaputt") << QStringLiteral("kaputt") << QRect(0, 0, 0, 0);
        QTest::newRow("leer") << QString() << QRect(0, 0, 0, 0);
        QTest::newRow("unvollstaendig") << QStringLiteral("{{100, 80}, {1300}}") << QRect(0, 0, 0, 0);
        // The whole text must match; a readable frame with something after it is refused.
        QTest::newRow("Rest dahinter") << QStringLiteral("{{100, 80}, {1300, 820}} x") << QRect(0, 0, 0, 0);
    }

    void rahmenText()
    {
        QFETCH(QString, text);
        QFETCH(QRect, rahmen);
        QCOMPARE(rahmenAusText(text), rahmen);
    }

    void rahmenTextHinUndZurueck()
    {
        const QRect rahmen(-1200, 35, 1300, 820);
        QCOMPARE(rahmenAlsText(rahmen), "{{-1200, 35}, {1300, 820}}");
        QCOMPARE(rahmenAusText(rahmenAlsText(rahmen)), rahmen);
    }
};

QUORVEL_TEST(FensterLageTest)
#include "test_fensterlage.moc"

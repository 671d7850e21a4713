/*
 * Tests a bar on which a time range within one day is dragged and shown. minutenAn and stuecke are
 * checked as plain calculations. Dragging is played through ziehe, whose mouse events reach the
 * bar and come back as pairs of minutes collected in a Zug. Painting is read back pixel by pixel
 * with bildpunkt and judged by istFuellung. Widths of 288 px (5 minutes per pixel) and 240 px (6
 * minutes per pixel, 10 px per hour) keep the expected numbers easy to work out.
 */
#include "bildpunkt.h"
#include "core/ui/farben.h"
#include "core/ui/stundenbalken.h"
#include "support/testmain.h"

#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

struct Zug
{
    QList<std::pair<int, int>> gemeldet;
    // The callback holds this object's address, so the Zug must outlive the bar and must not be
    // copied or moved in between. The tests declare it before the bar, so it is destroyed after
    // it.
    std::function<void(int, int)> fn()
    {
        return [this](int von, int bis) { gemeldet.append({von, bis}); };
    }
};

void ziehe(QWidget *w, int von, int bis)
{
    const int y = w->height() / 2;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(von, y));
    const int schritt = von < bis ? 10 : -10;
    for (int x = von + schritt; (schritt > 0 ? x < bis : x > bis); x += schritt)
        QTest::mouseMove(w, QPoint(x, y));
    // The loop stops short of bis; this move puts the pointer exactly there, also when the
    // distance is no multiple of 10.
    QTest::mouseMove(w, QPoint(bis, y));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(bis, y));
}

bool istFuellung(QColor c)
{
    // The primary blue at 35 % over the bar's grey.
    return c.blue() > c.red() + 30;
}

} // namespace

class StundenBalkenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void minutenAn_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("breite");
        QTest::addColumn<int>("minute");
        // 100 / 288 × 1440 = 500 minutes, which snaps to the 15-minute step 495; 130 px give 650
        // and snap to 645.
        QTest::newRow("100 von 288") << 100.0 << 288.0 << 495;
        QTest::newRow("130 von 288") << 130.0 << 288.0 << 645;
        QTest::newRow("halbe Stufe rundet weg von null") << 7.5 / 1440 * 288 << 288.0 << 15;
        QTest::newRow("links draussen") << -40.0 << 288.0 << 0;
        QTest::newRow("rechts draussen") << 400.0 << 288.0 << 1440;
        QTest::newRow("ohne Breite") << 10.0 << 0.0 << 0;
    }
    void minutenAn()
    {
        QFETCH(double, x);
        QFETCH(double, breite);
        QFETCH(int, minute);
        QCOMPARE(StundenBalken::minutenAn(x, breite), minute);
    }

    void ziehenMeldetAnkerUndZeiger()
    {
        Zug zug;
        StundenBalken balken({.onChanged = zug.fn()});
        balken.resize(288, 26);
        balken.show();
        QVERIFY(QTest::qWaitForWindowExposed(&balken));
        QCOMPARE(balken.height(), 26);
        ziehe(&balken, 100, 130);
        QVERIFY(!zug.gemeldet.isEmpty());
        QCOMPARE(zug.gemeldet.last(), std::make_pair(495, 645));
        for (const auto &[von, bis] : zug.gemeldet)
            QCOMPARE(von, 495);

        // Leftwards from the anchor: a start after the end, over midnight.
        zug.gemeldet.clear();
        ziehe(&balken, 130, 100);
        QCOMPARE(zug.gemeldet.last(), std::make_pair(645, 495));
    }

    void ueberDieEnden()
    {
        Zug zug;
        StundenBalken balken({.onChanged = zug.fn()});
        balken.resize(288, 26);
        balken.show();
        // 330 px would be minute 1650 and -30 px minute -150; both are held at the ends of the
        // day.
        ziehe(&balken, 100, 330);
        QCOMPARE(zug.gemeldet.last().second, 1440);
        ziehe(&balken, 100, -30);
        QCOMPARE(zug.gemeldet.last().second, 0);
    }

    void klickOhneZiehenUndGesperrt()
    {
        Zug zug;
        StundenBalken balken({.von = 480, .bis = 1020, .onChanged = zug.fn()});
        balken.resize(288, 26);
        balken.show();
        // A press and release without a move must report nothing, or a plain click would overwrite
        // the range.
        QTest::mouseClick(&balken, Qt::LeftButton, {}, QPoint(50, 13));
        QVERIFY(zug.gemeldet.isEmpty());
        balken.setzeAktiv(false);
        ziehe(&balken, 100, 200);
        QVERIFY(zug.gemeldet.isEmpty());
    }

    void bereichGezeichnet()
    {
        StundenBalken balken({.von = 480, .bis = 1020});
        balken.resize(240, 26);
        // 480 and 1020 minutes lie at x = 80 and 170; the samples stand 5 px to either side of
        // both edges.
        QVERIFY(!istFuellung(bildpunkt(&balken, QPoint(75, 5))));
        QVERIFY(istFuellung(bildpunkt(&balken, QPoint(85, 5))));
        QVERIFY(istFuellung(bildpunkt(&balken, QPoint(165, 5))));
        QVERIFY(!istFuellung(bildpunkt(&balken, QPoint(175, 5))));
        QCOMPARE(bildpunkt(&balken, QPoint(75, 5)).rgba(), farbe::flaecheHoch);
    }

    void ueberMitternachtZweiStuecke()
    {
        // A range that ends before it starts is split at 1440. At 6 minutes per pixel the pieces
        // cover x = 220 to 240 and 0 to 60.
        QCOMPARE(StundenBalken::stuecke(1320, 360), (QList<std::pair<int, int>>{{1320, 1440}, {0, 360}}));
        StundenBalken balken({.von = 1320, .bis = 360});
        balken.resize(240, 26);
        QVERIFY(istFuellung(bildpunkt(&balken, QPoint(225, 5))));
        QVERIFY(istFuellung(bildpunkt(&balken, QPoint(55, 5))));
        QVERIFY(!istFuellung(bildpunkt(&balken, QPoint(65, 5))));
        QVERIFY(!istFuellung(bildpunkt(&balken, QPoint(215, 5))));
    }

    void ohneBereichNurStriche_data()
    {
        QTest::addColumn<std::optional<int>>("von");
        QTest::addColumn<std::optional<int>>("bis");
        QTest::newRow("gleich") << std::optional<int>(600) << std::optional<int>(600);
        QTest::newRow("ohne Ende") << std::optional<int>(600) << std::optional<int>();
        QTest::newRow("ohne Anfang") << std::optional<int>() << std::optional<int>(600);
    }
    void ohneBereichNurStriche()
    {
        QFETCH(std::optional<int>, von);
        QFETCH(std::optional<int>, bis);
        QVERIFY(StundenBalken::stuecke(von, bis).isEmpty());
        StundenBalken balken({.von = von, .bis = bis});
        balken.resize(240, 26);
        for (int x = 3; x < 237; x += 7)
            QVERIFY(!istFuellung(bildpunkt(&balken, QPoint(x, 20))));
        // The hour tick at 6:00 reaches from the top, the one at 1:00 only the lower part.
        QCOMPARE(bildpunkt(&balken, QPoint(60, 3)).rgba(), farbe::rand);
        QCOMPARE(bildpunkt(&balken, QPoint(10, 20)).rgba(), farbe::rand);
        QCOMPARE(bildpunkt(&balken, QPoint(10, 8)).rgba(), farbe::flaecheHoch);
    }
};

QUORVEL_TEST(StundenBalkenTest)
#include "test_stundenbalken.moc"

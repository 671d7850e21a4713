/*
 * Checks the colours of KleineMarke and Hinweiskasten for the four kinds of MarkenArt, then the
 * layout of a Hinweiskasten inside a window. The colour test builds both widgets from the same
 * kind, so a table row ties the label's fill and the box's text colour together.
 */
#include "core/ui/farben.h"
#include "core/ui/flaechenmarken.h"
#include "core/ui/hinweiskasten.h"
#include "core/ui/marke.h"
#include "core/ui/thema.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

class HinweiskastenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Warnings are amber and done is green, as the kit's badges: the roles of the theme's table
    // swapped would draw every warning green.
    void markenFarben_data()
    {
        // The kind travels as an int, so the enum needs no meta type; the test casts it back.
        QTest::addColumn<int>("art");
        QTest::addColumn<QRgb>("grund");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("neutral") << int(MarkenArt::neutral) << quorvel::farbe::flaecheHoch << quorvel::farbe::textSekundaer;
        QTest::newRow("ok") << int(MarkenArt::ok) << quorvel::farbe::sekundaerContainer << quorvel::farbe::aufSekundaerContainer;
        QTest::newRow("warnung") << int(MarkenArt::warn) << quorvel::farbe::tertiaerContainer << quorvel::farbe::aufTertiaerContainer;
        QTest::newRow("fehler") << int(MarkenArt::fehler) << quorvel::farbe::fehlerContainer << quorvel::farbe::aufFehlerContainer;
    }
    void markenFarben()
    {
        QFETCH(int, art);
        QFETCH(QRgb, grund);
        QFETCH(QRgb, text);
        const auto a = MarkenArt(art);
        KleineMarke marke(QStringLiteral("Zumietung"), a);
        QCOMPARE(marke.fuellung(), quorvel::farbe::c(grund));
        Hinweiskasten kasten(QStringLiteral("Bestätigt"), a);
        QCOMPARE(kasten.findChild<QLabel *>(QStringLiteral("hinweiskasten-text"))->palette().color(QPalette::WindowText),
                 quorvel::farbe::c(text));
        // The amber of a warning is the kit's amber.
        if (a == MarkenArt::warn)
            QCOMPARE(marke.fuellung(), quorvel::farbe::c(quorvel::markenFarben(MarkenArt::warn).hintergrund));
        // Here the expected fill comes from the theme's function instead of the row. The quorvel::
        // is needed: inside this class the bare name markenFarben finds the test method.
        if (a == MarkenArt::ok)
            QCOMPARE(marke.fuellung(), quorvel::farbe::c(quorvel::markenFarben(MarkenArt::ok).hintergrund));
    }

    void hinweiskasten()
    {
        TestFenster f;
        auto *spalte = new QVBoxLayout(f.knopf);
        spalte->setContentsMargins(0, 0, 0, 0);
        f.knopf->resize(500, 300);
        auto *kasten = new Hinweiskasten(QStringLiteral("Die Bestellung ist raus."), MarkenArt::ok);
        spalte->addWidget(kasten);
        // The stretch takes the spare height, so the box is not pulled to the host's 300.
        spalte->addStretch(1);
        // The host has no margins, so the box must reach the full 500; the layout may settle only
        // after events have run, hence the wait.
        QVERIFY(warteBis([&] { return kasten->width() == 500; }));
        QCOMPARE(kasten->text(), "Die Bestellung ist raus.");
        QCOMPARE(kasten->layout()->contentsMargins().bottom(), 12);
        auto *text = kasten->findChild<QLabel *>(QStringLiteral("hinweiskasten-text"));
        QCOMPARE(text->font(), thema::schrift(13));
        QCOMPARE(text->mapTo(kasten, QPoint(0, 0)), QPoint(12, 12));
        // Plain text shows markup in a message literally instead of rendering it.
        QCOMPARE(text->textFormat(), Qt::PlainText);
    }
};

QUORVEL_TEST(HinweiskastenTest)
#include "test_hinweiskasten.moc"

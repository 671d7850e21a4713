/*
 * Compares a widget that was painted and then changed with a second one built directly in the
 * final state. Each data row gives a start state and an end state; the old widget passes through
 * both, the new one sees only the end, and the two grabbed images have to be identical. A further
 * check against the picture or size hint from before the change makes sure that the row changed
 * something at all.
 */
#include "core/ui/farben.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/thema.h"
#include "core/ui/zeilentext.h"
#include "support/testmain.h"

#include <QImage>
#include <QtTest>

#include <functional>

using namespace quorvel;

namespace {

const QString kurz = QStringLiteral("Pult");
const QString lang = QStringLiteral("Line-Array-Element K2 mit Rigging und Kabeln");

// Painted as the user sees it.
QImage bild(QWidget &w)
{
    return w.grab().toImage();
}

} // namespace

// A cell's text that was painted once and then changed (text, width, font) is painted as a cell
// made with the new state at once: nothing of the old text, width or font stays on screen.
class TabellenTexteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void zeilenTextWieNeu_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("neuerText");
        QTest::addColumn<int>("neueBreite");
        QTest::addColumn<bool>("groessereSchrift");
        QTest::newRow("kurz wird lang") << kurz << 120 << lang << 120 << false;
        QTest::newRow("lang wird kurz") << lang << 120 << kurz << 120 << false;
        QTest::newRow("schmaler") << lang << 400 << lang << 90 << false;
        QTest::newRow("breiter") << lang << 90 << lang << 400 << false;
        QTest::newRow("groessere Schrift") << lang << 300 << lang << 300 << true;
    }
    void zeilenTextWieNeu()
    {
        QFETCH(QString, text);
        QFETCH(int, breite);
        QFETCH(QString, neuerText);
        QFETCH(int, neueBreite);
        QFETCH(bool, groessereSchrift);
        const TextStil stil{thema::schrift(13), farbe::c(farbe::text)};
        const QFont neueSchrift = groessereSchrift ? thema::schrift(16) : stil.schrift;

        ZeilenText alt(stil);
        alt.setText(text);
        alt.resize(breite, 24);
        alt.show();
        const QSize vorher = alt.sizeHint();
        // Painting and asking for the visible text here makes the widget work out its old state
        // completely. Without this pass the changes below would meet a widget that has nothing
        // from earlier to carry over, and the comparison would pass without testing anything.
        bild(alt);
        (void)alt.sichtbar();
        alt.setText(neuerText);
        alt.setFont(neueSchrift);
        alt.resize(neueBreite, 24);

        // The font goes in before the text here but after it above, so the result must not depend
        // on the order of the setters either.
        ZeilenText neu(stil);
        neu.setFont(neueSchrift);
        neu.setText(neuerText);
        neu.resize(neueBreite, 24);
        neu.show();

        QCOMPARE(alt.sichtbar(), neu.sichtbar());
        QCOMPARE(alt.sizeHint(), neu.sizeHint());
        QCOMPARE(alt.toolTip(), neu.toolTip());
        QCOMPARE(bild(alt), bild(neu));
        // The size hint has to move with text or font. The rows that change only the width, such
        // as 400 to 90 with the same text, are left out, because the hint need not differ there.
        if (text != neuerText || groessereSchrift)
            QVERIFY(alt.sizeHint() != vorher);
    }

    void tabellenFeldWieNeu_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("breite");
        QTest::addColumn<QString>("neuerText");
        QTest::addColumn<int>("neueBreite");
        QTest::addColumn<bool>("fehler");
        QTest::newRow("kurz wird lang") << kurz << 140 << lang << 140 << false;
        QTest::newRow("lang wird kurz") << lang << 140 << kurz << 140 << false;
        QTest::newRow("leer zeigt den Platzhalter") << kurz << 140 << QString() << 140 << false;
        QTest::newRow("schmaler") << lang << 400 << lang << 100 << false;
        QTest::newRow("breiter") << lang << 100 << lang << 400 << false;
        QTest::newRow("Fehler") << kurz << 140 << kurz << 140 << true;
    }
    void tabellenFeldWieNeu()
    {
        QFETCH(QString, text);
        QFETCH(int, breite);
        QFETCH(QString, neuerText);
        QFETCH(int, neueBreite);
        QFETCH(bool, fehler);
        const auto feld = [](const QString &t) {
            return TabellenFeldParameter{.text = t, .art = TabellenFeldArt::bezeichnung, .platzhalter = QStringLiteral("Bezeichnung")};
        };

        TabellenFeld alt(feld(text));
        alt.resize(breite, 30);
        // Taken before the change, to prove later that the change can be seen.
        const QImage vorher = bild(alt);
        alt.setzeText(neuerText);
        alt.setzeFehler(fehler);
        alt.resize(neueBreite, 30);

        TabellenFeld neu(feld(neuerText));
        neu.setzeFehler(fehler);
        neu.resize(neueBreite, 30);

        QCOMPARE(bild(alt), bild(neu));
        // Images of different width differ in any case and would prove nothing, so this runs only
        // when the width stays. In the row "Fehler" text and width are both the same, so the error
        // state alone has to alter the picture.
        if (breite == neueBreite)
            QVERIFY(bild(alt) != vorher);
    }
};

QUORVEL_TEST(TabellenTexteTest)
#include "test_tabellentexte.moc"

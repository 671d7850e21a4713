/*
 * Builds the result card from small JSON snippets and checks what a user would see: which lines
 * appear and in what order, how amounts and percentages are written, when the margin turns red and
 * how the card copes with a narrow column. Each test parses a snippet into an Ergebnis, hands it
 * to an ErgebnisKarte and finds the labels by object names made of "ergebnis-" and a key. The
 * helpers at the top turn that naming into line order, text and colour.
 */
#include "core/ui/farben.h"
#include "features/kosten/presentation/ergebnis_karte.h"
#include "support/jsontest.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::kosten;
using namespace quorvel::test;

namespace {

Ergebnis ergebnisAus(const char *json)
{
    return Ergebnis::fromJson(hochkommaJson(json).toMap());
}

// The keys of the card's lines from top to bottom.
QStringList zeilenFolge(QWidget *karte)
{
    QList<QWidget *> gefunden;
    for (QWidget *w : karte->findChildren<QWidget *>()) {
        const QString n = w->objectName();
        // Labels ending in -text or -betrag are parts of a line and are skipped, so that a line
        // counts once. isVisible() holds only after the card itself is shown; before that the list
        // would be empty.
        if (n.startsWith(u"ergebnis-") && !n.endsWith(u"-text") && !n.endsWith(u"-betrag") && w->isVisible())
            gefunden.append(w);
    }
    // findChildren follows the object tree, not the layout, so the order comes from the y
    // position. Positions are mapped into the card because the widgets may have different parents.
    std::sort(gefunden.begin(), gefunden.end(),
              [karte](QWidget *a, QWidget *b) { return a->mapTo(karte, QPoint()).y() < b->mapTo(karte, QPoint()).y(); });
    QStringList namen;
    // Cuts the nine characters of "ergebnis-": "ergebnis-art-transport" becomes "art-transport".
    for (QWidget *w : gefunden)
        namen.append(w->objectName().mid(9));
    return namen;
}

QString ergebnisText(QWidget *karte, const QString &schluessel)
{
    return angezeigterText(finde(QStringLiteral("ergebnis-") + schluessel, karte));
}

QColor ergebnisFarbe(QWidget *karte, const QString &schluessel)
{
    return finde<QLabel>(QStringLiteral("ergebnis-") + schluessel, karte)->palette().color(QPalette::WindowText);
}

} // namespace

class KostenErgebnisTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A kind of 0 is left out; the others stand between revenue and costs in the server's order.
    void zeilen()
    {
        // Declared before the card, whose parent is f.knopf: the card on the stack is then
        // destroyed first, and the parent never tries to delete it.
        TestFenster f;
        ErgebnisKarte karte(ergebnisAus("{'umsatz':1000,'kosten':300,'db':700,'prozent':70,'nach_art':["
                                     "{'art':'zumietung','betrag':0,'label':'Zumietung'},"
                                     "{'art':'transport','betrag':300,'label':'Transport'}]}"),
                            f.knopf);
        karte.resize(320, 400);
        karte.show();
        // zeilenFolge() needs both visibility and final positions, and these are settled only once
        // the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenster));
        QCOMPARE(zeilenFolge(&karte), (QStringList{"umsatz", "art-transport", "kosten", "db", "prozent", "hinweis"}));
        QCOMPARE(ergebnisText(&karte, "umsatz-text"), "Umsatz netto");
        QCOMPARE(ergebnisText(&karte, "umsatz-betrag"), "1.000,00 €");
        QCOMPARE(ergebnisText(&karte, "art-transport-text"), "Transport");
        // Costs carry a typographic minus and a space, whereas a negative margin is written with a
        // plain hyphen, as in "-120,50 €" below.
        QCOMPARE(ergebnisText(&karte, "art-transport-betrag"), "− 300,00 €");
        QCOMPARE(ergebnisText(&karte, "kosten-text"), "Kosten");
        QCOMPARE(ergebnisText(&karte, "kosten-betrag"), "− 300,00 €");
        QCOMPARE(finde<QLabel>(QStringLiteral("ergebnis-kosten-text"), &karte)->font().weight(), QFont::DemiBold);
        QCOMPARE(ergebnisText(&karte, "db-text"), "Deckungsbeitrag");
        QCOMPARE(ergebnisText(&karte, "hinweis"),
                 "Gerechnet wird mit echten Ausgaben. Eigene Technik kostet im Projekt nichts – sein Umsatz steht voll "
                 "im Deckungsbeitrag. Was danach an Miete, Lager, Versicherung und eurer Arbeitszeit abgeht, steht hier "
                 "bewusst nicht.");
        speichereBild(&karte, QStringLiteral("kosten-ergebnis"));
    }

    void deckungsbeitrag_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("db");
        QTest::addColumn<bool>("rot");
        QTest::addColumn<QString>("prozent");
        QTest::newRow("negativ") << QByteArray("{'umsatz':100,'db':-120.5,'prozent':-120.5}") << "-120,50 €" << true
                                 << "-120,5 % vom Umsatz.";
        // Without a percentage in the JSON the card shows a sentence instead of "0 %", and a
        // margin of exactly 0 is not red.
        QTest::newRow("null") << QByteArray("{'db':0}") << "0,00 €" << false << "Ohne Umsatz kein Prozentsatz.";
        // The same 12.345 is rounded to two places as an amount (12,35) and to one place as a
        // percentage (12,3).
        QTest::newRow("gerundet") << QByteArray("{'umsatz':100,'db':12.345,'prozent':12.345}") << "12,35 €" << false
                                  << "12,3 % vom Umsatz.";
    }
    void deckungsbeitrag()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, db);
        QFETCH(bool, rot);
        QFETCH(QString, prozent);
        ErgebnisKarte karte(ergebnisAus(json.constData()));
        QCOMPARE(ergebnisText(&karte, "db-betrag"), db);
        // Comparing the result of the colour check with rot tests both directions: red for the
        // negative row, any other colour for the rest.
        QCOMPARE(ergebnisFarbe(&karte, "db-betrag") == quorvel::farbe::c(quorvel::farbe::fehler), rot);
        QCOMPARE(ergebnisFarbe(&karte, "db-text"), quorvel::farbe::c(quorvel::farbe::text));
        QCOMPARE(finde<QLabel>(QStringLiteral("ergebnis-db-betrag"), &karte)->font(),
                 finde<QLabel>(QStringLiteral("ergebnis-db-text"), &karte)->font());
        QCOMPARE(ergebnisText(&karte, "prozent"), prozent);
    }

    // In the side column a large margin moves below its label rather than squeezing it.
    void schmal()
    {
        TestFenster f;
        auto *spalte = new QVBoxLayout(f.knopf);
        spalte->setContentsMargins(0, 0, 0, 0);
        f.knopf->resize(320, 480);
        auto *karte = new ErgebnisKarte(ergebnisAus("{'umsatz':38420.5,'kosten':5774.9,'db':32645.6,'prozent':84.97}"));
        spalte->addWidget(karte);
        spalte->addStretch(1);
        auto *label = finde<QLabel>(QStringLiteral("ergebnis-db-text"), karte);
        auto *betrag = finde<QLabel>(QStringLiteral("ergebnis-db-betrag"), karte);
        // Waits for two things: the column has given the card its full 320 pixels, and the amount
        // has moved below its label.
        QVERIFY(warteBis([&] { return karte->width() == 320 && betrag->y() > label->y(); }));
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        // The moved amount stays right-aligned. Its right edge, in card coordinates, must meet the
        // right edge of the line, taken as the label's left edge plus the width of the label's
        // parent.
        QCOMPARE(betrag->mapTo(karte, QPoint(betrag->width(), 0)).x(), label->mapTo(karte, QPoint(0, 0)).x() + label->parentWidget()->width());
        QWidget *hinweis = finde(QStringLiteral("ergebnis-hinweis"), karte);
        // The lower edge of the wrapped hint must lie inside the card, so its last line is not cut
        // off.
        QVERIFY(hinweis->mapTo(karte, QPoint(0, hinweis->height())).y() <= karte->height());
        speichereBild(karte, QStringLiteral("kosten-ergebnis-schmal"));
    }

    // A reload shows the new figures in the same card.
    void neueZahlen()
    {
        ErgebnisKarte karte(ergebnisAus("{'db':5,'nach_art':[{'art':'transport','betrag':300,'label':'Transport'}]}"));
        karte.zeige(ergebnisAus("{'db':-5,'nach_art':[{'art':'hotel','betrag':80,'label':'Hotel'}]}"));
        // No event loop runs here, so pending deferred deletes are delivered by hand; a line
        // removed through deleteLater would otherwise still be found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!finde(QStringLiteral("ergebnis-art-transport"), &karte));
        QCOMPARE(ergebnisText(&karte, "art-hotel-betrag"), "− 80,00 €");
        QCOMPARE(ergebnisText(&karte, "db-betrag"), "-5,00 €");
    }
};

QUORVEL_TEST(KostenErgebnisTest)
#include "test_kosten_ergebnis.moc"

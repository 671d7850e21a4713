/*
 * Checks small display widgets and the lookups that pick their colours: status badges, messages, a
 * toggle chip, hints, a description list, links and phone numbers. The table-driven cases map
 * status codes and labels to a kind, while the widget cases build real widgets on the stack, click
 * or resize them, and read back text, geometry, palette and grabbed pixels. Clicks are observed
 * through callbacks that count, or, for phone numbers, through a recording opener that is
 * installed around each test function. Texts containing markup are fed in on purpose, to show that
 * they stay literal.
 */
#include "core/ui/farben.h"
#include "core/ui/hinweis.h"
#include "core/ui/beschreibungsliste.h"
#include "core/ui/marke.h"
#include "core/ui/schalterchip.h"
#include "core/format.h"
#include "core/platform/dienste.h"
#include "core/ui/telefontext.h"
#include "core/ui/verweis.h"
#include "support/merkoeffner.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QLabel>
#include <QToolTip>
#include <QtMath>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::test;

// QTest carries column values through the meta-type system, so the enum is declared to it before
// addColumn and QFETCH use it.
Q_DECLARE_METATYPE(quorvel::MarkenArt)

class MarkeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest pairs this slot with projektStatusArt by the _data suffix and runs that test once per
    // row. The lookup matches codes exactly: "bestaetigt" gives ok, but "Bestaetigt" falls back to
    // neutral, as do an empty and an unknown code.
    void projektStatusArt_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<MarkenArt>("art");
        QTest::newRow("bestaetigt") << QStringLiteral("bestaetigt") << MarkenArt::ok;
        QTest::newRow("kommissioniert") << QStringLiteral("kommissioniert") << MarkenArt::ok;
        QTest::newRow("unterwegs") << QStringLiteral("unterwegs") << MarkenArt::ok;
        QTest::newRow("angebot") << QStringLiteral("angebot") << MarkenArt::warn;
        QTest::newRow("option") << QStringLiteral("option") << MarkenArt::warn;
        QTest::newRow("abgesagt") << QStringLiteral("abgesagt") << MarkenArt::fehler;
        QTest::newRow("konzept") << QStringLiteral("konzept") << MarkenArt::neutral;
        QTest::newRow("zurueck") << QStringLiteral("zurueck") << MarkenArt::neutral;
        QTest::newRow("abgerechnet") << QStringLiteral("abgerechnet") << MarkenArt::neutral;
        QTest::newRow("leer") << QString() << MarkenArt::neutral;
        QTest::newRow("gross geschrieben") << QStringLiteral("Bestaetigt") << MarkenArt::neutral;
        QTest::newRow("unbekannt") << QStringLiteral("irgendwas") << MarkenArt::neutral;
    }
    void projektStatusArt()
    {
        QFETCH(QString, status);
        QFETCH(MarkenArt, art);
        QCOMPARE(marke::projektStatusArt(status), art);
    }

    // The same lookup by displayed label instead of code. The two do not mix: "angebot" gives warn
    // as a code above, but neutral here. The first row takes its label from format::statusText, so
    // it follows that function's wording.
    void projektStatusArtAusText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MarkenArt>("art");
        QTest::newRow("Option") << format::statusText(QStringLiteral("option")) << MarkenArt::warn;
        QTest::newRow("Bestätigt") << QStringLiteral("Bestätigt") << MarkenArt::ok;
        QTest::newRow("Abgesagt") << QStringLiteral("Abgesagt") << MarkenArt::fehler;
        QTest::newRow("Konzept") << QStringLiteral("Konzept") << MarkenArt::neutral;
        QTest::newRow("Code statt Beschriftung") << QStringLiteral("angebot") << MarkenArt::neutral;
        QTest::newRow("kein Status") << QStringLiteral("Irgendwas") << MarkenArt::neutral;
    }
    void projektStatusArtAusText()
    {
        QFETCH(QString, text);
        QFETCH(MarkenArt, art);
        QCOMPARE(marke::projektStatusArtAusText(text), art);
    }

    // The literal values are ARGB with alpha first, so the leading FF means opaque. The other rows
    // compare with palette constants and follow a change there.
    void markenFarbenSindDieContainerDerPalette()
    {
        QCOMPARE(markenFarben(MarkenArt::ok).hintergrund, farbe::sekundaerContainer);
        QCOMPARE(markenFarben(MarkenArt::warn).text, farbe::aufTertiaerContainer);
        QCOMPARE(markenFarben(MarkenArt::fehler).rand, QRgb(0xFFF3C8C4));
        QCOMPARE(markenFarben(MarkenArt::info).hintergrund, farbe::primaerContainer);
        QCOMPARE(markenFarben(MarkenArt::neutral).text, QRgb(0xFF5D6B7D));
    }

    void statusMarkeBleibtEinzeilig()
    {
        const QString lang = QStringLiteral("Ein sehr langer Status, der nicht umbrechen darf");
        StatusMarke m(lang, MarkenArt::warn, QStringLiteral("Erklärung"));
        const QFontMetrics fm(m.font());
        // The fractional text width is rounded up before the 16 pixels are added, so no part of a
        // pixel is lost: an advance of 290.3 gives 291 + 16 = 307.
        QCOMPARE(m.sizeHint().width(), qCeil(QFontMetricsF(m.font()).horizontalAdvance(lang)) + 16);
        QCOMPARE(m.sizeHint().height(), fm.height() + 4);
        QCOMPARE(m.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(m.toolTip(), QStringLiteral("Erklärung"));
        // No layout sizes the badge here, so it is given its size hint by hand. The sample in row
        // 1 sits close to the top edge, to meet the background and not a glyph.
        m.resize(m.sizeHint());
        const QImage bild = m.grab().toImage();
        QCOMPARE(bild.pixelColor(bild.width() / 2, 1).rgba(), farbe::tertiaerContainer);
    }

    void meldungZeigtServertextAlsKlartext()
    {
        auto *knopf = new QLabel(QStringLiteral("Aktion"));
        Meldung m(QStringLiteral("<b>nicht fett</b>"), MarkenArt::fehler, knopf);
        m.resize(400, 60);
        m.show();
        auto *text = finde<QLabel>(QStringLiteral("meldung-text"), &m);
        QVERIFY(text);
        QCOMPARE(text->textFormat(), Qt::PlainText);
        QCOMPARE(text->palette().color(QPalette::WindowText).rgba(), farbe::aufFehlerContainer);
        QCOMPARE(m.layout()->contentsMargins(), QMargins(14, 11, 14, 11));
        // QRect::right() is the last column inside the rectangle, hence the extra - 1. With the
        // text ending at column 200 and the button starting at 211, ten columns lie between them.
        QVERIFY(knopf->geometry().left() - text->geometry().right() - 1 == 10);
    }
};

// The chip only reports a tap; its state belongs to the owner, who sets it with setzeAn. A chip
// that switched itself would leave an() true right after the click.
class SchalterChipTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tippenSchaltetNichtSelbst()
    {
        int getippt = 0;
        SchalterChip chip(QStringLiteral("Nur Engpässe"), false, [&] { ++getippt; });
        chip.show();
        klicke(&chip);
        QCOMPARE(getippt, 1);
        QVERIFY(!chip.an());
        chip.setzeAn(true);
        QVERIFY(chip.an());
        QCOMPARE(chip.sizeHint().height(), 32);
    }

    // Screen readers see the chip through this interface. state() returns a value and not a live
    // view, so it has to be asked again after setzeAn to see the change.
    void istEinUmschaltknopfFuerHilfsmittel()
    {
        SchalterChip chip(QStringLiteral("Technik"), true, [] {});
        chip.show();
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(&chip);
        QVERIFY(zugang);
        QVERIFY(zugang->state().checkable);
        QVERIFY(zugang->state().checked);
        chip.setzeAn(false);
        QVERIFY(!zugang->state().checked);
    }
};

class TexteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hinweiseSindKlartext()
    {
        Hinweis h(QStringLiteral("<i>Text</i>"));
        QCOMPARE(h.textFormat(), Qt::PlainText);
        QCOMPARE(h.contentsMargins().bottom(), 12);
        LeerHinweis l(QStringLiteral("Noch keine Einträge."));
        QCOMPARE(l.textFormat(), Qt::PlainText);
        // The alignment may hold a vertical flag as well, so the horizontal one is masked out
        // before the comparison.
        QCOMPARE(l.alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
        QCOMPARE(l.contentsMargins(), QMargins(18, 34, 18, 34));
    }

    void beschreibungslisteBeschriftungsspalte()
    {
        auto *wert = Beschreibungsliste::text(QStringLiteral("030 1234567"));
        Beschreibungsliste liste({{QStringLiteral("Telefon"), wert}, {QStringLiteral("E-Mail"), Beschreibungsliste::text(QStringLiteral("a@b.de"))}});
        liste.resize(500, 100);
        liste.show();
        QCOMPARE(wert->geometry().left(), 124 + 10);
        // Values that come back are kept, the others go.
        QPointer<QWidget> alt = liste.findChildren<QLabel *>().last();
        // The same wert pointer is passed in again and must stay a child of the list, while the
        // e-mail value is no longer mentioned and has to go.
        liste.setzeEintraege({{QStringLiteral("Telefon"), wert}});
        QVERIFY(wert->parent() == &liste);
        // A deletion through deleteLater only posts an event, and no event loop runs between these
        // lines, so it is delivered by hand before the QPointer is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alt);
    }

    // With an action the link has a hand cursor, its click runs the callback, and
    // KnopfEnde::weiter appends the " ›". With an empty action the cursor stays an arrow, yet
    // hovering still underlines the text.
    void verweisMitUndOhneAktion()
    {
        int getippt = 0;
        Verweis mit(QStringLiteral("Zum Kunden"), [&] { ++getippt; }, KnopfEnde::weiter, 12.5);
        QCOMPARE(mit.text(), QStringLiteral("Zum Kunden ›"));
        QCOMPARE(mit.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(mit.palette().color(QPalette::WindowText).rgba(), farbe::primaer);
        mit.show();
        klicke(&mit);
        QCOMPARE(getippt, 1);

        Verweis ohne(QStringLiteral("Nichts"), {});
        QCOMPARE(ohne.cursor().shape(), Qt::ArrowCursor);
        ohne.show();
        // The positions are local, window and global. The link is its own window here, so the
        // first two are equal.
        QEnterEvent hinein(QPointF(2, 2), QPointF(2, 2), ohne.mapToGlobal(QPointF(2, 2)));
        QApplication::sendEvent(&ohne, &hinein);
        QVERIFY(ohne.unterstrichen());
    }

    void schmalerVerweisEndetMitPunkten()
    {
        Verweis v(QStringLiteral("Kammerphilharmonie Rhein e. V."), [] {}, KnopfEnde::ohne, 12.5);
        // An explicit minimum of 1 replaces a larger one, which would otherwise stop the resize to
        // half the width below.
        v.setMinimumWidth(1);
        v.resize(v.sizeHint());
        v.show();
        QCOMPARE(v.gezeigterText(), v.text());

        v.resize(v.sizeHint().width() / 2, v.height());
        // U+2026 is the single ellipsis character, not three dots. Only the painted text is
        // shortened; the accessible name and the tooltip keep the whole one.
        QVERIFY(v.gezeigterText().endsWith(QChar(0x2026)));
        QCOMPARE(v.accessibleName(), QStringLiteral("Kammerphilharmonie Rhein e. V."));
        QHelpEvent frage(QEvent::ToolTip, QPoint(2, 2), v.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&v, &frage);
        QCOMPARE(QToolTip::text(), QStringLiteral("Kammerphilharmonie Rhein e. V."));
        // The tooltip is shared by the whole application, so it is closed before another test can
        // read it.
        QToolTip::hideText();
    }
};

class TelefonTextTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init before and cleanup after each test function. Clearing the list keeps one
    // test's calls out of the next: zuKurzIstKlartext relies on starting with none.
    void init() { plattform::setzeOeffner(&m_oeffner); }
    void cleanup()
    {
        plattform::setzeOeffner(nullptr);
        m_oeffner.geoeffnet.clear();
    }

    void waehlbareNummerIstVerweis()
    {
        QWidget flaeche;
        // Created before the parent is shown, because a child added to a visible parent stays
        // hidden until it is shown itself. Outer spaces are trimmed for display, and for dialling
        // the leading 0 becomes +49: "030 1234567" turns into +49301234567.
        auto *t = new TelefonText(QStringLiteral("  030 1234567 "), {}, &flaeche);
        flaeche.show();
        QVERIFY(t->isVisible());
        QCOMPARE(t->text(), QStringLiteral("030 1234567"));
        QCOMPARE(t->toolTip(), QStringLiteral("Anrufen: +49301234567"));
        QCOMPARE(t->palette().color(QPalette::WindowText).rgba(), farbe::primaer);
        QCOMPARE(t->cursor().shape(), Qt::PointingHandCursor);
        klicke(t);
        QCOMPARE(m_oeffner.geoeffnet, QList<QUrl>{QUrl(QStringLiteral("tel:+49301234567"))});
        QCOMPARE(m_oeffner.geoeffnet.first().scheme(), QStringLiteral("tel"));
    }

    // Too short to dial, "110" stays readable but gets no tooltip, keeps the colour of the given
    // style, and opens nothing when clicked.
    void zuKurzIstKlartext()
    {
        QWidget flaeche;
        auto *t = new TelefonText(QStringLiteral("110"), Schrift::klein(), &flaeche);
        flaeche.show();
        QCOMPARE(t->text(), QStringLiteral("110"));
        QVERIFY(t->toolTip().isEmpty());
        QCOMPARE(t->palette().color(QPalette::WindowText), Schrift::klein().farbe);
        klicke(t);
        QVERIFY(m_oeffner.geoeffnet.isEmpty());
    }

    void leerZeigtNichts()
    {
        QWidget flaeche;
        auto *layout = new QVBoxLayout(&flaeche);
        auto *t = new TelefonText(QStringLiteral("   "));
        layout->addWidget(t);
        flaeche.show();
        QVERIFY(!t->isVisible());
        // The label was hidden for its blank text although its parent is visible, so setzeNummer
        // has to show it again. The "(0)" is dropped when a country code is present, which gives
        // the same number as "030 1234567".
        t->setzeNummer(QStringLiteral("+49 (0)30 1234567"));
        QVERIFY(t->isVisible());
        QCOMPARE(t->waehlbar(), QStringLiteral("+49301234567"));
    }

    // Made for a table row before it has a place: it opens no window of its own and keeps its
    // link colour, also after it was empty once.
    void ohneElternKeinFenster()
    {
        auto *t = new TelefonText(QString());
        t->setzeNummer(QStringLiteral("030 1234567"));
        QVERIFY(!t->isVisible());
        QWidget flaeche;
        auto *layout = new QVBoxLayout(&flaeche);
        // The layout gives the label its parent, so it now appears together with flaeche and is
        // deleted with it.
        layout->addWidget(t);
        flaeche.show();
        QVERIFY(t->isVisible());
        QVERIFY(!t->isWindow());
        QCOMPARE(t->palette().color(QPalette::WindowText).rgba(), farbe::primaer);
    }

private:
    // Lent to the platform layer by address, so it lives in the test object, longer than a single
    // test function.
    MerkOeffner m_oeffner;
};

// The test classes with Q_OBJECT are defined in a source file, so the moc output is included at
// the end, once their definitions are known.
QUORVEL_TEST(MarkeTest)
QUORVEL_TEST(TelefonTextTest)
QUORVEL_TEST(SchalterChipTest)
QUORVEL_TEST(TexteTest)
#include "test_marke.moc"

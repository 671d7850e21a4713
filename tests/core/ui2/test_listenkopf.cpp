/*
 * Drives check boxes, option buttons, a delayed search field and a page head with synthetic keys,
 * clicks and resizes, then compares callbacks, geometry, focus order and pixels. Slots ending in
 * _data build the rows that QFETCH reads in the slot of the same name, which runs once for each
 * row. Windows, clocks and result lists are local to a slot, so no state passes from one case to
 * the next. Both classes are declared in a source file, which is why the moc output has to be
 * included at the end.
 */
#include "core/ui/haken.h"
#include "core/ui/knopf.h"
#include "core/ui/optionspunkt.h"
#include "core/ui/seitenkopf.h"
#include "core/ui/suchfeld.h"
#include "support/fakeuhr.h"
#include "support/testmain.h"
#include "support/widgets.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Asks Qt's accessibility layer what assistive tools are told. The query gives null for a widget
// without an interface; NoRole then makes the comparison fail instead of crashing. The interface
// belongs to Qt's cache and must not be deleted here.
QAccessible::Role rolleVon(QWidget *w)
{
    QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(w);
    return zugang ? zugang->role() : QAccessible::NoRole;
}

QString nameVon(QWidget *w)
{
    // Without an interface the result is an empty string, so a check for a real name fails
    // cleanly.
    QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(w);
    return zugang ? zugang->text(QAccessible::Name) : QString();
}

} // namespace

// The pieces above a list: the check box row, the waiting search field and the page head.
class ListenKopfTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hakenSchaltetMitTasten_data()
    {
        // QFETCH finds the column by this name and checks its type, hence the int casts of the
        // enum values below.
        QTest::addColumn<int>("taste");
        QTest::newRow("Leertaste") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    void hakenSchaltetMitTasten()
    {
        QFETCH(int, taste);
        TestFenster f;
        QList<bool> gemeldet;
        auto *haken = new Haken(QStringLiteral("stillgelegte zeigen"), false, [&](bool an) { gemeldet.append(an); }, &f.fenster);
        haken->show();
        haken->setFocus(Qt::TabFocusReason);
        // The box starts off: the first press gives true, the second false. The list of exactly
        // two entries also shows that one press reports once, not on press and release.
        QTest::keyClick(haken, Qt::Key(taste));
        QVERIFY(haken->an());
        QTest::keyClick(haken, Qt::Key(taste));
        QCOMPARE(gemeldet, QList<bool>({true, false}));
        // The box is off at this point, so this is a real change of state; the count staying at 2
        // is not due to an unchanged value.
        haken->setzeAn(true);
        QVERIFY(haken->an());
        QCOMPARE(gemeldet.size(), 2); // set from outside: not reported
    }

    void hakenIstBenannt()
    {
        TestFenster f;
        // The callback is left empty, yet the click below still has to switch the box.
        auto *haken = new Haken(QStringLiteral("unter Mindestbestand"), true, {}, &f.fenster);
        QCOMPARE(rolleVon(haken), QAccessible::CheckBox);
        QCOMPARE(nameVon(haken), "unter Mindestbestand");
        QCOMPARE(haken->focusPolicy(), Qt::StrongFocus);
        // The click lands 4 px inside the right edge at half height, so the row has to react out
        // to its far end.
        QTest::mouseClick(haken, Qt::LeftButton, {}, QPoint(haken->width() - 4, haken->height() / 2));
        QVERIFY(!haken->an());
    }

    void sucheWartetAufDiePause()
    {
        FakeUhr uhr;
        TestFenster f;
        QStringList gesucht;
        auto *feld = new SuchFeld({.label = QStringLiteral("Suche")}, [&](const QString &t) { gesucht.append(t); }, 350, &f.fenster);
        feld->show();
        feld->einzeilig()->setFocus();
        // Typing restarts the wait of 350 ms. The first pause stops at 349, the next keys begin a
        // new one, and 349 more still bring nothing, although 698 have passed since the first key.
        // One more completes 350 and fires a single search.
        QTest::keyClicks(feld->einzeilig(), QStringLiteral("  dm"));
        uhr.vorspulen(349);
        QTest::keyClicks(feld->einzeilig(), QStringLiteral("x  "));
        uhr.vorspulen(349);
        QVERIFY(gesucht.isEmpty());
        QVERIFY(feld->wartet());
        uhr.vorspulen(1);
        // The field holds two spaces, dmx and two more spaces; the callback gets the text without
        // the outer ones.
        QCOMPARE(gesucht, QStringList({"dmx"}));
        feld->setzeText(QStringLiteral("anders"));
        // 1000 ms is well beyond the wait of 350, so a search started by setzeText would have
        // shown up.
        uhr.vorspulen(1000);
        QCOMPARE(gesucht.size(), 1); // set from outside: no search
    }

    void sucheEndetMitDemFeld()
    {
        FakeUhr uhr;
        int gesucht = 0;
        // Owned by the pointer instead of a window, so that the field can be destroyed while the
        // typed letter is still waiting. The clock is declared earlier and outlives it; a wait
        // that survived the field would raise the counter.
        auto feld = std::make_unique<SuchFeld>(FeldParameter{}, [&](const QString &) { ++gesucht; });
        QTest::keyClicks(feld->einzeilig(), QStringLiteral("a"));
        feld.reset();
        uhr.vorspulen(1000);
        QCOMPARE(gesucht, 0);
    }

    void kopfBrichtUm()
    {
        TestFenster f;
        auto *kopf = new Seitenkopf(QStringLiteral("120 Artikel"),
                                    {new Knopf({.text = QStringLiteral("Kategorien"), .onPressed = [] {}}),
                                     new Knopf({.text = QStringLiteral("Neuer Artikel"), .onPressed = [] {}, .art = KnopfArt::primaer})},
                                    &f.fenster);
        kopf->resize(700, kopf->heightForWidth(700));
        kopf->show();
        auto *titel = finde(QStringLiteral("seitenkopf-titel"), kopf);
        const auto knoepfe = kopf->findChildren<Knopf *>();
        QCOMPARE(knoepfe.size(), 2);
        // At 700 px the button starts above the title's bottom edge, so both share a row.
        QVERIFY(knoepfe.at(0)->mapTo(kopf, QPoint()).y() < titel->geometry().bottom());
        // The mapped point lies one pixel past the button's last column. A button flush with the
        // right edge therefore gives exactly 700, where QRect::right() would give 699.
        QCOMPARE(knoepfe.at(1)->mapTo(kopf, QPoint(knoepfe.at(1)->width(), 0)).x(), 700);
        const int schmal = 260;
        QVERIFY(kopf->heightForWidth(schmal) > kopf->heightForWidth(700));
        // The head does not grow by itself here: the test gives it the height it asked for at 260
        // px, and the button then has to lie below the title.
        kopf->resize(schmal, kopf->heightForWidth(schmal));
        QVERIFY(knoepfe.at(0)->mapTo(kopf, QPoint()).y() > titel->geometry().bottom());
        kopf->setzeTitel(QStringLiteral("Technik"));
        QCOMPARE(kopf->titel(), "Technik");
    }

    void spaeteKnoepfeNachDemTitel_data()
    {
        // The row decides whether the page joins the window before or after its button arrives. Qt
        // keeps one focus chain per window, so in the first row the page's chain has to be merged
        // into the window's afterwards.
        QTest::addColumn<bool>("imFenster");
        QTest::newRow("Seite noch allein") << false;
        QTest::newRow("Seite im Fenster") << true;
    }
    void spaeteKnoepfeNachDemTitel()
    {
        // A button that comes with a right, after the fields below the head were made.
        QFETCH(bool, imFenster);
        TestFenster f;
        auto *davor = new QLineEdit;
        davor->setObjectName(QStringLiteral("davor"));
        auto *seite = new QWidget;
        auto *spalte = new QVBoxLayout(seite);
        auto *kopf = new Seitenkopf(QStringLiteral("Kunden"));
        spalte->addWidget(kopf);
        auto *suche = new QLineEdit;
        suche->setObjectName(QStringLiteral("suche"));
        spalte->addWidget(suche);
        auto *fensterSpalte = new QVBoxLayout(&f.fenster);
        fensterSpalte->addWidget(davor);
        if (imFenster)
            fensterSpalte->addWidget(seite);
        // Created after the search field, so Qt's default tab order, which follows creation, would
        // visit it last. The expected path has it before the search field.
        auto *neu = new Knopf({.text = QStringLiteral("Neuer Kunde"), .onPressed = [] {}});
        neu->setObjectName(QStringLiteral("neu"));
        kopf->setzeKnoepfe({neu});
        if (!imFenster)
            fensterSpalte->addWidget(seite);
        seite->show();
        davor->setFocus(Qt::TabFocusReason);
        QStringList weg;
        for (int i = 0; i < 3; ++i) {
            // The key goes to whichever widget has the focus by then. The third Tab wraps round to
            // the start, which also shows that no further stop lies in between.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            weg << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(weg, QStringList({"neu", "suche", "davor"}));
    }

    // Without a button the title takes the whole row (20 px at each side).
    void seitenkopfMitRandOhneKnopf()
    {
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        // With no margins of its own, the window adds nothing to the position (20, 16) checked
        // below. The width follows as 600 - 2 * 20 = 560.
        layout->setContentsMargins(0, 0, 0, 0);
        QWidget *kopf = seitenkopfMitRand(QStringLiteral("Benutzer"));
        layout->addWidget(kopf);
        layout->addStretch(1);
        fenster.resize(600, 200);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // findChild looks only at descendants, so the returned widget is a wrapper with the head
        // inside it.
        auto *zeile = kopf->findChild<Seitenkopf *>(QStringLiteral("seitenkopf"));
        QVERIFY(zeile);
        QCOMPARE(zeile->mapTo(&fenster, QPoint()), QPoint(20, 16));
        QCOMPARE(zeile->width(), 560);
        auto *titel = zeile->findChild<QLabel *>();
        QCOMPARE(titel->text(), QStringLiteral("Benutzer"));
        QVERIFY(titel->width() >= 500);
    }

    void knoepfeImSichtbarenKopf()
    {
        TestFenster f;
        auto *kopf = new Seitenkopf(QStringLiteral("Verkaufsware"), {new Knopf({.text = QStringLiteral("Technik"), .onPressed = [] {}})},
                                    &f.fenster);
        kopf->resize(700, kopf->heightForWidth(700));
        kopf->show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.fenster));
        // Buttons that arrive later (the edit right) stand in the line at once.
        auto *neu = new Knopf({.text = QStringLiteral("Neue Verkaufsware"), .onPressed = [] {}, .art = KnopfArt::primaer});
        // Qt leaves children added to an already visible parent hidden until they are shown. No
        // events are processed between this call and the checks, so showing and placing must both
        // happen within it.
        kopf->setzeKnoepfe({new Knopf({.text = QStringLiteral("Technik"), .onPressed = [] {}}), neu});
        QVERIFY(neu->isVisible());
        QCOMPARE(neu->mapTo(kopf, QPoint(neu->width(), 0)), QPoint(700, 0));
    }
};
// A check box and a choice keep their label on one line (as in table cells) unless the screen
// lets them wrap in a narrow column.
class UmbruchTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nurAufWunsch_data()
    {
        QTest::addColumn<bool>("punkt");
        QTest::newRow("Haken") << false;
        QTest::newRow("Optionspunkt") << true;
    }
    void nurAufWunsch()
    {
        QFETCH(bool, punkt);
        // Long enough to need several lines at 200 px, short enough for one at 600 px; the loop
        // below relies on both.
        const QString text = QStringLiteral("Logo dieses Briefkopfs in der Signatur zeigen & mitsenden");
        const auto neu = [&](QWidget *eltern) -> QWidget * {
            if (punkt)
                return new Optionspunkt(text, false, [] {}, eltern);
            return new Haken(text, false, {}, eltern);
        };
        // The two classes are reached through QWidget here, so the cast finds out which one has to
        // be switched.
        const auto umbrechen = [&](QWidget *w) {
            if (auto *h = qobject_cast<Haken *>(w))
                h->setzeUmbruch(true);
            else
                qobject_cast<Optionspunkt *>(w)->setzeUmbruch(true);
        };
        // Without it: one line, never narrower than its label, as high as ever.
        QWidget *einfach = neu(nullptr);
        QVERIFY(!einfach->hasHeightForWidth());
        QCOMPARE(einfach->minimumSizeHint(), einfach->sizeHint());
        QCOMPARE(einfach->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        // Kept as the reference for both widths, since the widget it comes from has no parent and
        // is deleted by hand.
        const QSize eineZeile = einfach->sizeHint();
        delete einfach;

        for (const int breite : {200, 600}) {
            QWidget spalte;
            auto *layout = new QVBoxLayout(&spalte);
            layout->setContentsMargins(0, 40, 0, 0); // away from the pointer's corner
            QWidget *w = neu(&spalte);
            umbrechen(w);
            layout->addWidget(w);
            layout->addStretch(1);
            spalte.resize(breite, 300);
            spalte.show();
            QVERIFY(QTest::qWaitForWindowExposed(&spalte));
            // Wrapping leaves the size hint at one line; the extra height is only announced
            // through heightForWidth.
            QCOMPARE(w->sizeHint(), eineZeile);
            QCOMPARE(w->width(), breite);
            QCOMPARE(w->height(), w->heightForWidth(breite));
            if (breite == 600) {
                // It fits: it looks as without wrapping.
                QCOMPARE(w->height(), eineZeile.height());
                // Built without wrapping and placed by hand at y = 200, outside the layout, with
                // the same size. Both grabs are converted to one pixel format so that only the
                // drawing is compared.
                QWidget *vergleich = neu(&spalte);
                vergleich->setGeometry(QRect(QPoint(0, 200), w->size()));
                vergleich->show();
                const auto bild = [](QWidget *x) { return x->grab().toImage().convertToFormat(QImage::Format_ARGB32); };
                QCOMPARE(bild(w), bild(vergleich));
            } else
                QVERIFY(w->height() > eineZeile.height());
            // Reached only if the checks above held, since a failed one returns from the slot. The
            // name carries kind and width, for example umbruch-punkt-200, so the four pictures do
            // not overwrite each other.
            speichereBild(&spalte, QStringLiteral("umbruch-%1-%2").arg(punkt ? QStringLiteral("punkt") : QStringLiteral("haken")).arg(breite));
        }
    }
};

QUORVEL_TEST(ListenKopfTest)
QUORVEL_TEST(UmbruchTest)

#include "test_listenkopf.moc"

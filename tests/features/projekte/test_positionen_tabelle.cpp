/*
 * Runs the table of a project's positions in a real window and checks what the user sees and what
 * the server receives. Most tests build an EditorUmgebung, fill its fake server (lines,
 * availability, sums) and only then call zeige(); a later change on the server shows after
 * neuLaden(). Widgets are looked up by object names that end in the line's id, such as "menge-2",
 * so these keys are a contract between table and tests. Rows come and go with scrolling and saves
 * run through the event loop, so checks wait with warteBis() or turn the loop with lassRollen().
 * The drag tests mostly call start(), bewegt() and ende() on the table directly and compare the
 * single steps that were sent.
 */
#include "positionentest.h"

#include "core/format.h"
#include "core/ui/fokusring.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/marke.h"
#include "core/ui/menueknopf.h"
#include "core/ui/querroller.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilentext.h"
#include "core/ui/zeilenstapel.h"
#include "features/projekte/presentation/positionen_zeilenarten.h"
#include "support/testmain.h"

#include <QAccessible>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace quorvel;
using namespace quorvel::test;
using namespace quorvel::positionen_inhalt;

namespace {

// Five articles 11 to 15.
QByteArray fuenfZeilen()
{
    // The ids start at 11 so that an id is never mistaken for an index: the line at index i has
    // the id 11 + i, which the drag tests use to find the row and the request path. The comma goes
    // in front of each object but the first, as the buffer is empty only then.
    QByteArray zeilen;
    for (int i = 11; i <= 15; ++i)
        zeilen += QByteArray(zeilen.isEmpty() ? "" : ",") + "{'id':" + QByteArray::number(i) + ",'name':'Zeile "
            + QByteArray::number(i) + "','quantity':1,'unit_price':1,'stand':'x'}";
    return ausHochkomma(("[" + zeilen + "]").constData());
}

// 120 articles 1 to 120, numbered 1. to 120.
QByteArray hundertZwanzigZeilen()
{
    // Enough lines for numbers of three digits and for a list much longer than the window. The
    // lines carry no item_id and no additional text, so their rows start without the field for it.
    QByteArray zeilen;
    for (int i = 1; i <= 120; ++i)
        zeilen += QByteArray(zeilen.isEmpty() ? "" : ",") + "{'id':" + QByteArray::number(i) + ",'name':'Zeile "
            + QByteArray::number(i) + "','quantity':1,'unit_price':1,'stand':'x'}";
    return ausHochkomma(("[" + zeilen + "]").constData());
}

// The label of a row's line number ("12.").
ZeilenText *nummerIn(QWidget *zeile)
{
    // The first label wins whose text is a positive number followed by a dot: "12." is cut to "12"
    // and gives 12, while a word with a dot gives 0 and is passed over. Headings and free text
    // have no such label and yield nullptr, so a caller that reads the result directly must know
    // that its line is numbered.
    for (ZeilenText *l : zeile->findChildren<ZeilenText *>()) {
        if (l->text().endsWith(u'.') && l->text().chopped(1).toInt() > 0)
            return l;
    }
    return nullptr;
}

// Counts, while it lives, how often each widget takes a style: once when it is made inside its
// place, again each time it or an ancestor is moved under another parent.
class StilZaehler final : public QObject
{
public:
    // A filter on the application object sees the events of the widgets before they do. It
    // therefore has to be installed before the widgets under test are made, or their first style
    // change goes uncounted.
    StilZaehler() { QCoreApplication::instance()->installEventFilter(this); }

    // The pointers serve as keys only and are not followed, so an entry may outlive its widget. A
    // widget that took no style change has no entry and reads as 0 through value().
    QHash<const QObject *, int> stile;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::StyleChange)
            ++stile[o];
        // False lets the event go on to its receiver; the counter must not change what it
        // measures.
        return false;
    }
};

// The focus halos that exist, shown or not.
int halos()
{
    // allWidgets() also holds hidden widgets, so a halo still counts after its field has lost the
    // focus. Tests compare against an earlier count rather than against zero.
    const QWidgetList alle = QApplication::allWidgets();
    return int(std::count_if(alle.cbegin(), alle.cend(), [](QWidget *w) { return dynamic_cast<FokusHalo *>(w); }));
}

// The badges of a line: text, and tooltip when it has one, as "text|tooltip".
QStringList markenTexte(QWidget *zeile)
{
    // The bar is appended even without a tooltip, so such a badge would read "text|".
    // isVisibleTo() asks whether the badge would show if the row did, which leaves out hidden
    // badges without needing the row itself on screen.
    QStringList texte;
    for (StatusMarke *m : zeile->findChildren<StatusMarke *>()) {
        if (m->isVisibleTo(zeile))
            texte.append(m->text() + u'|' + m->toolTip());
    }
    return texte;
}

// The texts of the plain cells of a row.
QStringList zellenTexte(QWidget *zeile)
{
    // The order is that of the child widgets, and the expected lists rely on it. Cells that are
    // hidden or empty are left out.
    QStringList texte;
    for (Zelle *z : zeile->findChildren<Zelle *>()) {
        if (z->isVisibleTo(zeile) && !z->text().isEmpty())
            texte.append(z->text());
    }
    return texte;
}

// Where the pointer stands over the middle of a row, or just above its middle.
int zeigerUeber(Tabelle *t, int index, int versatz)
{
    // The offset picks the half of the row: negative lands above the middle, which means a drop
    // before the row, positive below it, a drop after it. For a row with top 80 and height 40, an
    // offset of -3 gives 97 in the stack, which is then mapped to the screen because the table
    // takes global coordinates.
    const QRect r = t->stapel()->zeilenRechteck(index);
    return t->stapel()->mapToGlobal(QPoint(0, r.top() + r.height() / 2 + versatz)).y();
}

// 300 lines of every kind in turn: headings, free text, articles with and without an additional
// text, options and sub-hire (with their badges), sale lines.
QByteArray gemischteZeilen()
{
    QByteArray zeilen;
    for (int i = 1; i <= 300; ++i) {
        const QByteArray n = QByteArray::number(i);
        QByteArray z = "{'id':" + n + ",'stand':'x'";
        switch (i % 10) {
        case 1:
            z += ",'line_type':'group','name':'Abschnitt " + n + "'";
            break;
        case 2:
            z += ",'line_type':'text','name':'Hinweis " + n + "'";
            break;
        case 7:
            z += ",'name':'Ware " + n + "','item_id':" + n + ",'price_mode':'sale','quantity':2,'unit_price':3,'net':6";
            break;
        default:
            z += ",'name':'Zeile " + n + "','item_id':" + n + ",'quantity':" + QByteArray::number(i % 9 + 1)
                + ",'unit':'Stk','charge_days':1,'factor':1,'unit_price':2,'net':" + QByteArray::number(2 * (i % 9 + 1))
                + ",'subhire_qty':" + QByteArray::number(i % 3) + ",'is_option':" + (i % 4 == 0 ? "true" : "false");
            // Only ids ending in 5 get an additional text. A row that is refilled must therefore
            // gain or lose that field, which the scroll test checks by the same digit.
            if (i % 10 == 5)
                z += ",'description':'Zusatz " + n + "'";
        }
        zeilen += (zeilen.isEmpty() ? "" : ",") + z + "}";
    }
    return ausHochkomma(("[" + zeilen + "]").constData());
}

// Lets the stack build, refill and drop rows as after a scroll step.
void lassRollen()
{
    // processEvents() alone does not reliably carry out deleteLater() when it is called outside a
    // running event loop, so these deletions are sent explicitly. The second pass handles what the
    // deletions have posted in turn.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Scrolls by `schritt` pixels `anzahl` times; how many rows showed another line afterwards.
quint64 rolle(QScrollBar *leiste, int schritt, int anzahl)
{
    // The counter is shared and runs on from test to test, so only the difference says anything
    // about this scroll. The loop turns after each step, giving the stack the chance to refill
    // rows in between instead of seeing one long jump. A negative step scrolls up, and the scroll
    // bar clamps values beyond its ends.
    const quint64 vorher = ZeilenStapel::zaehlung().umgefuellt;
    for (int i = 0; i < anzahl; ++i) {
        leiste->setValue(leiste->value() + schritt);
        lassRollen();
    }
    return ZeilenStapel::zaehlung().umgefuellt - vorher;
}

const QRegularExpression &schluesselMitId()
{
    // Captures the id at the end of a key: "menge-12" gives "12", while "fokus-halo" has no digits
    // at its end and does not match. Being static, the pattern is built once.
    static const QRegularExpression muster(QStringLiteral("-(\\d+)$"));
    return muster;
}

} // namespace

// QtTest runs each private slot as a test, and a slot with the ending _data fills the table from
// which its namesake is run once per row. The tests share no state, as each makes its own
// EditorUmgebung where it needs one.
class PositionenTabelleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void spaltenUndBreite()
    {
        QCOMPARE(tabelle::mindestTabellenBreite(spaltenAusVorgabe()), 784.0);
        QStringList titel;
        for (const Spalte &s : spaltenAusVorgabe())
            titel.append(s.titel);
        QCOMPARE(titel, QStringList({"", "Bezeichnung", "Menge", "Einheit", "Tage", "Faktor", "Einzel", "Rab. %",
                                     "Gesamt", ""}));
        // The window is 700 px wide and so narrower than the 784 px the columns need at least.
        // That has to bring both the compact header and sideways scrolling.
        EditorUmgebung u;
        u.zeige(700, 600);
        QVERIFY(u.tabelle()->kartenTabelle()->kopf()->kompakt());
        QVERIFY(u.tabelle()->kartenTabelle()->roller()->rolltQuer());
        speichereBild(u.fenster.get(), QStringLiteral("positionen-schmal"));
    }

    void zeilenArten()
    {
        // Without positionen.setze() the fake server delivers its own standard lines: 1 is a
        // heading, 3 a kit with part 4, 6 a sale line and 8 free text. Several tests below rely on
        // these ids.
        EditorUmgebung u;
        u.zeige();
        // Numbers only for top-level article lines.
        QCOMPARE(nummerIn(u.tabelle()->huelle(2))->text(), "1.");
        QVERIFY(!nummerIn(u.tabelle()->huelle(8)));
        // A factor that can only be read stands in a plain cell with the key "dienst-faktor-5",
        // not in a field. The prefix separates the two forms, so a test can tell from the key
        // alone whether the value can be edited.
        QCOMPARE(qobject_cast<Zelle *>(finde(QStringLiteral("dienst-faktor-5"), u.fenster.get()))->text(), "× 2,25");
        QCOMPARE(finde(QStringLiteral("dienst-faktor-5"), u.fenster.get())->toolTip(),
                 "Alter Faktor dieser Zeile (nur lesbar). Die Summe ist weiter Menge × Tage × Einzel × Faktor.");
        QCOMPARE(u.feld(QStringLiteral("tage"), 5)->placeholderText(), "1");
        QCOMPARE(u.feld(QStringLiteral("menge"), 5)->placeholderText(), "1");
        QCOMPARE(qobject_cast<Zelle *>(finde(QStringLiteral("dienst-tage-6"), u.fenster.get()))->text(), "–");
        QCOMPARE(finde(QStringLiteral("dienst-tage-6"), u.fenster.get())->toolTip(),
                 "Verkaufsware: Menge × Verkaufspreis – ohne Tage");
        QCOMPARE(finde(QStringLiteral("dienst-faktor-6"), u.fenster.get())->toolTip(),
                 "Verkaufsware: ohne Faktor und Zeitraum");
        QVERIFY(!u.feld(QStringLiteral("faktor"), 6));
        QVERIFY(u.feld(QStringLiteral("faktor"), 2));
        // A kit part is read only; a heading shows its name in capitals; free text its kind.
        QVERIFY(!u.feld(QStringLiteral("menge"), 4));
        QCOMPARE(zellenTexte(u.tabelle()->huelle(4)), QStringList({"Handsender", "4", "Stk", "im Set enthalten"}));
        QCOMPARE(zellenTexte(u.tabelle()->huelle(8)), QStringList({"Freitext"}));
        auto *ueberschrift = finde<UeberschriftText>(QStringLiteral("ueberschrift-1"), u.fenster.get());
        // The capitals belong to the display only; the stored name keeps its spelling, as the
        // renaming test shows with "Licht" and "LICHT".
        QCOMPARE(ueberschrift->text(), "TON");
        QCOMPARE(ueberschrift->toolTip(), "Klicken, um die Überschrift zu ändern");
        QCOMPARE(u.feld(QStringLiteral("name"), 8)->text(), "Aufbau ab 14 Uhr");
        // The additional text line shows while the focus is in the line or it has a text.
        const auto zusatzZwei = [&] { return u.fenster->findChild<TabellenFeld *>(QStringLiteral("zusatz-2")); };
        // The field may not exist at all before the line first has the focus, so the lambda looks
        // it up afresh each time and both states, missing and hidden, count as not shown.
        QVERIFY(!zusatzZwei() || !zusatzZwei()->isVisible());
        u.feld(QStringLiteral("menge"), 2)->setFocus();
        QVERIFY(warteBis([&] { return zusatzZwei() && zusatzZwei()->isVisible(); }));
        QCOMPARE(zusatzZwei()->placeholderText(), "Zusatztext");
        u.feld(QStringLiteral("menge"), 3)->setFocus();
        QVERIFY(warteBis([&] { return !zusatzZwei()->isVisible(); }));
        // The rows' heights follow their fields a few turns of the event loop later.
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(2)->height() == u.tabelle()->huelle(5)->height(); }));
        // The visible region is as high as the row only when no part of it is clipped. Waiting for
        // this keeps the picture saved next from catching a half laid out list.
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(8)->isVisible() && u.tabelle()->huelle(8)->visibleRegion().boundingRect().height() == u.tabelle()->huelle(8)->height(); }));
        speichereBild(u.fenster.get(), QStringLiteral("positionen"));
    }

    // Tab walks a line in reading order: the name, the additional text line (shown once the focus
    // is in the line), the numbers, the row menu; Shift+Tab walks back.
    void tabFolgeInDerZeile()
    {
        // The focus sits either on the keyed widget itself, as with the menu button, or on an
        // input inside it, as with the table fields. fokusAuf therefore accepts both.
        EditorUmgebung u;
        u.zeige();
        const auto fokusAuf = [&](const QString &schluessel) {
            QWidget *w = finde(schluessel, u.fenster.get());
            QWidget *fokus = QApplication::focusWidget();
            return w && fokus && (w == fokus || w->isAncestorOf(fokus));
        };
        // The receiver is looked up at each key press because each Tab moves the focus; a widget
        // remembered from before would get the key in the wrong place.
        const auto taste = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
        u.feld(QStringLiteral("name"), 2)->setFocus(Qt::TabFocusReason);
        QVERIFY(fokusAuf(QStringLiteral("name-2")));
        const QStringList vorwaerts{"zusatz-2", "menge-2", "einheit-2", "tage-2", "faktor-2", "einzel-2", "rabatt-2",
                                    "zeilen-menue-2"};
        for (const QString &schluessel : vorwaerts) {
            taste(Qt::Key_Tab);
            QVERIFY2(fokusAuf(schluessel), qPrintable(schluessel));
        }
        // The way back starts at the row menu, where the way forward ended, so the first Shift+Tab
        // has to reach the discount field.
        const QStringList rueckwaerts{"rabatt-2", "einzel-2", "faktor-2", "tage-2", "einheit-2", "menge-2", "zusatz-2",
                                      "name-2"};
        for (const QString &schluessel : rueckwaerts) {
            taste(Qt::Key_Backtab);
            QVERIFY2(fokusAuf(schluessel), qPrintable(schluessel));
        }
        QVERIFY(u.feld(QStringLiteral("zusatz"), 2)->isVisible());
    }

    // The row menu: a 26 px button at the start of the last column (which has grown to hold it
    // with its 5 px insets), centred in the line; named by its line; it opens by a click and,
    // once Tab has reached it, by Space and by Return.
    void zeilenMenue_data()
    {
        // The value 0 stands for the mouse click, which works because neither of the two key codes
        // is 0.
        QTest::addColumn<int>("taste");
        QTest::newRow("Klick") << 0;
        QTest::newRow("Leertaste") << int(Qt::Key_Space);
        QTest::newRow("Eingabe") << int(Qt::Key_Return);
    }
    void zeilenMenue()
    {
        QFETCH(int, taste);
        EditorUmgebung u;
        u.zeige();
        auto *knopf = finde<MenueKnopf>(QStringLiteral("zeilen-menue-2"), u.fenster.get());
        QVERIFY(knopf);
        QWidget *rahmen = u.tabelle()->huelle(2)->rahmen();
        // Before the layout has run the button still lies at x = 0 and its position would say
        // nothing, so the test waits for it to be placed before it measures.
        QVERIFY(warteBis([&] { return knopf->mapTo(rahmen, QPoint()).x() > 0; }));
        QCOMPARE(knopf->size(), QSize(26, 26));
        const QPoint ort = knopf->mapTo(rahmen, QPoint());
        // In a frame 1000 px wide the button would have to start at 1000 - 5 - 26 = 969. For the
        // height one pixel is taken off the frame first: at 45 px the target is (45 - 1 - 26) / 2
        // = 9, and a deviation of one pixel is accepted for rounding.
        QCOMPARE(ort.x(), rahmen->width() - 5 - 26);
        QVERIFY2(std::abs(ort.y() - (rahmen->height() - 1 - 26) / 2) <= 1, qPrintable(QString::number(ort.y())));
        QCOMPARE(knopf->accessibleName(), "Aktionen zu Mischpult");
        if (!taste) {
            klicke(knopf);
        } else {
            // The focus starts in the discount field and reaches the button by Tab, which proves
            // that the button can be reached by keyboard and not only that it reacts to keys.
            u.feld(QStringLiteral("rabatt"), 2)->eingabe()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), knopf);
            QTest::keyClick(knopf, Qt::Key(taste));
        }
        QVERIFY(warteBis([&] { return knopf->menue() && knopf->menue()->isVisible(); }));
        // The action names are compared in menu order, so moving an entry breaks the test as much
        // as removing one. Separators have no part in it.
        QStringList eintraege;
        for (QAction *a : knopf->menue()->actions()) {
            if (!a->isSeparator())
                eintraege.append(a->objectName());
        }
        QCOMPARE(eintraege, QStringList({"artikel", "option", "hoch", "runter", "weg"}));
        knopf->menue()->close();
    }

    void ueberschriftUmbenennen()
    {
        // A click swaps the heading's label for a field that has the focus at once; moving the
        // focus elsewhere saves the name and swaps the label back. selectAll() makes the typed
        // text replace the old name instead of being added to it.
        EditorUmgebung u;
        u.zeige();
        klicke(finde(QStringLiteral("ueberschrift-1"), u.fenster.get()));
        TabellenFeld *feld = finde<TabellenFeld>(QStringLiteral("ueberschrift-feld-1"), u.fenster.get());
        QVERIFY(feld);
        QVERIFY(feld->hasFocus());
        feld->eingabe()->selectAll();
        tippe(feld->eingabe(), QStringLiteral("Licht"));
        u.feld(QStringLiteral("menge"), 2)->setFocus();
        QVERIFY(u.warteAufSpeicherungen(1));
        QCOMPARE(u.positionen.speicherungen().first()["positionen"]["1"]["name"].toText(), "Licht");
        QVERIFY(warteBis([&] { return !finde(QStringLiteral("ueberschrift-feld-1"), u.fenster.get()); }));
        QCOMPARE(finde<UeberschriftText>(QStringLiteral("ueberschrift-1"), u.fenster.get())->text(), "LICHT");
    }

    void marken_data()
    {
        // Each row gives the parts of a line that matter, the availability of its article, and the
        // expected badges in display order. The test adds id, name and article number itself.
        QTest::addColumn<QByteArray>("zeile");
        QTest::addColumn<QByteArray>("frei");
        QTest::addColumn<QStringList>("marken");
        const QString eigene = QStringLiteral("Im Reservierungszeitraum sind nicht genug eigene frei");
        // Of 10 pieces 4 are hired in, so 6 have to come from own stock; 5 are free, hence 1 is
        // missing. The shortage stands before the sub-hire badge.
        QTest::newRow("fehlt 1") << QByteArray("{'quantity':10,'subhire_qty':4}") << QByteArray("{'free':5}")
                                 << QStringList{QStringLiteral("fehlt 1|") + eigene,
                                                QStringLiteral("Zumietung 4|4 von 10 zugemietet – auf der Kostenseite änderbar")};
        QTest::newRow("knapp") << QByteArray("{'quantity':6}") << QByteArray("{'free':6}")
                               << QStringList{QStringLiteral("knapp|Im Reservierungszeitraum genau aufgebraucht")};
        QTest::newRow("genug") << QByteArray("{'quantity':6}") << QByteArray("{'free':7}") << QStringList{};
        // Here more is hired in than the line needs. The expected shortage of 2 is the quantity 3
        // less the 1 that the supplier has free, not the 5 hired less 1, and the tooltip blames
        // the supplier instead of own stock.
        QTest::newRow("Zulieferer knapp")
            << QByteArray("{'quantity':3,'subhire_qty':5}") << QByteArray("{'free':0,'subhire_stock':9,'subhire_free':1}")
            << QStringList{QStringLiteral("fehlt 2|Der Lieferant hat im Reservierungszeitraum nicht genug"),
                           QStringLiteral("Zumietung 5|5 von 3 zugemietet – auf der Kostenseite änderbar")};
        QTest::newRow("Verkauf") << QByteArray("{'quantity':1,'price_mode':'sale'}") << QByteArray("{}")
                                 << QStringList{QStringLiteral("Verkauf|Verkaufsware: ohne Tage, Faktor und Zeitraum")};
        QTest::newRow("Pauschal") << QByteArray("{'quantity':1,'price_mode':'flat'}") << QByteArray("{}")
                                  << QStringList{QStringLiteral("Pauschal|Pauschalpreis: ohne Tage und Faktor")};
        // Nothing is free, yet no shortage is expected: a kit shows only its kind.
        QTest::newRow("Set") << QByteArray("{'quantity':1,'line_type':'set'}") << QByteArray("{'free':0}")
                             << QStringList{QStringLiteral("Set|Zusammenstellung, unten aufgelöst")};
        QTest::newRow("Option beauftragt") << QByteArray("{'quantity':1,'is_option':true,'option_state':'angenommen'}")
                                           << QByteArray("{}")
                                           << QStringList{QStringLiteral("Option beauftragt|vom Kunden beauftragt")};
        QTest::newRow("Option abgelehnt") << QByteArray("{'quantity':1,'is_option':true,'option_state':'abgelehnt'}")
                                          << QByteArray("{}")
                                          << QStringList{QStringLiteral("Option abgelehnt|vom Kunden nicht gewählt")};
        QTest::newRow("Option offen")
            << QByteArray("{'quantity':1,'is_option':true}") << QByteArray("{}")
            << QStringList{QStringLiteral("Option|zählt weder in die Summe noch ins Lager, bis der Kunde sie bestätigt")};
    }
    void marken()
    {
        QFETCH(QByteArray, zeile);
        QFETCH(QByteArray, frei);
        QFETCH(QStringList, marken);
        // The id 2 ties the line to the row asked for below. The availability is keyed by the
        // article number 20 as text, not by the id of the line, so item_id and the key have to
        // match for a badge to appear.
        JsonWert position = hochkommaJson(zeile);
        position.setze(QStringLiteral("id"), 2);
        position.setze(QStringLiteral("name"), JsonWert("Mischpult"));
        position.setze(QStringLiteral("item_id"), 20);
        EditorUmgebung u;
        u.positionen.setze("[" + position.alsJson() + "]");
        u.positionen.verfuegbarkeit = JsonWert::objekt({{"20", hochkommaJson(frei)}});
        u.zeige();
        QCOMPARE(markenTexte(u.tabelle()->huelle(2)), marken);
        // The network search mark stands after a shortage of own stock (and shows nothing here: the
        // server does not offer the search).
        const bool netz = marken.value(0).startsWith(u"fehlt") && marken.value(0).contains(u"eigene");
        // The search mark is expected only for a shortage of own stock. "Zulieferer knapp" also
        // starts with "fehlt" but does not speak of own stock, so there the widget must not exist.
        // With no badges at all, value(0) is an empty string and the expectation is false.
        QCOMPARE(u.tabelle()->huelle(2)->findChild<QWidget *>(QStringLiteral("netz-suche-2")) != nullptr, netz);
    }

    // A poll that changes what is free changes the badge in place.
    void markenFolgenDemAbruf()
    {
        // The three states follow one another in the same window: free 1 is just used up, free 0
        // leaves 1 missing, and no entry for the article means unknown, which takes badge and
        // search mark away instead of reading as zero.
        EditorUmgebung u;
        u.positionen.verfuegbarkeit = JsonWert::objekt({{"20", JsonWert::objekt({{"free", 1}})}});
        u.zeige();
        QCOMPARE(markenTexte(u.tabelle()->huelle(2)), QStringList({"knapp|Im Reservierungszeitraum genau aufgebraucht"}));
        u.positionen.verfuegbarkeit = JsonWert::objekt({{"20", JsonWert::objekt({{"free", 0}})}});
        QVERIFY(u.neuLaden());
        QCOMPARE(markenTexte(u.tabelle()->huelle(2)),
                 QStringList({"fehlt 1|Im Reservierungszeitraum sind nicht genug eigene frei"}));
        QVERIFY(u.tabelle()->huelle(2)->findChild<QWidget *>(QStringLiteral("netz-suche-2")));
        u.positionen.verfuegbarkeit = JsonWert::objekt();
        QVERIFY(u.neuLaden());
        QCOMPARE(markenTexte(u.tabelle()->huelle(2)), QStringList());
    }

    void summen_data()
    {
        // The split into equipment and services appears only when both parts count: with services
        // at 0, or without the split fields, the net sum stands alone.
        QTest::addColumn<QByteArray>("summen");
        QTest::addColumn<QStringList>("texte");
        QTest::newRow("beide") << QByteArray("{'net':1500,'netto_technik':1000,'netto_dienstleistung':500}")
                               << QStringList{"Technik netto", "1.000,00 €", "Dienstleistung netto", "500,00 €", "Netto",
                                              "1.500,00 €"};
        QTest::newRow("nur Technik") << QByteArray("{'net':1000,'netto_technik':1000,'netto_dienstleistung':0}")
                                     << QStringList{"Netto", "1.000,00 €"};
        QTest::newRow("ohne Aufteilung") << QByteArray("{'net':12.5}") << QStringList{"Netto", "12,50 €"};
    }
    void summen()
    {
        QFETCH(QByteArray, summen);
        QFETCH(QStringList, texte);
        EditorUmgebung u;
        u.positionen.summen = hochkommaJson(summen);
        u.zeige();
        // Only labels that would be visible are collected, so a part of the split that is merely
        // hidden does not count as shown. Captions and amounts come in turn, in the order of the
        // child labels.
        QStringList gezeigt;
        for (QLabel *l : u.liste()->summen()->findChildren<QLabel *>()) {
            if (l->isVisibleTo(u.liste()->summen()))
                gezeigt.append(l->text());
        }
        QCOMPARE(gezeigt, texte);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("suche");
        QTest::addColumn<bool>("engpaesse");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("leer");
        // "MISCH" has to find "Mischpult", so case does not matter. The search for "n" leaves out
        // the kit part "Handsender" although its name contains the letter. When both filters are
        // on and nothing is left, the text about scarce positions takes precedence over the one
        // about the search.
        QTest::newRow("Suche") << "MISCH" << false << QList<qint64>{2} << QString();
        QTest::newRow("Suche ohne Überschriften und Teile") << "n" << false << QList<qint64>{3, 5} << QString();
        QTest::newRow("Suche ohne Treffer") << "zzz" << false << QList<qint64>{} << "Keine Position zu dieser Suche.";
        QTest::newRow("Engpässe") << "" << true << QList<qint64>{2} << QString();
        QTest::newRow("Engpässe mit Suche") << "funk" << true << QList<qint64>{} << "Keine knappen Positionen.";
    }
    void filter()
    {
        QFETCH(QString, suche);
        QFETCH(bool, engpaesse);
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, leer);
        EditorUmgebung u;
        u.positionen.verfuegbarkeit = JsonWert::objekt({{"20", JsonWert::objekt({{"free", 0}})}});
        u.zeige();
        QVERIFY(finde(QStringLiteral("griff-2"), u.fenster.get()));
        QVERIFY(u.liste()->summen()->isVisible());
        // The blanks in front must not matter. In the rows without a search text they also check
        // that blanks alone do not count as a search.
        u.state().setzeSuche(QStringLiteral("  ") + suche);
        u.state().setzeNurEngpaesse(engpaesse);
        QList<qint64> gezeigt;
        for (const Position &p : u.tabelle()->gezeigt())
            gezeigt.append(p.id);
        QCOMPARE(gezeigt, ids);
        QCOMPARE(u.liste()->leerText(), leer);
        // While a filter is on, the handles and the sums are gone, as the list shows only some of
        // the lines. Both have to come back once both filters are cleared; the handle is waited
        // for because the rows are rebuilt through the event loop.
        QVERIFY(!finde(QStringLiteral("griff-2"), u.fenster.get()));
        QVERIFY(!u.liste()->summen()->isVisible());
        u.state().setzeSuche(QString());
        u.state().setzeNurEngpaesse(false);
        QVERIFY(warteBis([&] { return finde(QStringLiteral("griff-2"), u.fenster.get()) != nullptr; }));
        QVERIFY(u.liste()->summen()->isVisible());
    }

    // From "100." on a line number needs more than 22 px: the numbers of the whole list take the
    // width of the widest, so that they stand whole and names and additional texts still line
    // up from row to row.
    void hoheNummernStehenGanz()
    {
        EditorUmgebung u;
        u.positionen.setze(hundertZwanzigZeilen());
        u.zeige();
        // The width is taken while "1." is in view. The first row must already have the room that
        // "120." needs; otherwise the columns would shift on the way down.
        const int oben = nummerIn(u.tabelle()->huelle(1))->width();
        const auto x = [&](QWidget *w, qint64 id) { return w->mapTo(u.tabelle()->huelle(id), QPoint()).x(); };
        const int nameOben = x(u.feld(QStringLiteral("name"), 1), 1);
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        leiste->setValue(leiste->maximum());
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(100) && u.tabelle()->huelle(120); }));
        ZeilenText *hundert = nummerIn(u.tabelle()->huelle(100));
        QCOMPARE(hundert->text(), "100.");
        // The measure is the text "120.", the widest number at the end of the list, not the "100."
        // that this label shows. ceil() rounds a fractional text width up, since a label one pixel
        // short would cut the number.
        QVERIFY(hundert->width() >= std::ceil(QFontMetricsF(hundert->font()).horizontalAdvance(QStringLiteral("120."))));
        QCOMPARE(hundert->width(), oben);
        QCOMPARE(x(u.feld(QStringLiteral("name"), 100), 100), nameOben);
        u.feld(QStringLiteral("name"), 100)->setFocus();
        QVERIFY(warteBis([&] { return u.feld(QStringLiteral("zusatz"), 100) && u.feld(QStringLiteral("zusatz"), 100)->isVisible(); }));
        QCOMPARE(x(u.feld(QStringLiteral("zusatz"), 100), 100), nameOben);
        speichereBild(u.fenster.get(), QStringLiteral("positionen-hohe-nummern"));
    }

    // A row is made in its place, so that each of its widgets takes the style once; the focus halo
    // of a field and the bar of the marked line are made when a field first takes the focus and
    // a line is first marked, not for every row up front.
    void zeilenEntstehenSchlank()
    {
        EditorUmgebung u;
        u.positionen.setze(hundertZwanzigZeilen());
        // The counter has to stand before zeige(), because the rows are made and styled in there.
        const StilZaehler zaehler;
        u.zeige();
        const QList<QWidget *> zeilen = u.tabelle()->stapel()->gebauteZeilen();
        // Guards the loop below: with no rows, or hardly any, it would pass without having checked
        // much.
        QVERIFY(zeilen.size() >= 10);
        for (QWidget *zeile : zeilen) {
            QList<QWidget *> widgets = zeile->findChildren<QWidget *>();
            widgets.append(zeile);
            for (QWidget *w : std::as_const(widgets)) {
                // A count of 2 means that the widget was made first and then put under another
                // parent, which costs a second round of styling for each row that is built.
                QVERIFY2(zaehler.stile.value(w) <= 1,
                         qPrintable(QStringLiteral("%1 in %2: %3 mal").arg(w->objectName(), zeile->objectName())
                                        .arg(zaehler.stile.value(w))));
            }
        }
        // The frame with handle, name cell, number, name, six fields, amount and menu; the
        // additional text field of a line without one comes when the line first shows it.
        QCOMPARE(u.tabelle()->huelle(1)->findChildren<QWidget *>().size(), 13);
        QVERIFY(u.fenster->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^markiert-"))).isEmpty());

        // Rows coming into view bring no halo along.
        const int halosSeite = halos();
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        leiste->setValue(leiste->maximum());
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(120) != nullptr; }));
        QCOMPARE(halos(), halosSeite);
        leiste->setValue(0);
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(3) != nullptr; }));

        u.feld(QStringLiteral("rabatt"), 3)->setFocus(Qt::TabFocusReason);
        QCOMPARE(halos(), halosSeite + 1);
        QVERIFY(finde(QStringLiteral("fokus-halo"), u.fenster.get()));
        QVERIFY(finde(QStringLiteral("markiert-3"), u.fenster.get()));
        u.feld(QStringLiteral("menge"), 3)->setFocus(Qt::TabFocusReason);
        // The halo of the discount field remains when the focus moves on, so the second field
        // brings the count to two above the baseline.
        QCOMPARE(halos(), halosSeite + 2);
        QVERIFY(u.feld(QStringLiteral("menge"), 3)->aktiv());
        QVERIFY(finde(QStringLiteral("fokus-halo"), u.fenster.get()));
    }

    // A row of a line keeps its widgets through a reload; a line that is new gets a new row.
    void zeilenBleibenBeimNeuLaden()
    {
        EditorUmgebung u;
        u.zeige();
        // QPointer turns null when its row is deleted. That shows the end of row 3 and rules out
        // that a new row at the same address passes for the old one.
        QPointer<ZeilenHuelle> zwei = u.tabelle()->huelle(2);
        QPointer<ZeilenHuelle> drei = u.tabelle()->huelle(3);
        u.positionen.zeilen.removeIf([](const JsonObjekt &z) { return parse::asInt(z["id"]) == 3; });
        JsonObjekt neu = *u.positionen.zeile(2);
        neu.setze(QStringLiteral("id"), 30);
        u.positionen.zeilen.append(neu);
        QVERIFY(u.neuLaden());
        QCOMPARE(u.tabelle()->huelle(2), zwei.data());
        QVERIFY(warteBis([&] { return drei.isNull(); }));
        QVERIFY(u.tabelle()->huelle(30));
        QVERIFY(u.tabelle()->huelle(30) != zwei.data());
    }

    // A line far down the list shows the data of the latest poll when it comes into view, and a
    // line typed in keeps what was typed through the poll.
    void zeilenWeitUntenZeigenDenNeuestenStand()
    {
        EditorUmgebung u;
        u.positionen.setze(hundertZwanzigZeilen());
        u.zeige();
        // The 7 is typed before the server changes the same quantity to 3. After the poll the
        // field must still show 7, or the reload would have overwritten the user's input.
        u.tippeIn(QStringLiteral("menge"), 1, QStringLiteral("7"));
        u.positionen.zeile(1)->setze(QStringLiteral("quantity"), 3);
        u.positionen.zeile(110)->setze(QStringLiteral("name"), JsonWert("Zeile 110 neu"));
        u.positionen.zeile(110)->setze(QStringLiteral("quantity"), 4);
        QVERIFY(u.neuLaden());
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        leiste->setValue(leiste->maximum());
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(110) != nullptr; }));
        QCOMPARE(u.feld(QStringLiteral("name"), 110)->text(), "Zeile 110 neu");
        QCOMPARE(u.feld(QStringLiteral("menge"), 110)->text(), "4");
        leiste->setValue(0);
        QVERIFY(warteBis([&] { return u.tabelle()->huelle(1) != nullptr; }));
        QCOMPARE(u.feld(QStringLiteral("menge"), 1)->text(), "7");
    }

    // Dragging a line by its handle: the drop index decides the steps, sent one after the other.
    void ziehen_data()
    {
        // The drop index names the gap above a row, counted while the dragged line is still in its
        // place. Downwards that makes ziel - start - 1 steps, so 1 to 4 gives 2; upwards it is
        // start - ziel, so 4 to 1 gives 3. The gaps directly above and below the line itself both
        // mean no move.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("ziel"); // drop index, 5: after the last
        QTest::addColumn<QStringList>("schritte");
        QTest::newRow("2 nach 4") << 1 << 4 << QStringList{"runter", "runter"};
        QTest::newRow("5 nach 1") << 4 << 1 << QStringList{"hoch", "hoch", "hoch"};
        QTest::newRow("an den Anfang") << 2 << 0 << QStringList{"hoch", "hoch"};
        QTest::newRow("ans Ende") << 0 << 5 << QStringList{"runter", "runter", "runter", "runter"};
        QTest::newRow("auf sich") << 2 << 2 << QStringList{};
        QTest::newRow("direkt darunter") << 2 << 3 << QStringList{};
    }
    void ziehen()
    {
        QFETCH(int, start);
        QFETCH(int, ziel);
        QFETCH(QStringList, schritte);
        EditorUmgebung u;
        u.positionen.setze(fuenfZeilen());
        u.zeige();
        Tabelle *t = u.tabelle();
        // The number of fetches before the drag is kept, because the fetch that follows the last
        // step is the sign that the whole chain of requests is through.
        const int abrufe = u.positionen.positionenAbrufe();
        t->start(t->gezeigt().at(start), zeigerUeber(t, start, 0));
        QVERIFY(t->ziehtGerade());
        QVERIFY(t->huelle(11 + start)->graphicsEffect());
        // A pointer 3 px above the middle of a row means a drop before it. Index 5 has no row of
        // its own, so there the pointer goes 10 px below the middle of the last one.
        t->bewegt(ziel < 5 ? zeigerUeber(t, ziel, -3) : zeigerUeber(t, 4, 10));
        QCOMPARE(t->zielIndex(), std::optional<int>(ziel));
        QVERIFY(t->einfuegeLinie()->isVisible());
        // The line lies on the top edge of the target row, or under the last row for index 5.
        // QRect::bottom() is the last pixel inside the rectangle: with top 160 and height 40 it is
        // 199, so the line belongs at 200.
        const QRect r = t->stapel()->zeilenRechteck(std::min(ziel, 4));
        QCOMPARE(t->linienY(), std::optional<int>(ziel < 5 ? r.top() : r.bottom() + 1));
        t->ende();
        QVERIFY(!t->ziehtGerade());
        QVERIFY(!t->einfuegeLinie()->isVisible());
        QVERIFY(!t->huelle(11 + start)->graphicsEffect());
        // A drop in the same place brings no reload that could be waited for, so the test goes
        // straight to checking that no step was recorded.
        if (schritte.isEmpty()) {
            u.sitzung.zugang.nachziehen(u.server);
            QCOMPARE(u.positionen.schritte, QStringList());
            return;
        }
        QVERIFY(warteBis([&] { return u.positionen.positionenAbrufe() > abrufe; }));
        QCOMPARE(u.positionen.schritte, schritte);
        // The steps alone do not say which line was moved. Each shift request has to name the
        // dragged line, for example 12 for start 1, and not a neighbour that it passed.
        for (const FakeServer::Anfrage &a : u.server.anfragen()) {
            if (a.pfad.endsWith(u"/schieben"))
                QCOMPARE(a.pfad, QStringLiteral("/api/v1/projekte/7/position/%1/schieben").arg(11 + start));
        }
    }

    void ziehenEndetAmRandLeise()
    {
        // Going from index 0 to index 4 would take three steps. With amRandNach at 1 the chain
        // ends after the second request; the list is still fetched again, and the user sees no
        // message.
        EditorUmgebung u;
        u.positionen.setze(fuenfZeilen());
        u.positionen.amRandNach = 1;
        u.zeige();
        Tabelle *t = u.tabelle();
        const int abrufe = u.positionen.positionenAbrufe();
        t->start(t->gezeigt().at(0), zeigerUeber(t, 0, 0));
        t->bewegt(zeigerUeber(t, 4, -3));
        t->ende();
        QVERIFY(warteBis([&] { return u.positionen.positionenAbrufe() > abrufe; }));
        QCOMPARE(u.positionen.schritte, QStringList({"runter", "runter"}));
        QCOMPARE(u.meldung(), QString());
    }

    // A kit moves with its parts (they dim along); a part moves only among the parts of its kit.
    void setUndTeil()
    {
        EditorUmgebung u;
        u.zeige();
        Tabelle *t = u.tabelle();
        // Shown: 1 heading, 2, 3 kit, 4 its part, 5, 6, 8.
        t->start(t->gezeigt().at(2), zeigerUeber(t, 2, 0));
        QVERIFY(t->wirdGezogen(3));
        QVERIFY(t->wirdGezogen(4));
        QVERIFY(!t->wirdGezogen(5));
        QVERIFY(t->huelle(4)->graphicsEffect());
        // Over the lower half of the kit's part: still the kit's unit, so the drop goes after it.
        t->bewegt(zeigerUeber(t, 3, 5));
        QCOMPARE(t->zielIndex(), std::optional<int>(3));
        t->bewegt(zeigerUeber(t, 6, 10));
        // The drop index counts units, not rows: the seven shown rows make six units, because the
        // kit and its part are one. The kit is unit 2, so a drop at 6 means 6 - 2 - 1 = 3 steps.
        QCOMPARE(t->zielIndex(), std::optional<int>(6));
        t->ende();
        QVERIFY(warteBis([&] { return u.positionen.schritte.size() == 3; }));
        QCOMPARE(u.positionen.schritte, QStringList({"runter", "runter", "runter"}));

        // The part: its block is the parts of its kit only.
        t->start(t->gezeigt().at(3), zeigerUeber(t, 3, 0));
        QVERIFY(t->ziehtGerade());
        QVERIFY(!t->wirdGezogen(3));
        t->bewegt(zeigerUeber(t, 0, 0));
        // The pointer is over the heading, far outside the kit, but the index stays within the
        // block of the kit's parts and comes out as 0, the gap before the only part.
        QCOMPARE(t->zielIndex(), std::optional<int>(0));
        t->abbruch();
        QVERIFY(!t->ziehtGerade());
    }

    // Near the top of the page the page scrolls up while a line is dragged: 9 px every 16 ms at
    // 28 px below the top, 18 px at the top itself.
    void rollenBeimZiehen()
    {
        // Sixty lines in a low window and a start at 600 leave room to scroll both ways, so no
        // step is cut short by the end of the scroll bar.
        EditorUmgebung u;
        QByteArray zeilen;
        for (int i = 100; i < 160; ++i)
            zeilen += QByteArray(zeilen.isEmpty() ? "" : ",") + "{'id':" + QByteArray::number(i)
                + ",'name':'Zeile','quantity':1,'stand':'x'}";
        u.positionen.setze(ausHochkomma(("[" + zeilen + "]").constData()));
        u.zeige(1100, 500);
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        leiste->setValue(600);
        QCoreApplication::processEvents();
        Tabelle *t = u.tabelle();
        // Taken from the viewport and not from its content, so this height on the screen stays the
        // same while the list scrolls beneath the pointer.
        const int oben = u.liste()->viewport()->mapToGlobal(QPoint(0, 0)).y();
        t->start(t->gezeigt().at(20), oben + 200);
        // The scrolling hangs on the clock of the test environment, so each 16 ms forward is
        // exactly one step and the values can be compared to the pixel: 600 - 9 = 591, then 591 -
        // 18 = 573.
        u.uhr.vorspulen(16);
        QCOMPARE(leiste->value(), 600); // 200 px below the top: nothing
        t->bewegt(oben + 28);
        u.uhr.vorspulen(16);
        QCOMPARE(leiste->value(), 591);
        t->bewegt(oben);
        u.uhr.vorspulen(16);
        QCOMPARE(leiste->value(), 573);
        // The lower edge mirrors the upper one: with the pointer there the page moves down by the
        // full 18 px, from 573 back to 591.
        const int unten = oben + u.liste()->viewport()->height();
        t->bewegt(unten);
        u.uhr.vorspulen(16);
        QCOMPARE(leiste->value(), 591);
        t->abbruch();
        // This time would be enough for ten more steps; the unchanged value shows that breaking
        // off the drag also stops the scrolling.
        u.uhr.vorspulen(160);
        QCOMPARE(leiste->value(), 591);
    }

    void griffZiehtMitDerMaus()
    {
        EditorUmgebung u;
        u.positionen.setze(fuenfZeilen());
        u.zeige();
        Tabelle *t = u.tabelle();
        QWidget *griff = finde(QStringLiteral("griff-12"), u.fenster.get());
        QVERIFY(griff);
        QCOMPARE(griff->cursor().shape(), Qt::OpenHandCursor);
        const QPoint mitte = griff->rect().center();
        QTest::mousePress(griff, Qt::LeftButton, Qt::NoModifier, mitte);
        const int ziel = t->stapel()->zeilenRechteck(3).bottom() + 2;
        // Mouse events carry the position in the coordinates of their receiver. The handle still
        // gets them while the pointer is far below it, so the target is converted from the stack
        // to the handle.
        const QPoint zielPunkt = griff->mapFromGlobal(t->stapel()->mapToGlobal(QPoint(0, ziel)));
        QMouseEvent bewegung(QEvent::MouseMove, QPointF(mitte.x(), zielPunkt.y()), griff->mapToGlobal(QPointF(mitte.x(), zielPunkt.y())),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(griff, &bewegung);
        QVERIFY(t->ziehtGerade());
        QCOMPARE(t->zielIndex(), std::optional<int>(4));
        // The release is sent to the handle as well, at the same height as the move, so the drop
        // index reached just before stays valid.
        QTest::mouseRelease(griff, Qt::LeftButton, Qt::NoModifier, QPoint(mitte.x(), zielPunkt.y()));
        QVERIFY(warteBis([&] { return u.positionen.schritte.size() == 2; }));
        QCOMPARE(u.positionen.schritte, QStringList({"runter", "runter"}));
    }

    // Rows that scroll into view take over rows that scrolled far away; each shows its own line
    // as a row built for it would: its texts, number, badges, keys and accessible names. Typing
    // into such a row saves its own line, and Tab goes on through the rows in their order.
    void gerollteZeileZeigtIhreZeile_data()
    {
        QTest::addColumn<int>("schritt");
        QTest::newRow("Mausrad") << 120;
        QTest::newRow("Seite") << 560;
        QTest::newRow("zurück") << -120;
    }
    void gerollteZeileZeigtIhreZeile()
    {
        QFETCH(int, schritt);
        EditorUmgebung u;
        u.positionen.setze(gemischteZeilen());
        u.zeige();
        ZeilenStapel *stapel = u.tabelle()->stapel();
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        // The start lies a quarter of the way from the end that the steps lead away from, so
        // twenty steps up or down pass through the middle of the list.
        leiste->setValue(schritt > 0 ? leiste->maximum() / 4 : leiste->maximum() * 3 / 4);
        lassRollen();
        // The id is stored beside the pointer because a refilled row changes its id; without the
        // old value no reuse could be recognised. Rows may also be deleted on the way, which the
        // QPointer shows.
        QList<std::pair<QPointer<ZeilenHuelle>, qint64>> vorher;
        for (QWidget *w : stapel->gebauteZeilen())
            vorher.append({static_cast<ZeilenHuelle *>(w), static_cast<ZeilenHuelle *>(w)->id()});
        QVERIFY(rolle(leiste, schritt, 20) > 0);

        const QHash<qint64, int> nummern = u.state().stand().nummern();
        QSet<QString> schluessel;
        QHash<ZeilenHuelle *, qint64> andere; // rows that showed another line before: that line
        // A row that is still alive but has another id was refilled. Those are the rows in which
        // remains of the earlier line could show.
        for (const auto &[h, id] : std::as_const(vorher)) {
            if (h && h->id() != id)
                andere.insert(h, id);
        }
        for (QWidget *w : stapel->gebauteZeilen()) {
            auto *h = static_cast<ZeilenHuelle *>(w);
            const Position &p = u.tabelle()->gezeigt().at(stapel->indexVon(h));
            const QString id = QString::number(p.id);
            QCOMPARE(h->id(), p.id);
            QCOMPARE(h->objectName(), QStringLiteral("position-") + id);
            QCOMPARE(h->geometry(), stapel->zeilenRechteck(stapel->indexVon(h)));
            // Every key in the row is its line's, and no other row has it.
            for (QWidget *k : h->findChildren<QWidget *>()) {
                // Widgets without an id at the end of their name are not bound to a line and are
                // skipped. For the others a stale id, or one that occurs twice, would lead any
                // search by key to the wrong row.
                const QRegularExpressionMatch treffer = schluesselMitId().match(k->objectName());
                if (!treffer.hasMatch())
                    continue;
                QVERIFY2(treffer.captured(1) == id, qPrintable(k->objectName() + QStringLiteral(" in ") + h->objectName()));
                QVERIFY2(!schluessel.contains(k->objectName()), qPrintable(k->objectName()));
                schluessel.insert(k->objectName());
            }
            // A row taken over from under the pointer must not keep the hover state of its earlier
            // line.
            QVERIFY(!h->underMouse());
            auto *menue = finde<MenueKnopf>(QStringLiteral("zeilen-menue-") + id, h);
            QVERIFY(menue);
            // A heading has neither number nor fields, so its checks end here. The name is in
            // capitals in the heading but keeps its spelling in the menu's tooltip.
            if (p.lineType == u"group") {
                QCOMPARE(finde<UeberschriftText>(QStringLiteral("ueberschrift-") + id, h)->text(),
                         QStringLiteral("ABSCHNITT ") + id);
                QCOMPARE(menue->toolTip(), QStringLiteral("Aktionen zu Abschnitt ") + id);
                continue;
            }
            TabellenFeld *name = u.feld(QStringLiteral("name"), p.id);
            QVERIFY(name && h->isAncestorOf(name));
            QCOMPARE(name->text(), p.name);
            QCOMPARE(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name), QStringLiteral("Bezeichnung"));
            QCOMPARE(menue->toolTip(), QStringLiteral("Aktionen zu ") + p.name);
            QStringList nummer;
            // Hidden labels are collected as well, so a number left over from the earlier line is
            // noticed even when it is not visible. Lines without a number must give an empty list.
            for (ZeilenText *t : h->findChildren<ZeilenText *>()) {
                if (t->text().endsWith(u'.'))
                    nummer.append(t->text());
            }
            QStringList marken;
            for (const MarkenDaten &m : markenDaten(p, u.state().stand(), PositionenServer::projekt))
                marken.append(m.text + u'|' + m.tooltip);
            QCOMPARE(markenTexte(h), marken);
            QCOMPARE(nummer, nummern.contains(p.id) ? QStringList(QString::number(nummern.value(p.id)) + u'.') : QStringList());
            TabellenFeld *zusatz = u.feld(QStringLiteral("zusatz"), p.id);
            // The field must be missing in other lines, not merely empty. This catches a row that
            // keeps the additional text field of its earlier line.
            QCOMPARE(zusatz != nullptr, p.id % 10 == 5);
            if (zusatz)
                QCOMPARE(zusatz->text(), QStringLiteral("Zusatz ") + id);
            if (p.lineType == u"text") {
                QVERIFY(!u.feld(QStringLiteral("menge"), p.id));
                continue;
            }
            QCOMPARE(u.feld(QStringLiteral("menge"), p.id)->text(), p.mengeText());
            QCOMPARE(finde<ZeilenText>(QStringLiteral("netto-") + id, h)->text(), format::euro(p.net));
            // A sale line has a plain cell in place of the days field, so exactly one of the two
            // may exist. A refilled row has to swap them when the kind changes.
            QCOMPARE(finde(QStringLiteral("dienst-tage-") + id, h) != nullptr, p.istVerkauf());
            QCOMPARE(u.feld(QStringLiteral("tage"), p.id) != nullptr, !p.istVerkauf());
        }
        // Had no row changed its line, the checks above would have seen only rows built for their
        // lines, and the test would prove nothing about reuse.
        QVERIFY2(!andere.isEmpty(), "keine Zeile zeigt eine andere Position");

        // Typing into a row that showed another line saves its own line.
        const QList<ZeilenHuelle *> zeilen = andere.keys();
        // Headings, free text and sale lines end in 1, 2 and 7. Leaving them out gives an ordinary
        // article, which has both the quantity and the discount field used below.
        const auto artikel = std::find_if(zeilen.cbegin(), zeilen.cend(), [](const ZeilenHuelle *h) {
            return h->id() % 10 != 1 && h->id() % 10 != 2 && h->id() % 10 != 7;
        });
        QVERIFY(artikel != zeilen.cend());
        ZeilenHuelle *zeile = *artikel;
        const qint64 id = zeile->id();
        const qint64 frueher = andere.value(zeile);
        u.tippeIn(QStringLiteral("menge"), id, QStringLiteral("12"));
        // Saving waits a while after the last key press; the test clock is moved on to get past
        // that delay.
        u.uhr.vorspulen(500);
        QVERIFY(u.warteAufSpeicherungen(1));
        const JsonWert gesendet = u.positionen.speicherungen().constFirst()["positionen"];
        // The request may carry the one line that was typed in and no other. The earlier line of
        // the row in particular must have no save, which is what a stale id inside the row would
        // cause.
        QCOMPARE(gesendet.toMap().size(), 1);
        QCOMPARE(gesendet[QString::number(id)]["quantity"].alsJson(), "12");
        QCOMPARE((*u.positionen.zeile(id))["quantity"].alsJson(), "12");
        QCOMPARE(u.positionen.speicherungenVon.value(frueher), 0);

        // Tab goes from the row's last control to the next row.
        const int index = stapel->indexVon(zeile);
        // The next row has to be built, or Tab would have nowhere to go. Qt's tab order follows
        // the order in which widgets were made, not where they stand, so reused rows need their
        // order set anew to pass this check.
        QVERIFY(stapel->zeile(index + 1));
        u.feld(QStringLiteral("rabatt"), id)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("zeilen-menue-%1").arg(id));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(stapel->zeile(index + 1)->isAncestorOf(QApplication::focusWidget()));
    }

    // The row of a focused line stays its line's while the rows around it are refilled: the
    // focus, the typed text and the save stay with the line.
    void fokussierteZeileBleibtBeimRollen()
    {
        EditorUmgebung u;
        u.positionen.setze(gemischteZeilen());
        u.zeige();
        QPointer<ZeilenHuelle> drei = u.tabelle()->huelle(3);
        QVERIFY(drei);
        // Typing leaves the focus in the quantity field, and that is what must hold the row to its
        // line during the scrolling that follows.
        u.tippeIn(QStringLiteral("menge"), 3, QStringLiteral("7"));
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        QVERIFY(rolle(leiste, 120, 40) > 0);
        QCOMPARE(u.tabelle()->huelle(3), drei.data());
        QCOMPARE(drei->objectName(), QStringLiteral("position-3"));
        TabellenFeld *menge = u.feld(QStringLiteral("menge"), 3);
        QVERIFY(drei->isAncestorOf(menge));
        QVERIFY(menge->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(menge->text(), "7");
        QCOMPARE(u.fenster->findChildren<QWidget *>(QStringLiteral("menge-3")).size(), 1);

        // Back at the top the kept row has to fit in again: Tab from the quantity leads on to the
        // unit of the same line, and the 7 typed before the scroll is still saved under id 3.
        leiste->setValue(0);
        lassRollen();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(u.feld(QStringLiteral("einheit"), 3)->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(u.warteAufSpeicherungen(1));
        QCOMPARE(u.positionen.speicherungen().constFirst()["positionen"]["3"]["quantity"].alsJson(), "7");
    }

    // A row whose field was opened (the pointer came over it) keeps its line: typing may have
    // begun in it.
    void offenesFeldBehaeltSeineZeile()
    {
        EditorUmgebung u;
        u.positionen.setze(gemischteZeilen());
        u.zeige();
        QPointer<ZeilenHuelle> vier = u.tabelle()->huelle(4);
        // Called for its effect alone: it opens the input inside the field without giving it the
        // focus, so the row is held by the open field and not by the focus as in the test before.
        u.feld(QStringLiteral("name"), 4)->eingabe();
        QScrollBar *leiste = u.liste()->verticalScrollBar();
        QVERIFY(rolle(leiste, 120, 40) > 0);
        QVERIFY(!vier || vier->id() == 4);
        QVERIFY(!vier || vier->objectName() == QStringLiteral("position-4"));
    }
};

// The .moc include has to come after the class, because a class with Q_OBJECT that is defined in a
// source file needs its generated code in the same translation unit.
QUORVEL_TEST(PositionenTabelleTest)
#include "test_positionen_tabelle.moc"

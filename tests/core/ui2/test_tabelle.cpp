/*
 * Tests table widgets, from the width of a single column up to lists of thousands of rows. Width
 * calculations are compared with fixed numbers. Widgets are put into scrolling pages (Seite,
 * KlappSeite), shown, scrolled or resized, given time to settle with aufraeumen or setzen, and
 * then asked for geometry, pixels, focus and accessible names. Rows of a stack are made from
 * Eintrag values whose key decides which widget is kept. How much work the stack did is read from
 * its running counters through ZaehlungSeit, and two event filters watch layout requests and the
 * first paint from outside.
 */
#include "core/ui/blaetterleiste.h"
#include "core/ui/farben.h"
#include "core/ui/fliesslayout.h"
#include "core/ui/knopf.h"
#include "core/ui/karte.h"
#include "core/ui/kartentabelle.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/querroller.h"
#include "core/ui/schrift.h"
#include "core/ui/tabelle.h"
#include "core/ui/tabellenfeld.h"
#include "core/ui/tabellenzeile.h"
#include "core/ui/zeilenstapel.h"
#include "bildpunkt.h"
#include "support/testmain.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Shared by most rows here, so its sums recur: 90 + 150 + 110 fixed, 24 px of inner spacing for
// five columns and 120 for both shares make the 710 px that mindestBreite expects. Changing a
// width moves that number and the narrow and wide cases of other tests.
const QList<Spalte> projektSpalten = {
    {.titel = QStringLiteral("Nummer"), .breite = 90},
    {.titel = QStringLiteral("Projekt"), .flex = 3},
    {.titel = QStringLiteral("Kunde"), .flex = 2},
    {.titel = QStringLiteral("Reservierung"), .breite = 150},
    {.titel = QStringLiteral("Status"), .breite = 110},
};

// A page that scrolls, with space above and below a card that holds the table.
struct Seite
{
    // Owns the whole page: setWidget hands the content to the scroll area, and the card and the
    // table hang below it.
    std::unique_ptr<QScrollArea> roll;
    // Not owned here; the table is a descendant of the page and is deleted with it, so the pointer
    // is valid as long as roll lives.
    KartenTabelle *tabelle = nullptr;

    // The 800 px below are more than the default view of 400 px, so the scroll bar has range
    // enough to push the whole table out at the top. With small margins, as the narrow tests pass
    // them, rolleBis would be stopped by the end of the range.
    explicit Seite(KartenTabelle *t, int oben = 100, int unten = 800, QSize groesse = {800, 400})
        : roll(std::make_unique<QScrollArea>()), tabelle(t)
    {
        roll->setWidgetResizable(true);
        auto *inhalt = new QWidget;
        auto *spalte = new QVBoxLayout(inhalt);
        spalte->setContentsMargins(20, oben, 20, unten);
        spalte->addWidget(new Karte({.ohneInnenabstand = true, .kind = t}));
        roll->setWidget(inhalt);
        roll->resize(groesse);
    }

    // QVERIFY returns from this helper alone when it fails; the test that called it carries on,
    // with the failure already recorded.
    void zeige()
    {
        roll->show();
        QVERIFY(QTest::qWaitForWindowExposed(roll.get()));
        aufraeumen();
    }

    // Scrolls so that the table's top lies `y` px above the visible top.
    void rolleBis(int y)
    {
        // Measured against the page's content, not against the view, so the result does not depend
        // on how far the page is scrolled already. A negative y leaves the table's top below the
        // visible top.
        const int tabellenOben = tabelle->mapTo(roll->widget(), QPoint(0, 0)).y();
        roll->verticalScrollBar()->setValue(tabellenOben + y);
        aufraeumen();
    }

    // Counted from the view's top edge, so a widget that has been scrolled partly out at the top
    // gives a negative number.
    int obenImSichtfeld(QWidget *w) const { return w->mapTo(roll->viewport(), QPoint(0, 0)).y(); }
};

// Rows filled by hand, without a stack and without keys. They have no parent until a table takes
// them, and they carry two cells for five columns, so the row itself has to fill up the rest. Each
// row gets its own copy of onTap.
QList<QWidget *> zeilen(int n, std::function<void()> onTap = {})
{
    QList<QWidget *> liste;
    for (int i = 0; i < n; ++i) {
        liste.append(new TabellenZeile(projektSpalten,
                                       {new Zelle({.zahl = true, .text = QString::number(1000 + i)}),
                                        new Zelle({.text = QStringLiteral("Projekt %1").arg(i), .einzeilig = true})},
                                       onTap));
    }
    return liste;
}

// The key is the identity of a row across reloads and the name is its changeable content. Tests
// change one and keep the other to tell a kept row from a new one.
struct Eintrag
{
    QString schluessel;
    QString name;
};

// Keys run from praefix + 0 upwards in list order, so the number in a key is also the row's index
// until a test reorders the list. Several callers get that number back with mid(1), which works
// for a prefix of one character.
QList<Eintrag> eintraege(int n, const QString &praefix = QStringLiteral("p"))
{
    QList<Eintrag> liste;
    liste.reserve(n);
    for (int i = 0; i < n; ++i)
        liste.append({praefix + QString::number(i), QStringLiteral("Projekt %1").arg(i)});
    return liste;
}

// The object name carries the key, so a test can tell which data a widget was built for without
// asking the stack.
QWidget *baueZeile(const Eintrag &e)
{
    auto *zeile = new TabellenZeile(projektSpalten, {new Zelle({.text = e.schluessel}), new Zelle({.text = e.name, .einzeilig = true})});
    zeile->setObjectName(QStringLiteral("zeile-") + e.schluessel);
    return zeile;
}

// Counterpart of baueZeile for a row that is kept: it renews the name and leaves the key cell and
// the object name alone, as a kept row has the same key. The casts rely on the layout baueZeile
// gives a row, with a Zelle in column 1.
void zeigeZeile(QWidget *w, const Eintrag &e)
{
    auto *zeile = static_cast<TabellenZeile *>(w);
    static_cast<Zelle *>(zeile->zelle(1))->setzeText(e.name);
}

// Tab from the last field of row `index` ("<key>-b") goes to the first of the next row, Backtab
// comes back.
bool tabUndZurueck(QWidget *tabelle, int index)
{
    // Both rows have to be built at this moment. If either is missing the answer is false, so a
    // caller cannot tell a missing row from a wrong Tab order.
    auto *von = finde<TabellenFeld>(QStringLiteral("p%1-b").arg(index), tabelle);
    auto *nach = finde<TabellenFeld>(QStringLiteral("p%1-a").arg(index + 1), tabelle);
    if (!von || !nach)
        return false;
    von->setFocus();
    QTest::keyClick(von, Qt::Key_Tab);
    if (!nach->hasFocus())
        return false;
    // The key goes to the widget that really has the focus, as a field hands it on to the line
    // edit inside it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    return von->hasFocus();
}

// A row of two fields to type in, "<key>-a" and "<key>-b": for the Tab order across rows.
QWidget *baueFeldZeile(const Eintrag &e)
{
    auto *a = new TabellenFeld({.text = e.name});
    a->setObjectName(e.schluessel + QStringLiteral("-a"));
    auto *b = new TabellenFeld({.text = e.name});
    b->setObjectName(e.schluessel + QStringLiteral("-b"));
    return new TabellenZeile(projektSpalten, {a, b});
}

// A row like a sent mail's: a title line of several parts that wraps when narrow, and details
// that open below it.
class KlappZeile final : public QWidget
{
public:
    // The height depends on the width twice over: the parts of the title line flow onto further
    // lines, and the details wrap their words. That makes this row the hard case for a stack that
    // has to know heights before it places anything.
    explicit KlappZeile(const QString &name)
    {
        auto *spalte = new QVBoxLayout(this);
        spalte->setContentsMargins(0, 2, 0, 2);
        spalte->setSpacing(6);
        kopf = new QWidget;
        auto *fluss = new FliessLayout(8, 4, kopf);
        fluss->setContentsMargins(6, 6, 6, 6);
        for (const QString &teil : {name, QStringLiteral("Dispo Freitag · Stadtfest Kassel"), QStringLiteral("nicht zugestellt"),
                                    QStringLiteral("1 Anhang")})
            fluss->addWidget(new QLabel(teil));
        spalte->addWidget(kopf);
        details = new QLabel(QStringLiteral("An crew@firma.example · von Lena Berg. Hallo zusammen, anbei die Dispo für "
                                            "Freitag mit allen Zeiten und dem Treffpunkt am Königsplatz."));
        details->setWordWrap(true);
        // Hidden before it joins the layout, and layouts leave hidden widgets out, so a closed row
        // needs the height of its title line and the margins alone.
        details->hide();
        spalte->addWidget(details);
    }

    QWidget *kopf;
    QLabel *details;
};

// A scrolling page with a card that holds an introduction and the stack, as a tab of mails.
struct KlappSeite
{
    QScrollArea roll;
    // Created before the constructor body runs and handed to the page there; from then on the page
    // deletes it.
    ZeilenStapel *stapel = new ZeilenStapel;

    KlappSeite(int anzahl, QSize groesse)
    {
        roll.setWidgetResizable(true);
        auto *inhalt = new QWidget;
        auto *spalte = new QVBoxLayout(inhalt);
        spalte->setContentsMargins(20, 16, 20, 24);
        auto *karte = new QWidget;
        auto *kartenSpalte = new QVBoxLayout(karte);
        auto *einleitung = new QLabel(QStringLiteral("Was hinausgegangen ist, im Wortlaut von damals."));
        einleitung->setWordWrap(true);
        kartenSpalte->addWidget(einleitung);
        kartenSpalte->addWidget(stapel);
        spalte->addWidget(new Karte({.titel = QStringLiteral("Gesendet"), .kind = karte}));
        // Takes up the free height below the card, so a view higher than the content does not
        // stretch the card and, with it, the stack.
        spalte->addStretch(1);
        roll.setWidget(inhalt);
        // Neither a function to refresh kept rows nor height classes are given. The stack
        // therefore has to find the heights by measuring the rows it builds, at whatever width it
        // has at that time.
        stapel->setzeDaten<Eintrag>(eintraege(anzahl, QStringLiteral("m")), [](const Eintrag &e) { return e.schluessel; },
                                    [](const Eintrag &e) -> QWidget * {
                                        auto *zeile = new KlappZeile(e.name);
                                        zeile->setObjectName(e.schluessel);
                                        return zeile;
                                    });
        roll.resize(groesse);
    }

    // The cast holds because the stack is filled with KlappZeile alone. For a row that is not
    // built the result is null, so callers check it where scrolling could have dropped the row.
    KlappZeile *zeile(int i) const { return static_cast<KlappZeile *>(stapel->zeile(i)); }

    // Every built row stands where the stack counts it, as high as its content needs at the
    // stack's width, and the stack is as high as its rows.
    void pruefeZeilen() const
    {
        // The same sum seen from two sides: what the layout gave the widget, and what the stack
        // reckons for all rows, built or not. If they differ, the last rows are cut off or a gap
        // stays below them.
        QCOMPARE(stapel->height(), stapel->gesamtHoehe());
        for (QWidget *w : stapel->gebauteZeilen()) {
            const int i = stapel->indexVon(w);
            QCOMPARE(w->geometry(), stapel->zeilenRechteck(i));
            QCOMPARE(w->width(), stapel->width());
            // The height a row needs is its height for the given width, but never less than a
            // minimum set on it. gesetzt() uses the same formula, so the two must be changed
            // together.
            QCOMPARE(w->height(), std::max(w->heightForWidth(w->width()), w->minimumHeight()));
            auto *kopf = static_cast<KlappZeile *>(w)->kopf;
            // A row can have the right total while its title line is squeezed, for instance with
            // the details taking the room, so the title line is checked on its own.
            QVERIFY2(kopf->height() >= kopf->heightForWidth(kopf->width()), qPrintable(w->objectName()));
            for (QLabel *l : w->findChildren<QLabel *>()) {
                // Hidden details have no meaningful place and are passed over. A visible label
                // must end inside its row, otherwise its last line would be painted over by the
                // next row or cut off.
                if (l->isVisible())
                    QVERIFY2(l->mapTo(w, QPoint(0, l->height())).y() <= w->height(), qPrintable(l->text()));
            }
        }
    }

    // Whether every built row is as high as its content needs and the stack as high as its rows.
    bool gesetzt() const
    {
        // Asks the same as pruefeZeilen about heights but answers with a bool instead of failing,
        // so that setzen can poll it while the layout is still on its way.
        if (stapel->height() != stapel->gesamtHoehe())
            return false;
        for (QWidget *w : stapel->gebauteZeilen()) {
            if (w->height() != std::max(w->heightForWidth(w->width()), w->minimumHeight()))
                return false;
        }
        return true;
    }

    // Lets posted layout requests run until the rows and the stack have their heights: a new
    // width, a part hidden, or a new height of the stack inside a scroll view take a pass or a
    // few of the event loop, as with any layout.
    void setzen()
    {
        // Ends as soon as everything fits, after 20 passes at the latest. A layout that never
        // comes to rest therefore shows up in the checks that follow and does not hang the test.
        for (int pass = 0; pass < 20 && !gesetzt(); ++pass)
            aufraeumen();
        // One more pass after the heights agree, since requests may still be queued that would
        // move something later, in the middle of the next step.
        aufraeumen();
    }

    // The last row lies inside the stack, at its bottom.
    void pruefeLetzte()
    {
        // Going to the end builds rows that were only estimated until now. Their real heights can
        // change the total, so the page has to settle before the last row is looked up.
        roll.verticalScrollBar()->setValue(roll.verticalScrollBar()->maximum());
        setzen();
        QWidget *letzte = stapel->zeile(stapel->anzahl() - 1);
        QVERIFY(letzte);
        // QRect::bottom() is the last pixel row inside the rectangle, hence + 1 for the edge: a
        // row at y = 100 with a height of 40 has bottom() 139 and ends at 140.
        QCOMPARE(letzte->geometry().bottom() + 1, stapel->height());
        QVERIFY(letzte->mapTo(roll.viewport(), QPoint(0, letzte->height())).y() <= roll.viewport()->height());
    }
};

// Counts, while it lives, the layout passes asked of a widget and of the widgets above it.
class LayoutsDarueber final : public QObject
{
public:
    // Installed on the application, so it sees the events of every widget in the main thread,
    // including those above the watched one that are not known here. Qt removes a filter when the
    // filter object is destroyed, which ends the counting with the scope.
    explicit LayoutsDarueber(QWidget *w) : m_w(w) { QCoreApplication::instance()->installEventFilter(this); }
    int anzahl = 0;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // isWidgetType() comes before the cast because an application filter is also called for
        // objects that are no widgets. Requests to siblings or to rows inside the watched widget
        // do not count.
        if (e->type() == QEvent::LayoutRequest && o->isWidgetType()
            && (o == m_w || static_cast<QWidget *>(o)->isAncestorOf(m_w)))
            ++anzahl;
        return false;
    }

private:
    QWidget *m_w;
};

// Calls `erfasse` once, at the first paint of a widget for which `trifft` holds, while the
// window is being painted.
class BeimErstenMalen final : public QObject
{
public:
    BeimErstenMalen(std::function<bool(QObject *)> trifft, std::function<void()> erfasse)
        : m_trifft(std::move(trifft)), m_erfasse(std::move(erfasse))
    {
        // Has to be created before the window is shown, or the first paint has passed already.
        QCoreApplication::instance()->installEventFilter(this);
    }
    bool erfasst = false;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (!erfasst && e->type() == QEvent::Paint && m_trifft(o)) {
            // Set before the callback runs, so that a paint set off by the callback itself, or one
            // nested in it, does not call it a second time.
            erfasst = true;
            m_erfasse();
        }
        return false;
    }

private:
    std::function<bool(QObject *)> m_trifft;
    std::function<void()> m_erfasse;
};

// What the row stacks counted since it was made.
struct ZaehlungSeit
{
    // The counters belong to the class and grow as long as the program runs. A snapshot is taken
    // when the object is made and the methods give the difference to it, so the object has to be
    // created right before the step that is measured. Work done by any other stack alive at the
    // time is included.
    ZeilenStapel::Zaehlung vorher = ZeilenStapel::zaehlung();
    quint64 gebaut() const { return ZeilenStapel::zaehlung().gebaut - vorher.gebaut; }
    quint64 umgefuellt() const { return ZeilenStapel::zaehlung().umgefuellt - vorher.umgefuellt; }
    quint64 messungen() const { return ZeilenStapel::zaehlung().messungen - vorher.messungen; }
    quint64 ordnungen() const { return ZeilenStapel::zaehlung().ordnungen - vorher.ordnungen; }
};

// A row of a list: the key as a number, the name as a link, the row opening the entry; the row
// is named for assistive technology. Every `feldAlle`-th row (none at 0) holds an input instead.
QWidget *verweisZeile(const Eintrag &e, QStringList &geoeffnet, int feldAlle = 0)
{
    const int nummer = e.schluessel.mid(1).toInt();
    QWidget *name = nullptr;
    // The test for > 0 also keeps the remainder from being taken with 0. With 3, the rows 0, 3, 6
    // and so on hold a field and the others a link.
    if (feldAlle > 0 && nummer % feldAlle == 0) {
        name = new TabellenFeld({.text = e.name});
        name->setObjectName(QStringLiteral("feld-") + e.schluessel);
    } else {
        // The link notes the name and the row notes the key, so the list tells which of the two a
        // click reached, and whether one click set off both. The entry is captured by value
        // because the stack may outlive the list it came from; geoeffnet is a reference and must
        // outlive the rows.
        name = new Zelle({.text = e.name, .einzeilig = true, .onTap = [&geoeffnet, e] { geoeffnet << e.name; }});
    }
    auto *zeile = new TabellenZeile(projektSpalten, {new Zelle({.zahl = true, .text = e.schluessel}), name},
                                    [&geoeffnet, e] { geoeffnet << e.schluessel; });
    zeile->setObjectName(QStringLiteral("zeile-") + e.schluessel);
    zeile->setAccessibleName(QStringLiteral("Eintrag ") + e.name);
    return zeile;
}

} // namespace

// Covers the parts of a table one at a time: column widths, header, row and cell. Most tests show
// a single row as its own window, because hover, focus and the geometry of cells come into being
// with a shown widget; the calculations need no window.
class TabelleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The expected sums are the fixed widths, twice the inner spacing for every column, the extra
    // abstand, and 120 for a share without a minimum of its own. For the first row: 120 + 90 + 3 ×
    // 24 + 10 + 120 = 412. With an inner spacing of 5 it is 3 × 10 instead of 3 × 24, which gives
    // 370; a minimum of 170 in place of 120 makes it 420.
    void mindestBreite_data()
    {
        QTest::addColumn<QList<Spalte>>("spalten");
        QTest::addColumn<int>("innen"); // 0: the kit's count
        QTest::addColumn<double>("breite");
        const QList<Spalte> gemischt{{.breite = 120}, {.flex = 3}, {.breite = 90, .abstand = 10}};
        QTest::newRow("fest, Anteil, Abstand") << gemischt << 0 << 412.0;
        QTest::newRow("Projektliste") << projektSpalten << 0 << 710.0;
        QTest::newRow("leer") << QList<Spalte>{} << 0 << 0.0;
        QTest::newRow("kompakte Zellen") << gemischt << 5 << 370.0;
        QTest::newRow("Anteil mit Mindestbreite")
            << QList<Spalte>{{.breite = 120}, {.flex = 3, .mindest = 170}, {.breite = 90, .abstand = 10}} << 5 << 420.0;
    }
    void mindestBreite()
    {
        QFETCH(QList<Spalte>, spalten);
        QFETCH(int, innen);
        QFETCH(double, breite);
        // 0 in the data means that the second argument is left out, so the default spacing of the
        // function is tested too and not just a number repeated here.
        QCOMPARE(innen ? tabelle::mindestTabellenBreite(spalten, innen) : tabelle::mindestTabellenBreite(spalten), breite);
    }

    void zellenFestUndAnteilig()
    {
        const QList<Spalte> spalten{{.breite = 120}, {.flex = 3}, {.breite = 90, .abstand = 10}, {.flex = 1}};
        const auto plaetze = tabelle::zellenPlaetze(spalten, 658, 12);
        QCOMPARE(plaetze[0].x, 0);
        // A fixed column takes its width plus the inner spacing on both sides: 120 + 2 × 12.
        QCOMPARE(plaetze[0].breite, 144);
        QCOMPARE(plaetze[1].breite, 300); // (658 − 144 − 114) × 3/4
        // 144 + 300. The abstand of 10 does not widen the place, which stays at 90 + 24 = 114, so
        // the last column starts at 558 and its 100 px reach exactly to 658.
        QCOMPARE(plaetze[2].x, 444);
        QCOMPARE(plaetze[2].breite, 114);
        QCOMPARE(plaetze[3].breite, 100);
        QCOMPARE(plaetze[3].x + plaetze[3].breite, 658);
    }

    // 36 px and, in the compact form, 32 px. Both come from sizeHint(), so no header has to be
    // shown. Other tests rely on the header's height only through kopf()->height().
    void kopfHoehe()
    {
        QCOMPARE(TabellenKopf(projektSpalten).sizeHint().height(), 9 + 17 + 9 + 1);
        QCOMPARE(TabellenKopf(projektSpalten, true).sizeHint().height(), 7 + 17 + 7 + 1);
    }

    // A right-aligned title wider than its narrow column reaches into the cell's inner spacing
    // instead of losing its first letter; a right-aligned cell stands at the column's right edge.
    void schmaleSpalteRechtsbuendig()
    {
        const QList<Spalte> spalten{{.titel = QStringLiteral("Name"), .flex = 1},
                                    {.titel = QStringLiteral("Freelancer"), .breite = 60, .rechts = true}};
        TabellenKopf kopf(spalten);
        kopf.resize(300, kopf.sizeHint().height());
        const QImage bild = kopf.grab().toImage();
        const int links = 300 - 84; // the column's left edge
        bool imRand = false;
        // Looks for a dark pixel in the 12 px of spacing left of the text's normal place, x = 216
        // to 227. The bottom pixel row is left out, since a line drawn there could be taken for
        // text.
        for (int x = links; x < links + 12; ++x)
            for (int y = 0; y < bild.height() - 1; ++y)
                imRand = imRand || bild.pixelColor(x, y).lightness() < 200;
        QVERIFY(imRand);

        auto *zahl = new Zelle({.zahl = true, .text = QStringLiteral("3"), .rechts = true});
        TabellenZeile zeile(spalten, {new Zelle({.text = QStringLiteral("Licht")}), zahl});
        zeile.resize(300, zeile.sizeHint().height());
        zeile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zeile));
        // right() is the last pixel inside the cell: 300 less 12 px of spacing ends at 288, so the
        // last pixel is 287.
        QCOMPARE(zahl->geometry().right(), 300 - 12 - 1);
    }

    // A cell that grows in height stands at the top of a high row, as in a box layout; the
    // others are centred in it.
    void zelleObenOderMittig()
    {
        const QList<Spalte> spalten{{.breite = 80}, {.breite = 80}, {.breite = 80}};
        auto *oben = new QLabel(QStringLiteral("oben"));
        oben->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The vertical Expanding policy is what marks this cell as one that takes the full height;
        // without it the label would be centred like its neighbour and the comparison of the
        // heights would fail. The text is aligned to the top so that it stands beside the first
        // line of the high cell.
        oben->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        auto *mittig = new QLabel(QStringLiteral("mittig"));
        auto *hoch = new QLabel(QStringLiteral("eins\nzwei\ndrei\nvier"));
        TabellenZeile zeile(spalten, {oben, mittig, hoch});
        // The row's height depends on its width, so it is asked for with the same 400 px it is
        // about to get. The four-line label sets the result.
        zeile.resize(400, zeile.heightForWidth(400));
        zeile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zeile));
        QCOMPARE(oben->y(), hoch->y());
        QCOMPARE(oben->height(), hoch->height());
        QVERIFY(mittig->y() > hoch->y());
        QCOMPARE(mittig->geometry().center().y(), hoch->geometry().center().y());
    }

    void zeileMitWenigerZellenUndOhneTippen()
    {
        auto *ueberzaehlig = new Zelle({.text = QStringLiteral("zu viel")});
        // Set to null by Qt as soon as the cell is deleted, which makes the deletion visible
        // without touching a dangling pointer.
        QPointer<Zelle> weg = ueberzaehlig;
        QList<QWidget *> zellen{new Zelle({.text = QStringLiteral("1")}), new Zelle({.text = QStringLiteral("2")})};
        TabellenZeile kurz(QList<Spalte>{{.breite = 50}, {.breite = 50}, {.breite = 50}}, zellen);
        // A missing cell is replaced by a plain widget, so zelle(i) is valid for every column even
        // when fewer cells were given. The cast shows that the filler is no Zelle; code that casts
        // cells blindly must know which columns were filled.
        QVERIFY(kurz.zelle(2));
        QVERIFY(!qobject_cast<Zelle *>(kurz.zelle(2)));
        TabellenZeile lang(QList<Spalte>{{.breite = 50}}, {new Zelle({.text = QStringLiteral("a")}), ueberzaehlig});
        // The row takes over the cells it is given, and one without a column has nowhere to go. It
        // is deleted within the constructor, so a caller must not use the pointer afterwards.
        QVERIFY(!weg);

        kurz.resize(300, kurz.heightForWidth(300));
        kurz.show();
        QVERIFY(QTest::qWaitForWindowExposed(&kurz));
        QCOMPARE(kurz.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(&kurz, QPoint(200, 10));
        QVERIFY(kurz.hover());
        QCOMPARE(bildpunkt(&kurz, QPoint(200, 5)).rgba(), bildpunkt(&kurz, QPoint(200, 5)).rgba());
        // The row notices the pointer but does not show it: the highlight is kept for rows that
        // open something, just like the hand cursor.
        QVERIFY(bildpunkt(&kurz, QPoint(200, 5)).rgba() != farbe::hoverZeile);
        QCOMPARE(bildpunkt(&kurz, QPoint(200, kurz.height() - 1)).rgba(), farbe::trennlinie);
    }

    void neueZellenFuellenIhreSpalte()
    {
        // Cells handed to a row on screen take their column as those it was built with.
        const QList<Spalte> spalten{{.breite = 120}, {.flex = 1}};
        TabellenZeile zeile(spalten, {new Zelle({.text = QStringLiteral("1")}), new Zelle({.text = QStringLiteral("alt")})});
        zeile.resize(400, zeile.heightForWidth(400));
        zeile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zeile));
        const QRect platz = zeile.zelle(1)->geometry();
        QVERIFY(platz.width() > 200);
        zeile.setzeZellen({new Zelle({.text = QStringLiteral("2")}), new Zelle({.text = QStringLiteral("neu")})});
        aufraeumen();
        // A child added to a parent that is on screen already stays hidden until it is shown. The
        // row has to do that for replaced cells, while cells present at the first show() appear
        // with it.
        QVERIFY(zeile.zelle(1)->isVisible());
        // The same place as before, although the new cell never went through the row's first
        // layout.
        QCOMPARE(zeile.zelle(1)->geometry(), platz);
    }

    void zeileMitTippenHoverUndKlick()
    {
        int getippt = 0;
        TabellenZeile zeile(projektSpalten, {new Zelle({.text = QStringLiteral("P-1")})}, [&] { ++getippt; });
        zeile.resize(800, zeile.heightForWidth(800));
        zeile.show();
        QVERIFY(QTest::qWaitForWindowExposed(&zeile));
        // Hand cursor, highlight and click belong together and all hang on the tap function given
        // to the constructor; the row without one in the test above has none of them.
        QCOMPARE(zeile.cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(&zeile, QPoint(400, 10));
        QVERIFY(zeile.hover());
        QCOMPARE(bildpunkt(&zeile, QPoint(400, 5)).rgba(), farbe::hoverZeile);
        QTest::mouseClick(&zeile, Qt::LeftButton, {}, QPoint(60, 10)); // on a cell's text
        QCOMPARE(getippt, 1);
        // 40 px for a row of one text line. The stack tests below multiply by this number, for
        // example 5000 × 40, so a change here moves their expectations as well.
        QCOMPARE(zeile.height(), 9 + 21 + 9 + 1);
    }

    // A row that assistive technology asks about while it is still being filled (the list builds
    // rows as they come into view, then gives them their data) reads as a list item, not as a
    // nameless filler, and can be pressed once it opens something.
    void zeileFruehGefragt()
    {
        int getippt = 0;
        // No cells and no action yet, which is the state in which assistive technology may ask
        // first. Qt keeps the interface it made for an object, so a wrong role found now would
        // stay.
        TabellenZeile zeile(projektSpalten, {});
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(&zeile);
        QCOMPARE(zugang->role(), QAccessible::ListItem);
        QVERIFY(!zugang->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        zeile.setzeZellen({new Zelle({.text = QStringLiteral("P-7")})});
        zeile.setAccessibleName(QStringLiteral("P-7 Messe"));
        zeile.setzeOnTap([&] { ++getippt; });
        // Still the same interface, so role, name and actions must be worked out from the row at
        // every question and not stored when the interface is made.
        QCOMPARE(QAccessible::queryAccessibleInterface(&zeile), zugang);
        QCOMPARE(zugang->role(), QAccessible::ListItem);
        QCOMPARE(zugang->text(QAccessible::Name), "P-7 Messe");
        // Offered from now on because setzeOnTap gave the row an action; before that, the list of
        // actions had no press in it.
        QVERIFY(zugang->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        zugang->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(getippt, 1);
    }

    void zeileMitTippenNimmtDieTastatur()
    {
        int getippt = 0;
        TabellenZeile ohne(projektSpalten, {new Zelle({.text = QStringLiteral("P-1")})});
        QCOMPARE(ohne.focusPolicy(), Qt::NoFocus);
        TabellenZeile zeile(projektSpalten, {new Zelle({.text = QStringLiteral("P-1")}), new QLabel(QStringLiteral("Gala"))},
                            [&] { ++getippt; });
        QCOMPARE(zeile.focusPolicy(), Qt::TabFocus); // a click gives it no focus
        zeile.resize(800, zeile.heightForWidth(800));
        zeile.show();
        QVERIFY(QTest::qWaitForWindowActive(&zeile));
        QAccessibleInterface *zugang = QAccessible::queryAccessibleInterface(&zeile);
        QCOMPARE(zugang->role(), QAccessible::ListItem);
        // The cells' texts are joined with a space, from a Zelle and a plain QLabel alike, and the
        // three columns without a cell add nothing. A name set on the row takes precedence over
        // this, as the next lines show.
        QCOMPARE(zugang->text(QAccessible::Name), "P-1 Gala"); // unnamed: its cells' texts
        zeile.setAccessibleName(QStringLiteral("Projekt Gala"));
        QCOMPARE(zugang->text(QAccessible::Name), "Projekt Gala");
        // The row is its own window and can have got the focus when it became active, so it is
        // taken away first; otherwise the pixel at the left edge might show the ring already.
        zeile.clearFocus();
        QVERIFY(bildpunkt(&zeile, QPoint(1, zeile.height() / 2)).rgba() != farbe::primaer);
        zeile.setFocus(Qt::TabFocusReason);
        QCOMPARE(bildpunkt(&zeile, QPoint(1, zeile.height() / 2)).rgba(), farbe::primaer); // the ring
        QTest::keyClick(&zeile, Qt::Key_Return);
        QTest::keyClick(&zeile, Qt::Key_Space);
        QTest::keyClick(&zeile, Qt::Key_A);
        // Return and Space each open the row, the letter does not, which leaves two of three keys.
        QCOMPARE(getippt, 2);
    }

    // An empty cell is one line high, as a cell of one word: a row with empty cells is no higher
    // than a full one.
    void leereZelleEineZeile()
    {
        // Both the width 0, which a layout may ask about early, and a normal width have to give
        // one line.
        const Zelle leer({.text = QString()});
        const Zelle wort({.text = QStringLiteral("A")});
        QCOMPARE(leer.heightForWidth(0), wort.heightForWidth(120));
        QCOMPARE(leer.heightForWidth(120), wort.heightForWidth(120));
        // A trailing line break opens a second line although nothing stands in it, so the height
        // doubles.
        const Zelle zwei({.text = QStringLiteral("A\n")});
        QCOMPARE(zwei.heightForWidth(120), 2 * wort.heightForWidth(120));
    }

    // Four cells for the four cases: a Zelle without and with its own colour, a plain QLabel, and
    // a label that textLabel gave a colour. Dimming may recolour the first and the third. The
    // labels can be asked through their palette, the cells are judged by what they paint.
    void gedimmtNurOhneEigeneFarbe()
    {
        auto *grau = new Zelle({.text = QStringLiteral("a")});
        auto *rot = new Zelle({.text = QStringLiteral("b"), .farbe = farbe::c(farbe::fehler)});
        auto *label = new QLabel(QStringLiteral("c"));
        auto *eigen = textLabel(QStringLiteral("d"), Schrift::text());
        TabellenZeile zeile(projektSpalten, {grau, rot, label, eigen}, {}, true);
        zeile.ensurePolished();
        QCOMPARE(label->palette().color(QPalette::WindowText).rgba(), farbe::textSekundaer);
        QCOMPARE(eigen->palette().color(QPalette::WindowText).rgba(), farbe::text);
        // The darkest pixel of each text is its colour.
        const auto dunkelster = [](Zelle *z) {
            z->resize(60, 21);
            const QImage bild = z->grab().toImage();
            // Starts at white, so anything opaque and darker replaces it. Edges of letters are
            // blended with the background and are lighter than the colour itself, which is why the
            // darkest pixel comes closest to it; half-transparent pixels are left out.
            QColor d = Qt::white;
            for (int x = 0; x < bild.width(); ++x)
                for (int y = 0; y < bild.height(); ++y)
                    if (bild.pixelColor(x, y).alpha() == 255 && bild.pixelColor(x, y).lightness() < d.lightness())
                        d = bild.pixelColor(x, y);
            return d;
        };
        // Allows just under 24 steps per channel, because thin strokes may not reach the full
        // colour at any pixel.
        const auto nahe = [](QColor a, QRgb b) {
            return qAbs(a.red() - qRed(b)) < 24 && qAbs(a.green() - qGreen(b)) < 24 && qAbs(a.blue() - qBlue(b)) < 24;
        };
        QVERIFY(nahe(dunkelster(grau), farbe::textSekundaer));
        QVERIFY(nahe(dunkelster(rot), farbe::fehler));
        // Dimming can be taken back on a living row, and both the painted cell and the label must
        // return to the normal text colour.
        zeile.setzeGedimmt(false);
        QVERIFY(nahe(dunkelster(grau), farbe::text));
        QCOMPARE(label->palette().color(QPalette::WindowText).rgba(), farbe::text);
    }

    // The tooltip makes up for text that an ellipsis may hide. It is therefore there for a
    // single-line cell, even while the text still fits, but not for numbers, empty text or cells
    // that wrap and show everything.
    void zellenTooltip_data()
    {
        QTest::addColumn<bool>("zahl");
        QTest::addColumn<bool>("einzeilig");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("einzeilig") << false << true << QStringLiteral("Stadthalle Nord") << QStringLiteral("Stadthalle Nord");
        QTest::newRow("einzeilig Zahl") << true << true << QStringLiteral("1.234,50") << QString();
        QTest::newRow("einzeilig leer") << false << true << QString() << QString();
        QTest::newRow("umbrechend") << false << false << QStringLiteral("Stadthalle Nord") << QString();
    }
    void zellenTooltip()
    {
        QFETCH(bool, zahl);
        QFETCH(bool, einzeilig);
        QFETCH(QString, text);
        QFETCH(QString, tooltip);
        Zelle zelle({.zahl = zahl, .text = text, .einzeilig = einzeilig});
        QCOMPARE(zelle.toolTip(), tooltip);
    }

    void einzeiligMitAuslassung()
    {
        Zelle zelle({.text = QStringLiteral("Ein sehr langer Projektname, der nicht passt"), .einzeilig = true});
        zelle.resize(120, 21);
        QVERIFY(zelle.gezeigterText().endsWith(QStringLiteral("…")));
        Zelle umbruch({.text = QStringLiteral("Ein sehr langer Projektname, der nicht passt")});
        // Without einzeilig the same text breaks onto further lines: at least three lines of 21 px
        // at a width of 120, and a single one once 1000 px are there.
        QVERIFY(umbruch.heightForWidth(120) >= 3 * 21);
        QCOMPARE(umbruch.heightForWidth(1000), 21);
    }

    void zellenLinkMitTastaturUndRing()
    {
        int getippt = 0;
        // Not marked einzeilig, yet the check below expects a tooltip: a cell with onTap gets its
        // text as one in any case.
        auto *link = new Zelle({.text = QStringLiteral("Stadthalle Nord"), .onTap = [&] { ++getippt; }});
        auto *davor = new QLineEdit;
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        spalte->addWidget(davor);
        spalte->addWidget(new TabellenZeile(projektSpalten, {link}));
        fenster.resize(800, 120);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        QCOMPARE(QAccessible::queryAccessibleInterface(link)->role(), QAccessible::Link);
        QCOMPARE(link->toolTip(), QStringLiteral("Stadthalle Nord"));
        davor->setFocus();
        // No ring before the link has the focus. It is searched for in the whole window because it
        // lies outside the text and so cannot be a part of the cell that is clipped to the cell's
        // rectangle.
        QVERIFY(!finde(QStringLiteral("zellen-link-ring"), &fenster));
        QTest::keyClick(davor, Qt::Key_Tab);
        QVERIFY(link->hasFocus());
        QWidget *ring = finde(QStringLiteral("zellen-link-ring"), &fenster);
        QVERIFY(ring);
        // 4 px outside the text, the 2 px line centred on that edge's outside.
        const QRect text = QRect(link->mapTo(ring->parentWidget(), QPoint(0, 0)), link->size());
        // The line is 2 px wide and its middle lies 4 px outside the text, so its outer edge is 4
        // + 1 = 5 px to the left.
        QCOMPARE(ring->geometry().left(), text.left() - 5);
        QTest::keyClick(link, Qt::Key_Return);
        QTest::keyClick(link, Qt::Key_Space);
        QCOMPARE(getippt, 2);
        // Keyboard and mouse lead to the same function, so the count goes on from 2 to 3. The
        // point lies 5 px from the left, on the text itself.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(5, link->height() / 2));
        QCOMPARE(getippt, 3);
        davor->setFocus();
        QVERIFY(!finde(QStringLiteral("zellen-link-ring"), &fenster));
    }
};

// Tests a whole table inside a page that scrolls. Two things are followed: the header, which is
// pushed down inside the table so that it stays in view, and the column widths, which the table
// measures from its cells and shares between header and rows. A narrow page makes columns give way
// first and the table scroll sideways last.
class KartenTabelleTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kopfBleibtObenUndGehtMitDemEnde()
    {
        auto *tabelle = new KartenTabelle(projektSpalten, zeilen(20));
        Seite seite(tabelle);
        seite.zeige();
        TabellenKopf *kopf = tabelle->kopf();
        QCOMPARE(tabelle->kopfVersatz(), 0);

        // The table's top is now 50 px above the view, so the header has to be shifted down by
        // those 50 px to end up at 0 in the view.
        seite.rolleBis(50);
        QCOMPARE(tabelle->kopfVersatz(), 50);
        QCOMPARE(seite.obenImSichtfeld(kopf), 0);

        // Further than the table's height less the header's: the header leaves with the last row.
        const int rest = tabelle->roller()->inhalt()->height() - kopf->height();
        // The shift stops at rest, where the header's lower edge meets the end of the table.
        // Scrolling 30 px further therefore carries the header 30 px out of the view.
        seite.rolleBis(rest + 30);
        QCOMPARE(tabelle->kopfVersatz(), rest);
        QCOMPARE(kopf->mapTo(tabelle, QPoint(0, kopf->height())).y(), tabelle->roller()->inhalt()->height());
        QCOMPARE(seite.obenImSichtfeld(kopf), -30);

        // Here the table starts below the view's top, and the shift must be 0, not negative, or
        // the header would climb out of the table.
        seite.rolleBis(-20);
        QCOMPARE(tabelle->kopfVersatz(), 0);
    }

    // A shifted header lies over the rows. It has to be above them in the stacking order too, or a
    // click on it would open the row that is hidden underneath.
    void klickAufVerschobenenKopfTrifftDenKopf()
    {
        int getippt = 0;
        auto *tabelle = new KartenTabelle(projektSpalten, zeilen(20, [&] { ++getippt; }));
        Seite seite(tabelle);
        seite.zeige();
        seite.rolleBis(120);
        QWidget *getroffen = seite.roll->viewport()->childAt(QPoint(300, 10));
        QVERIFY(getroffen);
        QVERIFY(getroffen == tabelle->kopf() || tabelle->kopf()->isAncestorOf(getroffen));
        // Looks up the topmost child at the point as a real click would and translates the point
        // into that widget's coordinates. Sending the click to the row or the header directly
        // would hide a wrong stacking order.
        const auto klickeIns = [&](QPoint punkt) {
            QWidget *w = seite.roll->viewport()->childAt(punkt);
            QTest::mouseClick(w, Qt::LeftButton, {}, w->mapFrom(seite.roll->viewport(), punkt));
        };
        klickeIns(QPoint(300, 10));
        QCOMPARE(getippt, 0);
        klickeIns(QPoint(300, 200));
        QCOMPARE(getippt, 1);
    }

    void schmalRolltSeitwaerts()
    {
        auto *tabelle = new KartenTabelle(projektSpalten, zeilen(5));
        Seite seite(tabelle, 10, 10, {300, 400});
        seite.zeige();
        // Below what its columns need when each gave way as far as it may.
        const int mindest = int(std::ceil(tabelle->mindestBreite()));
        // The sum of the given widths is larger than what the table can get by with, since it
        // knows its cells and may narrow columns that have room to spare.
        QVERIFY(mindest < tabelle::mindestTabellenBreite(projektSpalten));
        QuerRoller *roller = tabelle->roller();
        QVERIFY(roller->rolltQuer());
        QVERIFY(roller->leiste()->isVisible());
        QCOMPARE(roller->inhalt()->width(), mindest);
        QCOMPARE(tabelle->kopf()->width(), mindest);
        roller->leiste()->setValue(roller->leiste()->maximum());
        // With the bar at its end, the content is moved left by exactly what does not fit, so its
        // right edge meets the right edge of the view.
        QCOMPARE(roller->inhalt()->x(), -(mindest - roller->width()));
        QCOMPARE(tabelle->kopf()->y(), 0);

        // The bar still stands at its maximum when the page gets wide. The offset has to go back
        // to 0 by itself, or the left columns would stay out of sight with no bar left to fetch
        // them.
        seite.roll->resize(900, 400);
        aufraeumen();
        QVERIFY(!roller->rolltQuer());
        QVERIFY(!roller->leiste()->isVisible());
        QCOMPARE(roller->inhalt()->x(), 0);
        QCOMPARE(roller->inhalt()->width(), roller->width());
    }

    // Which column gives way in a card narrower than its columns ask: first the texts (down to
    // their longest word, or to a few letters and an ellipsis where they stay on one line), then
    // what the fixed columns have beyond their content; amounts, dates, badges and buttons stand
    // whole. Only narrower than that does the table scroll sideways.
    void spaltenGebenNach_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("wieGegeben"); // the fixed columns keep their given widths
        QTest::addColumn<bool>("rolltQuer");
        // The given widths ask for 474 fixed, 7 × 24 spacing, 10 extra and 2 × 120 for the shares,
        // 892 px in all. The page takes 2 × 20 px of margin, so a width of 1200 leaves enough, 860
        // leaves at most 820 and columns must give way, and 560 is too little even then.
        QTest::newRow("breit") << 1200 << true << false;
        QTest::newRow("Fenster 1024 breit") << 860 << false << false;
        QTest::newRow("schmaler als der Inhalt") << 560 << false << true;
    }
    void spaltenGebenNach()
    {
        QFETCH(int, seite);
        QFETCH(bool, wieGegeben);
        QFETCH(bool, rolltQuer);
        const QList<Spalte> spalten{
            {.titel = QStringLiteral("Rechnung"), .breite = 120},
            {.titel = QStringLiteral("Kunde"), .flex = 2},
            {.titel = QStringLiteral("Projekt"), .flex = 3},
            {.titel = QStringLiteral("Fällig"), .breite = 90},
            {.titel = QStringLiteral("Betrag"), .breite = 105, .rechts = true, .abstand = 10},
            {.titel = QStringLiteral("Stand"), .breite = 95},
            {.breite = 64, .rechts = true},
        };
        // One long word that must not be broken, so it sets the least width of the customer's
        // column.
        const QString wort = QStringLiteral("Kammerphilharmonie");
        auto *nummer = new Zelle({.zahl = true, .text = QStringLiteral("RE-2026-028")});
        auto *kunde = new Zelle({.text = wort + QStringLiteral(" Rhein e. V."), .klein = true});
        auto *projekt = new Zelle({.text = QStringLiteral("P-2026-009 Tournee ") + wort + QStringLiteral(" – Leg 2"),
                                   .onTap = [] {}});
        auto *datum = new Zelle({.text = QStringLiteral("18.12.2026"), .klein = true});
        auto *betrag = new Zelle({.zahl = true, .text = QStringLiteral("105.481,90 €"), .fett = true, .rechts = true});
        auto *stand = new Zelle({.text = QStringLiteral("angenommen")});
        auto *knopf = new Knopf({.text = QStringLiteral("PDF"), .onPressed = [] {}, .klein = true});
        auto *zeile = new TabellenZeile(spalten, {nummer, kunde, projekt, datum, betrag, stand, knopf});
        auto *tabelle = new KartenTabelle(spalten, QList<QWidget *>{zeile});
        Seite s(tabelle, 10, 10, {seite, 400});
        s.zeige();

        QCOMPARE(tabelle->roller()->rolltQuer(), rolltQuer);
        // The content stays at the least width and is not squeezed below it; a fraction is rounded
        // up so that the last column does not lose a pixel.
        if (rolltQuer)
            QCOMPARE(tabelle->roller()->inhalt()->width(), int(std::ceil(tabelle->mindestBreite())));
        // Numbers, dates, badges and buttons whole; texts broken between words at most.
        for (Zelle *z : {nummer, datum, betrag, stand}) {
            // Asked as a width and as the text shown, since a cell that is too narrow could also
            // pass the one and still shorten its text.
            QVERIFY2(z->width() >= z->sizeHint().width(), qPrintable(z->text()));
            QCOMPARE(z->gezeigterText(), z->text());
        }
        QVERIFY(knopf->width() >= knopf->sizeHint().width());
        QVERIFY(kunde->width() >= QFontMetrics(kunde->font()).horizontalAdvance(wort));
        QVERIFY(projekt->width() >= tabelle::kleinsterAnteil);
        QVERIFY(betrag->geometry().right() < zeile->width());
        // A fixed column keeps its given width where the card has room for all.
        const QList<tabelle::ZellenPlatz> plaetze = tabelle::zellenPlaetze(tabelle->spaltenMass().wirksam(), zeile->width(), 12);
        // The comparison is itself the value under test: the column has its given width plus 24 in
        // the wide case and must not have it in the two others. Number, date and button all have
        // room beyond their content to give away.
        QCOMPARE(plaetze[0].breite == 120 + 24, wieGegeben);
        QCOMPARE(plaetze[3].breite == 90 + 24, wieGegeben);
        QCOMPARE(plaetze[6].breite == 64 + 24, wieGegeben);
        // Holds in all three cases, because the row is as wide as the scrolled content and the
        // columns divide the whole row without a gap.
        QCOMPARE(plaetze.last().x + plaetze.last().breite, zeile->width());
    }

    // Narrower still, a column marked so stands under the column before it (an amount under the
    // other amount), and so does its title in the header.
    void spalteDarunter_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("darunter");
        QTest::newRow("breit") << 1000 << false;
        QTest::newRow("schmal") << 540 << true;
    }
    void spalteDarunter()
    {
        // At 1000 px there is room for 395 fixed, 5 × 24 spacing, 20 extra and 120 for the
        // customer, 655 in all. At 540 px at most 500 are left, and folding one column under
        // another saves its width.
        QFETCH(int, seite);
        QFETCH(bool, darunter);
        const QList<Spalte> spalten{
            {.titel = QStringLiteral("Kunde"), .flex = 2},
            {.titel = QStringLiteral("Datum"), .breite = 90},
            {.titel = QStringLiteral("Netto"), .breite = 105, .rechts = true, .abstand = 10},
            {.titel = QStringLiteral("Brutto"), .breite = 105, .rechts = true, .abstand = 10, .darunter = true},
            {.titel = QStringLiteral("Status"), .breite = 95},
        };
        auto *kunde = new Zelle({.text = QStringLiteral("Deutscher Pflegeverband e. V."), .klein = true});
        auto *netto = new Zelle({.zahl = true, .text = QStringLiteral("88.640,25 €"), .rechts = true});
        auto *brutto = new Zelle({.zahl = true, .text = QStringLiteral("105.481,90 €"), .fett = true, .rechts = true});
        auto *zeile = new TabellenZeile(spalten, {kunde, new Zelle({.text = QStringLiteral("28.11.2026"), .klein = true}),
                                                  netto, brutto, new Zelle({.text = QStringLiteral("angenommen")})});
        auto *tabelle = new KartenTabelle(spalten, QList<QWidget *>{zeile});
        Seite s(tabelle, 10, 10, {seite, 400});
        s.zeige();

        // Folding comes before scrolling: at 540 px the table must still fit without the bar at
        // the bottom.
        QVERIFY(!tabelle->roller()->rolltQuer());
        QCOMPARE(tabelle::gefaltet(tabelle->spaltenMass().wirksam(), zeile->width(), 12), darunter);
        // Each line puts the flag on the right, so one set of checks serves both cases. Wide, the
        // gross amount stands to the right of the net amount; narrow, it starts at or below its
        // lower edge.
        QCOMPARE(brutto->y() >= netto->geometry().bottom(), darunter);
        QCOMPARE(brutto->x() > netto->geometry().right(), !darunter);
        for (Zelle *z : {netto, brutto}) {
            QCOMPARE(z->gezeigterText(), z->text());
            QVERIFY(z->width() >= z->sizeHint().width());
            QVERIFY(z->geometry().bottom() < zeile->height());
        }
        // The header has a line for the titles under the others.
        QCOMPARE(tabelle->kopf()->height() > tabelle->kopf()->sizeHint().height(), darunter);
        // The header's own calculation for this width, second line included, must agree with the
        // height the layout gave it.
        QCOMPARE(tabelle->kopf()->height(), tabelle->kopf()->heightForWidth(zeile->width()));
    }

    void spaltenWachsenMitIhremInhalt()
    {
        // A short column for the title «Zuletzt angemeldet», a number that is wider than its
        // given width, and a name whose longest word is wider than its share.
        const QList<Spalte> spalten{
            {.titel = QStringLiteral("Kunde"), .flex = 1},
            {.titel = QStringLiteral("Projekt"), .flex = 3},
            {.titel = QStringLiteral("Betrag"), .breite = 60, .rechts = true},
            {.titel = QStringLiteral("Zuletzt angemeldet"), .breite = 80},
        };
        const QString wort = QStringLiteral("Kammerphilharmonie");
        auto *kunde = new Zelle({.text = wort + QStringLiteral(" e. V.")});
        auto *betrag = new Zelle({.zahl = true, .text = QStringLiteral("105.481,90 €"), .rechts = true});
        auto *zeile = new TabellenZeile(spalten, {kunde, new Zelle({.text = QStringLiteral("x")}), betrag,
                                                  new Zelle({.text = QStringLiteral("heute")})});
        auto *tabelle = new KartenTabelle(spalten, QList<QWidget *>{zeile});
        Seite seite(tabelle, 10, 10, {700, 400});
        seite.zeige();
        // The widths are measured from the cells and arrive after a few passes of the event loop,
        // so the condition is polled. The checks below then rely on a table that has settled.
        QTRY_VERIFY(kunde->width() >= QFontMetrics(kunde->font()).horizontalAdvance(wort));
        // The name wraps between its words at most, never inside one; the amount stands whole.
        QVERIFY(kunde->heightForWidth(kunde->width()) <= kunde->heightForWidth(1000) * 2);
        QVERIFY(betrag->width() >= betrag->sizeHint().width());
        QCOMPARE(betrag->gezeigterText(), QStringLiteral("105.481,90 €"));
        // The header's title stands whole in its grown column, and the header lines up with the row.
        const QList<Spalte> &wirksam = tabelle->spaltenMass().wirksam();
        // Column 3 grew because of its title, as the cell below it is short, and column 2 because
        // of the amount. Both header and cells feed the measurement.
        QVERIFY(*wirksam[3].breite > 80);
        QVERIFY(*wirksam[2].breite > 60);
        // The table's minimum must follow the measured widths. If it stayed with the given ones,
        // the table would start to scroll too late and cut the grown columns.
        QVERIFY(tabelle->mindestBreite() > tabelle::kleinsteTabellenBreite(spalten));
        const QList<tabelle::ZellenPlatz> plaetze = tabelle::zellenPlaetze(wirksam, tabelle->kopf()->width(), 12);
        // The cell begins 12 px of inner spacing behind the place worked out for the header's
        // width, so title and amount share one column edge.
        QCOMPARE(betrag->mapTo(tabelle->kopf()->parentWidget(), QPoint(0, 0)).x(), plaetze[2].x + 12);
    }

    void anteileGebenNachBisZuIhremMindestmass()
    {
        // Two share columns, 3 : 1; the narrow one needs 200. At 600 px it keeps 200 + 24 and the
        // other takes the rest; wider, both have their shares.
        const QList<Spalte> spalten{{.titel = QStringLiteral("A"), .flex = 3}, {.titel = QStringLiteral("B"), .flex = 1, .mindest = 200}};
        // Shares of 3 : 1 would split 600 px into 450 and 150. 150 is less than 200 + 24, so the
        // second column is held at 224 and the first gets 600 - 224 = 376.
        QList<tabelle::ZellenPlatz> p = tabelle::zellenPlaetze(spalten, 600, 12);
        QCOMPARE(p[1].breite, 224);
        QCOMPARE(p[0].breite, 376);
        // Now 3 : 1 gives 900 and 300. 300 is above 224, so the minimum plays no part and the
        // plain shares stand.
        p = tabelle::zellenPlaetze(spalten, 1200, 12);
        QCOMPARE(p[0].breite, 900);
        QCOMPARE(p[1].breite, 300);
    }

    void schmalerAnteilBehaeltSeinenInhalt()
    {
        // A share of 2 beside shares of 3 and a wide fixed column: at the table's minimum width
        // its share would be narrower than "DE298765432"; the column keeps what its text needs
        // and the others divide the rest. The table scrolls only below what the columns need.
        const QList<Spalte> spalten{
            {.titel = QStringLiteral("Absender"), .flex = 3},
            {.titel = QStringLiteral("Steuer"), .flex = 2},
            {.titel = QStringLiteral("Name"), .flex = 3},
            {.breite = 300},
        };
        const QString wort = QStringLiteral("DE298765432");
        auto *steuer = new Zelle({.text = QStringLiteral("USt-IdNr. ") + wort});
        auto *zeile = new TabellenZeile(spalten, {new Zelle({.text = QStringLiteral("a")}), steuer,
                                                  new Zelle({.text = QStringLiteral("b")})});
        auto *tabelle = new KartenTabelle(spalten, QList<QWidget *>{zeile});
        QVERIFY(tabelle->mindestBreite() < tabelle::mindestTabellenBreite(spalten));
        // 40 of the 80 px go to the page's margins and the rest is a little slack, so the table
        // gets just over its minimum, the width at which a plain division by shares would be too
        // tight for the tax column.
        Seite seite(tabelle, 10, 10, {int(tabelle->mindestBreite()) + 80, 400});
        seite.zeige();
        QTRY_VERIFY(steuer->width() >= QFontMetrics(steuer->font()).horizontalAdvance(wort));
        // A lower bound only: the long word and the spacing of four columns must be in the
        // minimum, whatever the other columns add.
        QVERIFY(tabelle->mindestBreite() >= QFontMetrics(steuer->font()).horizontalAdvance(wort) + 4 * 24);
        QVERIFY(!tabelle->roller()->rolltQuer());
    }

    // A table area with a scroll area of its own, in contrast to the tables above, which scroll
    // with their page. The header is handed over as the first child among the rows, and the area
    // has to single it out and keep it at the top.
    void bereichMitFestemKopf()
    {
        QList<QWidget *> kinder{new TabellenKopf(projektSpalten)};
        kinder.append(zeilen(40));
        TabellenBereich bereich(projektSpalten, kinder);
        bereich.resize(900, 400);
        bereich.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bereich));
        // 710 is what the given widths ask for; the cells here need less, so the area may be
        // narrower before it scrolls sideways.
        QVERIFY(bereich.mindestBreite() < 710.0);
        QVERIFY(bereich.kopf());
        // Where the header stands in the view.
        const auto kopfY = [&bereich] { return bereich.kopf()->mapTo(bereich.rollbereich()->viewport(), QPoint(0, 0)).y(); };
        // Unscrolled, the header has 4 px of space above it. After 300 px of scrolling it must sit
        // at 0, so the space scrolls away and does not remain as a strip in which rows would shine
        // through.
        QCOMPARE(kopfY(), 4);
        QCOMPARE(bereich.roller()->inhalt()->geometry(), QRect(0, 0, 900 - 36, 400));
        bereich.rollbereich()->verticalScrollBar()->setValue(300);
        QCOMPARE(kopfY(), 0);
        QCOMPARE(bereich.kopf()->width(), bereich.rollbereich()->viewport()->width());
        // 600 is below the 710 px of the given widths and still needs no bar, since the columns
        // give way; 300 is below what the cells need.
        bereich.resize(600, 400);
        aufraeumen();
        QVERIFY(!bereich.roller()->rolltQuer());
        bereich.resize(300, 400);
        aufraeumen();
        QVERIFY(bereich.roller()->rolltQuer());
        QCOMPARE(bereich.roller()->inhalt()->width(), int(std::ceil(bereich.mindestBreite())));
    }
};

// Tests the stack that builds widgets just for rows in or near the view and counts the others by
// height. Its promises are checked in turn: few widgets, exact positions, rows kept by key, focus
// never lost, old rows reused for new data, and no more measuring or layout work than needed.
// Tests that look at the amount of work wait until the page is at rest before they take a
// ZaehlungSeit.
class ZeilenStapelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fuenftausendZeilenNurSichtbareGebaut()
    {
        auto *tabelle = new KartenTabelle(projektSpalten);
        // Filled before the table is in a page, so at this point the stack has no view to go by
        // and must not build everything it was given.
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(5000), [](const Eintrag &e) { return e.schluessel; }, baueZeile, zeigeZeile);
        Seite seite(tabelle, 20, 20, {800, 600});
        seite.zeige();
        // Counts real child widgets and not the stack's own list, so a row that was dropped from
        // the list but never deleted would show.
        const auto gezaehlt = [&] { return int(tabelle->findChildren<TabellenZeile *>().size()); };
        QVERIFY2(gezaehlt() > 10 && gezaehlt() < 60, qPrintable(QString::number(gezaehlt())));
        QCOMPARE(tabelle->zeilen()->anzahl(), 5000);
        // 200000 px in total although a handful of rows exist: the heights of the others are
        // assumed from those that were measured.
        QCOMPARE(tabelle->zeilen()->gesamtHoehe(), 5000 * 40);

        // The middle: the row at the visible top is the one the position says.
        seite.rolleBis(2500 * 40);
        // A view of 600 px shows 15 rows of 40, so 60 leaves four screens for rows built ahead.
        QVERIFY2(gezaehlt() < 60, qPrintable(QString::number(gezaehlt())));
        QWidget *mitte = tabelle->zeilen()->zeile(2500);
        QVERIFY(mitte);
        QCOMPARE(mitte->objectName(), QStringLiteral("zeile-p2500"));
        // The header takes up the first part of the table, so with the table's top 2500 × 40 px
        // above the view, row 2500 stands one header height below the visible top.
        QCOMPARE(seite.obenImSichtfeld(mitte), tabelle->kopf()->height()); // just under the header
        QVERIFY(!tabelle->zeilen()->zeile(0));

        // Step by step through a stretch: never more than a few screens of rows.
        for (int i = 0; i < 40; ++i) {
            // 97 px is no multiple of 40, so the steps end at changing places within a row and
            // rows enter and leave in uneven numbers.
            seite.roll->verticalScrollBar()->setValue(seite.roll->verticalScrollBar()->value() + 97);
            aufraeumen();
            QVERIFY2(gezaehlt() < 60, qPrintable(QString::number(gezaehlt())));
        }

        seite.roll->verticalScrollBar()->setValue(seite.roll->verticalScrollBar()->maximum());
        aufraeumen();
        QWidget *letzte = tabelle->zeilen()->zeile(4999);
        QVERIFY(letzte);
        QVERIFY(seite.obenImSichtfeld(letzte) < seite.roll->viewport()->height());
        QVERIFY(gezaehlt() < 60);
    }

    // The key decides whether a widget survives new data. What the user typed lives in the widget
    // alone, so building it anew would lose the text and the focus on every reload.
    void gleicherSchluesselBehaeltEingabe()
    {
        auto baue = [](const Eintrag &e) -> QWidget * {
            auto *feld = new TabellenFeld({.text = e.name});
            feld->setObjectName(e.schluessel);
            return new TabellenZeile(projektSpalten, {feld});
        };
        // Sets a property and does not write into the field. That way the test can see that a kept
        // row was handed its new data while the typed text stayed untouched.
        auto zeige = [](QWidget *w, const Eintrag &e) { w->setProperty("name", e.name); };
        auto schluessel = [](const Eintrag &e) { return e.schluessel; };
        auto *tabelle = new KartenTabelle(projektSpalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(5), schluessel, baue, zeige);
        Seite seite(tabelle);
        seite.zeige();
        auto *feld = finde<TabellenFeld>(QStringLiteral("p2"), tabelle);
        QVERIFY(feld);
        feld->setFocus();
        tippe(feld->eingabe(), QStringLiteral(" neu"));

        // A reload with the same keys, in another order: the row stays, with its input.
        QList<Eintrag> neu = eintraege(5);
        // Five entries turned round leave p2 at index 2, so neu[2] is the entry with the edited
        // field, and the rows around it change places.
        std::reverse(neu.begin(), neu.end());
        neu[2].name = QStringLiteral("umbenannt");
        tabelle->zeilen()->setzeDaten<Eintrag>(neu, schluessel, baue, zeige);
        aufraeumen();
        // The same pointer, so it is the very widget and not a new one that happens to look alike.
        QCOMPARE(finde<TabellenFeld>(QStringLiteral("p2"), tabelle), feld);
        QCOMPARE(feld->text(), QStringLiteral("Projekt 2 neu"));
        QVERIFY(feld->hasFocus());
        QCOMPARE(tabelle->zeilen()->indexVon(feld->parentWidget()), 2);
        QCOMPARE(feld->parentWidget()->property("name").toString(), QStringLiteral("umbenannt"));
        QVERIFY(tabelle->zeilen()->zeilenRechteck(2).top() < tabelle->zeilen()->zeilenRechteck(3).top());
        // Where the widget stands must match where the stack counts it after the reordering.
        QCOMPARE(feld->parentWidget()->y(), tabelle->zeilen()->zeilenRechteck(2).top());

        // A new key: a new row, its input starts afresh.
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(5, QStringLiteral("q")), schluessel, baue, zeige);
        aufraeumen();
        QVERIFY(!finde<TabellenFeld>(QStringLiteral("p2"), tabelle));
        // The fresh field shows the name from the data, without the typed addition, although it
        // stands at the same index as the old one.
        QCOMPARE(finde<TabellenFeld>(QStringLiteral("q2"), tabelle)->text(), QStringLiteral("Projekt 2"));
    }

    // The row with the focus is exempt from being dropped when it leaves the view. The exemption
    // ends with the focus, otherwise such rows would pile up.
    void zeileMitFokusBleibtBeimRollen()
    {
        auto baue = [](const Eintrag &e) -> QWidget * {
            auto *feld = new TabellenFeld({.text = e.name});
            feld->setObjectName(e.schluessel);
            return new TabellenZeile(projektSpalten, {feld});
        };
        auto *tabelle = new KartenTabelle(projektSpalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(1000), [](const Eintrag &e) { return e.schluessel; }, baue);
        Seite seite(tabelle, 20, 20, {800, 500});
        seite.zeige();
        auto *feld = finde<TabellenFeld>(QStringLiteral("p1"), tabelle);
        feld->setFocus();
        tippe(feld->eingabe(), QStringLiteral("x"));
        // Reckoned with 49 px for a row that holds a field, which brings row 600 to the top, far
        // away from row 1.
        seite.rolleBis(600 * 49);
        QCOMPARE(finde<TabellenFeld>(QStringLiteral("p1"), tabelle), feld);
        QCOMPARE(feld->text(), QStringLiteral("Projekt 1x"));
        // Row 2 was next to the kept one and has gone, so a single row is spared and not its
        // surroundings.
        QVERIFY(!tabelle->zeilen()->zeile(2));
        // Without the focus it may go.
        tabelle->zeilen()->zeile(600)->findChild<TabellenFeld *>()->setFocus();
        aufraeumen();
        QVERIFY(!finde<TabellenFeld>(QStringLiteral("p1"), tabelle));
    }

    void hoehereZeilenObenVerschiebenNichtsImBild()
    {
        // Every third row wraps onto two lines; rows not built yet count with the average.
        const QList<Spalte> spalten{{.titel = QStringLiteral("Text"), .breite = 140}, {.flex = 1}};
        // Length follows the number in the key: 0, 3, 6 and so on get the long text, which wraps
        // in the column of 140 px.
        auto baue = [spalten](const Eintrag &e) -> QWidget * {
            const bool lang = e.schluessel.mid(1).toInt() % 3 == 0;
            const QString text = lang ? QStringLiteral("Ein Name über zwei Zeilen") : QStringLiteral("kurz");
            auto *zeile = new TabellenZeile(spalten, {new Zelle({.text = text})});
            zeile->setObjectName(e.schluessel);
            return zeile;
        };
        auto *tabelle = new KartenTabelle(spalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(3000), [](const Eintrag &e) { return e.schluessel; }, baue);
        Seite seite(tabelle, 20, 20, {600, 500});
        seite.zeige();
        // Starting in the middle, the rows above have mostly never been built. Scrolling up then
        // meets row after row whose real height differs from the assumed one.
        seite.rolleBis(tabelle->zeilen()->gesamtHoehe() / 2);
        QScrollBar *leiste = seite.roll->verticalScrollBar();
        for (int schritt = 0; schritt < 30; ++schritt) {
            // Picks the row 100 px below the view's top as a mark, anew in every round, because
            // the old mark moves down and would leave the view in the end.
            const int index = tabelle->zeilen()->zeileBei(tabelle->zeilen()->mapFrom(seite.roll->viewport(), QPoint(0, 100)).y());
            QWidget *zeile = tabelle->zeilen()->zeile(index);
            QVERIFY(zeile);
            const int vorher = seite.obenImSichtfeld(zeile);
            leiste->setValue(leiste->value() - 40);
            aufraeumen();
            QCOMPARE(tabelle->zeilen()->zeile(index), zeile);
            // Scrolling up by 40 px must move the row down by exactly 40. If rows above turn out
            // 61 px high where less was assumed, the stack has to shift the scroll position by the
            // difference, or the picture would jump.
            QCOMPARE(seite.obenImSichtfeld(zeile), vorher + 40);
        }
    }

    void hoehenklassenZaehlenGenau()
    {
        // Every third row has a second line; with the height classes every row counts with its
        // real height as soon as one of its class was built.
        const QList<Spalte> spalten{{.titel = QStringLiteral("Text"), .breite = 140}, {.flex = 1}};
        const auto lang = [](const Eintrag &e) { return e.schluessel.mid(1).toInt() % 3 == 0; };
        auto baue = [spalten, lang](const Eintrag &e) -> QWidget * {
            const QString text = lang(e) ? QStringLiteral("Ein Name über zwei Zeilen") : QStringLiteral("kurz");
            return new TabellenZeile(spalten, {new Zelle({.text = text})});
        };
        auto *tabelle = new KartenTabelle(spalten);
        // The last argument sorts entries into classes, here 2 for rows with a second line and 1
        // for the rest. The numbers are mere labels: they say which rows are equally high, not how
        // high.
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(3000), [](const Eintrag &e) { return e.schluessel; }, baue, {},
                                               [lang](const Eintrag &e) { return lang(e) ? 2 : 1; });
        Seite seite(tabelle, 20, 20, {600, 500});
        seite.zeige();
        ZeilenStapel *stapel = tabelle->zeilen();
        // Rows 0 and 1 stand for the two classes; both are built with the first screen. The second
        // text line accounts for the 21 px between 40 and 61.
        const int kurz = stapel->zeilenRechteck(1).height();
        const int hoch = stapel->zeilenRechteck(0).height();
        QCOMPARE(kurz, 40);
        QCOMPARE(hoch, 61);
        // Of the keys 0 to 2999, 1000 are divisible by 3: 1000 × 61 + 2000 × 40 = 141000, known
        // before more than a few rows exist.
        QCOMPARE(stapel->gesamtHoehe(), 1000 * hoch + 2000 * kurz);
        // Scrolling to the end changes no height.
        seite.rolleBis(stapel->gesamtHoehe());
        QCOMPARE(stapel->gesamtHoehe(), 1000 * hoch + 2000 * kurz);
        // 2999 is not divisible by 3, so the last row is a short one. Above it lie all 1000 high
        // rows and 1999 short ones.
        QCOMPARE(stapel->zeilenRechteck(2999).top(), 1000 * hoch + 1999 * kurz);
    }

    void ohneHoehenklasseGemessenVorDemZeigen()
    {
        // Rows of 54 px without a height class or an estimate, handed over before the card is
        // shown: the height the stack reports is that of its rows, so the card holds every
        // row as soon as the window is laid out, not some layout passes later.
        auto baue = [](const Eintrag &e) -> QWidget * {
            auto *zeile = new TabellenZeile(projektSpalten, {new Zelle({.text = e.schluessel}), new Zelle({.text = e.name})});
            zeile->setMinimumHeight(54);
            return zeile;
        };
        auto *tabelle = new KartenTabelle(projektSpalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(5), [](const Eintrag &e) { return e.schluessel; }, baue);
        // 270 px, asked before there is a window or even a parent. The stack has to build and
        // measure on its own here; with a blanket height of 40 it would report 200 and the card
        // would come out too small.
        QCOMPARE(tabelle->zeilen()->gesamtHoehe(), 5 * 54);
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        spalte->addWidget(new Karte({.ohneInnenabstand = true, .kind = tabelle}));
        spalte->addStretch(1);
        fenster.resize(800, 700);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        aufraeumen();
        QWidget *letzte = tabelle->zeilen()->zeile(4);
        QVERIFY(letzte);
        QCOMPARE(letzte->height(), 54);
        // The last row ends exactly where the table ends: nothing is cut off and no gap is left.
        QCOMPARE(letzte->mapTo(tabelle, QPoint(0, letzte->height())).y(), tabelle->height());
    }

    // The stack is built and filled without knowing where it will live. Once inside the area it
    // has to find that area's scroll area by itself and build rows by its view.
    void imTabellenBereich()
    {
        auto *stapel = new ZeilenStapel;
        stapel->setzeDaten<Eintrag>(eintraege(2000), [](const Eintrag &e) { return e.schluessel; }, baueZeile);
        TabellenBereich bereich(projektSpalten, {new TabellenKopf(projektSpalten), stapel});
        bereich.resize(900, 500);
        bereich.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bereich));
        aufraeumen();
        QCOMPARE(stapel->rollbereich(), bereich.rollbereich());
        QVERIFY(stapel->gebauteZeilen().size() < 40);
        // 1000 rows of 40 px, so row 1000 comes into view and row 0 is far outside.
        bereich.rollbereich()->verticalScrollBar()->setValue(1000 * 40);
        aufraeumen();
        QVERIFY(stapel->zeile(1000));
        QVERIFY(!stapel->zeile(0));
        QVERIFY(stapel->gebauteZeilen().size() < 40);
    }

    void ersterSchirmNurMitSeinenZeilen()
    {
        // The first screen is painted with the rows it shows alone; the rows below follow right
        // after, where they belong, in the Tab chain too.
        auto *tabelle = new KartenTabelle(projektSpalten);
        ZeilenStapel *stapel = tabelle->zeilen();
        stapel->setzeDaten<Eintrag>(eintraege(400), [](const Eintrag &e) { return e.schluessel; }, baueFeldZeile);
        Seite seite(tabelle, 20, 20, {800, 400});
        QWidget *sicht = seite.roll->viewport();
        // -1 cannot be a row, so the check for > 3 below also fails if nothing was captured.
        int letzte = -1;
        int gebaut = 0;
        int ersteOben = 0;
        // Reacts to the first paint of a TabellenZeile, which comes after the layout has placed
        // the rows and before the user sees anything. It has to exist before zeige() is called.
        const BeimErstenMalen malen([](QObject *o) { return qobject_cast<TabellenZeile *>(o) != nullptr; }, [&] {
            // The row at the lowest visible pixel. Rows are counted from 0, so exactly letzte + 1
            // of them belong to the first picture.
            letzte = stapel->zeileBei(stapel->mapFrom(sicht, QPoint(0, sicht->height() - 1)).y());
            gebaut = int(stapel->gebauteZeilen().size());
            ersteOben = seite.obenImSichtfeld(stapel->zeile(0));
        });
        seite.zeige();
        QVERIFY(malen.erfasst);
        QVERIFY2(letzte > 3, qPrintable(QString::number(letzte)));
        // Fewer would leave a hole on the screen; more would delay the first picture by rows
        // nobody sees yet.
        QCOMPARE(gebaut, letzte + 1);

        // Right after: the rows below the view, with nothing on screen moved.
        QVERIFY(stapel->zeile(letzte + 3));
        QCOMPARE(seite.roll->verticalScrollBar()->value(), 0);
        QCOMPARE(seite.obenImSichtfeld(stapel->zeile(0)), ersteOben);
        // Tab goes from a row of the first picture to one built afterwards, across the seam
        // between the two rounds of building.
        QVERIFY(tabUndZurueck(tabelle, letzte));
    }

    // Qt puts a new widget at the end of the Tab chain, so without further care Tab would follow
    // the order of building and not the order on the screen.
    void tabFolgtDerZeilenfolge()
    {
        auto *tabelle = new KartenTabelle(projektSpalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(400), [](const Eintrag &e) { return e.schluessel; }, baueFeldZeile);
        Seite seite(tabelle, 20, 20, {800, 400});
        seite.zeige();
        // Jump to the middle, then back up: the rows above are built after those below.
        seite.rolleBis(200 * 49);
        // 10 × 60 px is more than the view of 400 px, so the rows now on the screen were built
        // after the ones further down.
        for (int i = 0; i < 10; ++i) {
            seite.roll->verticalScrollBar()->setValue(seite.roll->verticalScrollBar()->value() - 60);
            aufraeumen();
        }
        // 60 px below the view's top there is a row and no longer the header, and both this row
        // and the next one are built.
        const int index = tabelle->zeilen()->zeileBei(tabelle->zeilen()->mapFrom(seite.roll->viewport(), QPoint(0, 60)).y());
        QVERIFY(tabUndZurueck(tabelle, index));
    }

    void zeilenVorDemBlaettern()
    {
        // The rows are built after the pager below them; Tab still meets them first.
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        auto *koerper = new ListenKoerper([](int) {});
        koerper->setzeName(QStringLiteral("Liste"));
        spalte->addWidget(koerper);
        fenster.resize(800, 400);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        const QList<Spalte> spalten{{.titel = QStringLiteral("Name"), .flex = 1}};
        ZeilenStapel::Quelle quelle = zeilenQuelle<Eintrag>(
            eintraege(3), QStringLiteral("zeile-"), spalten, [](const Eintrag &e) { return e.schluessel.mid(1).toLongLong(); },
            [](const Eintrag &e) { return e.name.toUtf8(); },
            [](const Eintrag &e) { return ZeilenInhalt{{new Zelle({.text = e.name, .onTap = [] {}})}, {}}; });
        // Comes after the window is shown, so the rows join a Tab chain in which the rest of the
        // window already has its place.
        koerper->zeigeTabelle(0, spalten, std::move(quelle));
        // Page 2 of 3, so both buttons of the pager are enabled and can take the focus; on the
        // first or last page one stop would be missing from the walk.
        koerper->setzeSeiten(2, 3);
        aufraeumen();
        // Starts at the last stop in the window. The first Tab wraps round to the beginning of the
        // chain, which must be the first row.
        koerper->blaetterleiste()->weiter()->setFocus(Qt::TabFocusReason);
        QStringList weg;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            weg << QAccessible::queryAccessibleInterface(QApplication::focusWidget())->text(QAccessible::Name);
        }
        // Five steps lead once round the window, back to the button it began with, so an
        // additional or missing stop would shift the list.
        QCOMPARE(weg, QStringList({"Projekt 0", "Projekt 1", "Projekt 2", "zurück", "weiter"}));
    }

    // Rows that scroll into view take over rows that scrolled away; each shows its own data,
    // key, accessible names and actions, as a row built anew would, and no row of old data is
    // left behind.
    void umgefuellteZeileZeigtIhreDaten_data()
    {
        QTest::addColumn<int>("schritt");
        // Rows are 40 px high: 120 px bring in three rows per step, 560 px fourteen, nearly a full
        // view of 600 px. The negative step checks that taking over works upwards as well.
        QTest::newRow("Mausrad") << 120;
        QTest::newRow("Seite") << 560;
        QTest::newRow("zurück") << -120;
    }
    void umgefuellteZeileZeigtIhreDaten()
    {
        QFETCH(int, schritt);
        // Declared before the page, so it is destroyed after the rows whose actions hold a
        // reference to it.
        QStringList geoeffnet;
        auto *tabelle = new KartenTabelle(projektSpalten);
        ZeilenStapel *stapel = tabelle->zeilen();
        stapel->setzeDaten<Eintrag>(eintraege(3000), [](const Eintrag &e) { return e.schluessel; },
                                    [&geoeffnet](const Eintrag &e) { return verweisZeile(e, geoeffnet); });
        Seite seite(tabelle, 20, 20, {800, 600});
        seite.zeige();
        seite.rolleBis(1500 * 40);
        // Taken after the jump to the middle, so the rows built for the first screen and for the
        // jump are not in the numbers.
        const ZaehlungSeit zaehlung;
        QScrollBar *leiste = seite.roll->verticalScrollBar();
        for (int i = 0; i < 20; ++i) {
            leiste->setValue(leiste->value() + schritt);
            aufraeumen();
        }
        // A refilled row counts as a built one too, so the second number can never be smaller. At
        // least one must have been taken over, or the checks that follow would prove nothing about
        // refilling.
        QVERIFY2(zaehlung.umgefuellt() > 0 && zaehlung.umgefuellt() <= zaehlung.gebaut(),
                 qPrintable(QStringLiteral("%1 von %2").arg(zaehlung.umgefuellt()).arg(zaehlung.gebaut())));

        QSet<QString> schluessel;
        for (auto *zeile : tabelle->findChildren<TabellenZeile *>()) {
            const int i = stapel->indexVon(zeile);
            // Every row widget below the table has to belong to an index. A widget that was taken
            // over but left in the tree with its old data would give a negative one.
            QVERIFY2(i >= 0, qPrintable(zeile->objectName()));
            const QString p = QStringLiteral("p%1").arg(i);
            QCOMPARE(zeile->objectName(), QStringLiteral("zeile-") + p);
            // No two widgets may show the same entry, which would happen if a row was handed out
            // twice.
            QVERIFY(!schluessel.contains(zeile->objectName()));
            schluessel.insert(zeile->objectName());
            QCOMPARE(static_cast<Zelle *>(zeile->zelle(0))->text(), p);
            auto *name = static_cast<Zelle *>(zeile->zelle(1));
            QCOMPARE(name->text(), QStringLiteral("Projekt %1").arg(i));
            QCOMPARE(QAccessible::queryAccessibleInterface(name)->text(QAccessible::Name), QStringLiteral("Projekt %1").arg(i));
            QCOMPARE(QAccessible::queryAccessibleInterface(zeile)->text(QAccessible::Name),
                     QStringLiteral("Eintrag Projekt %1").arg(i));
            // A row that was under the pointer when it was taken over must not bring its highlight
            // along to another entry.
            QVERIFY(!zeile->hover());
            QCOMPARE(zeile->geometry(), stapel->zeilenRechteck(i));
        }

        // The actions are the new data's.
        const int oben = stapel->zeileBei(stapel->mapFrom(seite.roll->viewport(), QPoint(0, 60)).y());
        auto *zeile = static_cast<TabellenZeile *>(stapel->zeile(oben));
        // The first click hits the link and must open the name without opening the row as well;
        // the second hits the plain number cell and goes on to the row. Exactly two entries, both
        // of the row now shown, prove that no old action was left.
        klicke(zeile->zelle(1));
        klicke(zeile->zelle(0));
        QCOMPARE(geoeffnet, QStringList({QStringLiteral("Projekt %1").arg(oben), QStringLiteral("p%1").arg(oben)}));
    }

    // Rows of a class of their own (a subclass with state the kit does not know) are built anew.
    void eigeneZeilenklasseWirdNeuGebaut()
    {
        // Refilling can carry over what the kit's row knows. The additional member would keep the
        // value of the old entry, so a row of a derived class must not be reused.
        struct EigeneZeile final : TabellenZeile
        {
            using TabellenZeile::TabellenZeile;
            QString eigen;
        };
        auto *tabelle = new KartenTabelle(projektSpalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(2000), [](const Eintrag &e) { return e.schluessel; },
                                               [](const Eintrag &e) -> QWidget * {
                                                   auto *zeile = new EigeneZeile(projektSpalten, {new Zelle({.text = e.name})});
                                                   zeile->eigen = e.schluessel;
                                                   return zeile;
                                               });
        Seite seite(tabelle, 20, 20, {800, 500});
        seite.zeige();
        const ZaehlungSeit zaehlung;
        for (int i = 0; i < 20; ++i) {
            seite.roll->verticalScrollBar()->setValue(seite.roll->verticalScrollBar()->value() + 120);
            aufraeumen();
        }
        // Rows had to be built during the scrolling, otherwise the 0 below would say nothing.
        QVERIFY(zaehlung.gebaut() > 0);
        QCOMPARE(zaehlung.umgefuellt(), quint64(0));
        for (QWidget *w : tabelle->zeilen()->gebauteZeilen())
            QCOMPARE(static_cast<EigeneZeile *>(w)->eigen, QStringLiteral("p%1").arg(tabelle->zeilen()->indexVon(w)));
    }

    // The row that holds the focus is never taken over: a focused link and a field with an edit
    // keep their row, their data and the focus while the rows around them are refilled.
    void fokusUndEingabeBleibenBeimUmfuellen_data()
    {
        QTest::addColumn<bool>("eingabe");
        QTest::newRow("Verweis") << false;
        QTest::newRow("Eingabe") << true;
    }
    void fokusUndEingabeBleibenBeimUmfuellen()
    {
        QFETCH(bool, eingabe);
        QStringList geoeffnet;
        auto *tabelle = new KartenTabelle(projektSpalten);
        ZeilenStapel *stapel = tabelle->zeilen();
        // With 3, every third row holds a field, so row 3 serves the case with an input and row 4,
        // beside it, the one with a link.
        stapel->setzeDaten<Eintrag>(eintraege(1000), [](const Eintrag &e) { return e.schluessel; },
                                    [&geoeffnet](const Eintrag &e) { return verweisZeile(e, geoeffnet, 3); });
        Seite seite(tabelle, 20, 20, {800, 500});
        seite.zeige();
        QWidget *zeile = stapel->zeile(eingabe ? 3 : 4);
        QWidget *fokus = static_cast<TabellenZeile *>(zeile)->zelle(1);
        fokus->setFocus();
        if (eingabe)
            tippe(static_cast<TabellenFeld *>(fokus)->eingabe(), QStringLiteral(" neu"));
        aufraeumen();
        const ZaehlungSeit zaehlung;
        QScrollBar *leiste = seite.roll->verticalScrollBar();
        for (int i = 0; i < 40; ++i) {
            leiste->setValue(leiste->value() + 120);
            aufraeumen();
        }
        QVERIFY(zaehlung.umgefuellt() > 0);
        // Two forms, since a link has the focus itself while a field passes it on to the line edit
        // inside.
        QVERIFY(fokus->hasFocus() || fokus->isAncestorOf(QApplication::focusWidget()));
        // 40 steps of 120 px took the row far out of the view, and it must still be counted at its
        // old index with its old key. Had it been refilled, both would belong to an entry further
        // down.
        QCOMPARE(stapel->indexVon(zeile), eingabe ? 3 : 4);
        QCOMPARE(zeile->objectName(), eingabe ? QStringLiteral("zeile-p3") : QStringLiteral("zeile-p4"));
        if (eingabe)
            QCOMPARE(static_cast<TabellenFeld *>(fokus)->text(), QStringLiteral("Projekt 3 neu"));
        else
            QCOMPARE(static_cast<Zelle *>(fokus)->text(), QStringLiteral("Projekt 4"));
        // Back at the top, among rows refilled on the way, Tab goes on to the next row.
        leiste->setValue(0);
        aufraeumen();
        QVERIFY(zaehlung.umgefuellt() > 0);
        // The neighbour was dropped or refilled in the meantime and is a different widget from the
        // one at the start, so its place in the Tab chain had to be set again behind the row that
        // stayed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget *naechste = stapel->zeile(eingabe ? 4 : 5);
        QVERIFY(naechste);
        QCOMPARE(naechste->objectName(), eingabe ? QStringLiteral("zeile-p4") : QStringLiteral("zeile-p5"));
        // The row itself may be the next stop, as it opens something and so takes the focus by
        // Tab, or else a widget inside it.
        QVERIFY(QApplication::focusWidget() == naechste || naechste->isAncestorOf(QApplication::focusWidget()));
    }

    // A row whose details open is measured anew; the rows below move down, and up again when
    // it closes.
    void zeileWaechstBeimOeffnen()
    {
        KlappSeite seite(40, {700, 500});
        seite.roll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&seite.roll));
        aufraeumen();
        KlappZeile *zeile = seite.zeile(2);
        QVERIFY(zeile);
        // Height and total with everything closed; closing the row again has to bring back exactly
        // these values.
        const int zu = zeile->height();
        const int gesamt = seite.stapel->gesamtHoehe();
        // At once, before anything is painted.
        zeile->details->show();
        // No event loop runs between show() and this check, so the stack has to react within the
        // call. The margin of 20 px makes sure that a real line of text was added and not just
        // spacing.
        QVERIFY2(zeile->height() > zu + 20, qPrintable(QString::number(zeile->height())));
        QCOMPARE(seite.zeile(2), zeile);
        QCOMPARE(seite.zeile(3)->y(), zeile->geometry().bottom() + 1);
        // The total grows by the difference of this one row, so the heights of the rows not built
        // yet are not touched by it.
        QCOMPARE(seite.stapel->gesamtHoehe(), gesamt + zeile->height() - zu);
        seite.setzen();
        seite.pruefeZeilen();

        // Closed again: the rows below move up.
        zeile->details->hide();
        // Closing is allowed a few passes of the event loop, in contrast to opening, which was
        // checked without one.
        seite.setzen();
        QCOMPARE(zeile->height(), zu);
        QCOMPARE(seite.zeile(3)->y(), zeile->geometry().bottom() + 1);
        QCOMPARE(seite.stapel->gesamtHoehe(), gesamt);
        seite.pruefeZeilen();

        zeile->details->show();
        seite.setzen();
        // An open row makes the total larger; the end of the scroll range must follow, or the last
        // row could not be reached.
        seite.pruefeLetzte();
        seite.pruefeZeilen();
    }

    // A kept row that opens a part while it is handed new data lays the stack out at once: by
    // then the stack counts the new rows, and afterwards every row stands where it belongs.
    void zeileOeffnetSichBeimZeigenNeuerDaten()
    {
        KlappSeite seite(3, {700, 500});
        seite.roll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&seite.roll));
        seite.setzen();
        ZeilenStapel *stapel = seite.stapel;
        const int zeilenHoehe = seite.zeile(0)->height();
        // -1 would remain if the function for kept rows was never called, and the check for 40
        // would then fail.
        int anzahlBeimZeigen = -1;
        int hoeheBeimZeigen = -1;
        // The prefix is the one the page was filled with, so m0 to m2 keep their widgets and m3 to
        // m39 are new. The kept ones are handed to the last function.
        stapel->setzeDaten<Eintrag>(
            eintraege(40, QStringLiteral("m")), [](const Eintrag &e) { return e.schluessel; },
            [](const Eintrag &e) -> QWidget * {
                auto *zeile = new KlappZeile(e.name);
                zeile->setObjectName(e.schluessel);
                return zeile;
            },
            [&](QWidget *w, const Eintrag &) {
                // Opening the details changes the row's height and sets off a layout in the middle
                // of setzeDaten. Whatever the stack reports at this moment is recorded, because
                // that layout works with the same numbers.
                static_cast<KlappZeile *>(w)->details->show();
                anzahlBeimZeigen = stapel->anzahl();
                hoeheBeimZeigen = stapel->gesamtHoehe();
            });
        QCOMPARE(anzahlBeimZeigen, 40);
        // Counting the three old rows alone would give far less than forty closed rows; opened
        // details can only add to the sum.
        QVERIFY2(hoeheBeimZeigen >= 40 * zeilenHoehe, qPrintable(QString::number(hoeheBeimZeigen)));
        seite.setzen();
        QCOMPARE(stapel->anzahl(), 40);
        QVERIFY(seite.zeile(0)->details->isVisible());
        seite.pruefeZeilen();
        seite.pruefeLetzte();
        seite.pruefeZeilen();
    }

    // A scroll step measures only the rows it builds, arranges the stack once and asks no layout
    // above the stack for a pass.
    void rollschrittMisstNurNeueZeilen_data()
    {
        QTest::addColumn<int>("schritt");
        QTest::newRow("Mausrad") << 120;
        QTest::newRow("Seite") << 560;
        QTest::newRow("zurück") << -120;
    }
    void rollschrittMisstNurNeueZeilen()
    {
        QFETCH(int, schritt);
        auto *tabelle = new KartenTabelle(projektSpalten);
        tabelle->zeilen()->setzeDaten<Eintrag>(eintraege(5000), [](const Eintrag &e) { return e.schluessel; }, baueZeile, zeigeZeile);
        Seite seite(tabelle, 20, 20, {800, 600});
        seite.zeige();
        seite.rolleBis(2500 * 40);
        // One more round before the counting starts, so that work left over from the jump to the
        // middle is not put down to the first step.
        aufraeumen();
        QScrollBar *leiste = seite.roll->verticalScrollBar();
        quint64 gebaut = 0;
        for (int i = 0; i < 20; ++i) {
            // A fresh counter and a fresh filter for every step, so the limits hold for each step
            // alone and not on average.
            const ZaehlungSeit zaehlung;
            const LayoutsDarueber layouts(tabelle->zeilen());
            leiste->setValue(leiste->value() + schritt);
            aufraeumen();
            const QString was = QStringLiteral("Schritt %1: %2 gebaut, %3 gemessen, %4 geordnet, %5 Layouts")
                                    .arg(i)
                                    .arg(zaehlung.gebaut())
                                    .arg(zaehlung.messungen())
                                    .arg(zaehlung.ordnungen())
                                    .arg(layouts.anzahl);
            // A row that stayed in view keeps its measured height; more measurements than built
            // rows would mean that the cost grows with what is on the screen.
            QVERIFY2(zaehlung.messungen() == zaehlung.gebaut(), qPrintable(was));
            // A second round would mean that building rows changed something the stack had already
            // arranged by.
            QVERIFY2(zaehlung.ordnungen() == 1, qPrintable(was));
            // The new rows are 40 px high like the ones before them, so the stack's total does not
            // change and nothing above it has cause to lay itself out again.
            QVERIFY2(layouts.anzahl == 0, qPrintable(was));
            gebaut += zaehlung.gebaut();
        }
        // A single step may get by with rows built ahead. Over all twenty some must have been
        // built, or the equality above would have held with 0 = 0 throughout.
        QVERIFY(gebaut > 0);
        // What the view shows is built, just under the header.
        const int oben = tabelle->zeilen()->zeileBei(tabelle->zeilen()->mapFrom(seite.roll->viewport(), QPoint(0, 0)).y());
        QVERIFY(tabelle->zeilen()->zeile(oben));
        // A view of 600 px holds 15 rows of 40, so the row fourteen further down is the last that
        // has to be there.
        QVERIFY(tabelle->zeilen()->zeile(oben + 14));
    }

    // A row whose text wraps anew or whose details open is measured alone.
    void geaenderteZeileAlleinGemessen()
    {
        const QList<Spalte> spalten{{.titel = QStringLiteral("Text"), .breite = 140}, {.flex = 1}};
        auto baue = [spalten](const Eintrag &e) -> QWidget * {
            auto *zeile = new TabellenZeile(spalten, {new Zelle({.text = QStringLiteral("Ein Name über zwei Zeilen")})});
            zeile->setObjectName(e.schluessel);
            return zeile;
        };
        auto *tabelle = new KartenTabelle(spalten);
        ZeilenStapel *stapel = tabelle->zeilen();
        stapel->setzeDaten<Eintrag>(eintraege(1000), [](const Eintrag &e) { return e.schluessel; }, baue);
        Seite seite(tabelle, 20, 20, {600, 500});
        seite.zeige();
        aufraeumen();
        auto *zeile = static_cast<TabellenZeile *>(stapel->zeile(3));
        QVERIFY(zeile);
        const int vorher = zeile->height();
        {
            const ZaehlungSeit zaehlung;
            static_cast<Zelle *>(zeile->zelle(0))->setzeText(QStringLiteral("kurz"));
            // Waits for two things, the changed height of the row and the stack's new total,
            // because the second may come a pass later. The limit of 20 ends the loop if neither
            // happens.
            for (int pass = 0; pass < 20 && (zeile->height() == vorher || stapel->height() != stapel->gesamtHoehe()); ++pass)
                aufraeumen();
            // One text changed, so one row is measured, no matter that a thousand entries are in
            // the stack and a screenful of widgets is built.
            QCOMPARE(zaehlung.messungen(), quint64(1));
            QCOMPARE(zaehlung.gebaut(), quint64(0));
        }
        QVERIFY2(zeile->height() < vorher, qPrintable(QString::number(zeile->height())));
        QCOMPARE(stapel->zeile(4)->y(), zeile->geometry().bottom() + 1);
        QCOMPARE(stapel->height(), stapel->gesamtHoehe());

        KlappSeite klapp(40, {700, 500});
        klapp.roll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&klapp.roll));
        klapp.setzen();
        KlappZeile *offen = klapp.zeile(2);
        QVERIFY(offen);
        const int zu = offen->height();
        {
            // The first table is still alive and shares the counters, so a measurement there would
            // show up in this number too.
            const ZaehlungSeit zaehlung;
            offen->details->show();
            QVERIFY(offen->height() > zu + 20);
            klapp.setzen();
            // The row was measured while the details were being shown; settling afterwards must
            // not measure it again.
            QCOMPARE(zaehlung.messungen(), quint64(1));
        }
        klapp.pruefeZeilen();
    }

    // A page laid out anew for a moment (content above the table grows and shrinks again, and new
    // data with the same keys arrives in between, as on a tick) drops no row and builds none.
    void voruebergehendVerschobenBautNichts()
    {
        auto *tabelle = new KartenTabelle(projektSpalten);
        ZeilenStapel *stapel = tabelle->zeilen();
        stapel->setzeDaten<Eintrag>(eintraege(12), [](const Eintrag &e) { return e.schluessel; }, baueZeile, zeigeZeile);
        Seite seite(tabelle, 20, 20, {800, 500});
        // Stands above the card in the page's column. Its height is the lever that pushes the
        // table out of the view and back.
        auto *darueber = new QWidget;
        static_cast<QVBoxLayout *>(seite.roll->widget()->layout())->insertWidget(0, darueber);
        seite.zeige();
        aufraeumen();
        const QList<QWidget *> vorher = stapel->gebauteZeilen();
        // All twelve rows fit into the view, so every one is built and there is none left that
        // could be added for a good reason.
        QCOMPARE(vorher.size(), 12);

        const ZaehlungSeit zaehlung;
        darueber->setFixedHeight(3000);
        // Delivers layout requests and nothing else, so work the stack has put off stays pending.
        // Each round carries the change one level further down through the nested layouts.
        for (int ebene = 0; ebene < 10; ++ebene)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // Makes sure the detour really happened: the stack now starts below the visible part,
        // where none of its rows would be needed.
        QVERIFY(stapel->mapTo(seite.roll->viewport(), QPoint(0, 0)).y() > seite.roll->viewport()->height());
        // The worst moment for new data, with no row in view. The keys are the same, so the stack
        // has every reason to keep the widgets.
        stapel->setzeDaten<Eintrag>(eintraege(12), [](const Eintrag &e) { return e.schluessel; }, baueZeile, zeigeZeile);
        darueber->setFixedHeight(0);
        aufraeumen();
        aufraeumen();
        QCOMPARE(zaehlung.gebaut(), quint64(0));
        // The same widgets in the same order; the counter alone would miss rows that were dropped
        // and not yet replaced.
        QCOMPARE(stapel->gebauteZeilen(), vorher);
    }

    // Rows whose title line wraps at the stack's real width are as high as their content, also
    // after the width changed; the last row lies inside the stack.
    void umbrechendeZeilen_data()
    {
        QTest::addColumn<int>("breite");
        QTest::addColumn<int>("danach");
        // First a page that is narrow all along, then one that shrinks, so that lines wrap that
        // did not before, then one that grows, so that rows get lower and more of them fit in.
        QTest::newRow("schmal") << 300 << 300;
        QTest::newRow("schmaler werdend") << 900 << 300;
        QTest::newRow("breiter werdend") << 300 << 900;
    }
    void umbrechendeZeilen()
    {
        QFETCH(int, breite);
        QFETCH(int, danach);
        KlappSeite seite(30, {breite, 600});
        seite.roll.show();
        QVERIFY(QTest::qWaitForWindowExposed(&seite.roll));
        seite.setzen();
        seite.pruefeZeilen();
        // Becomes null if the row is deleted, so a new row that happened to get the same address
        // could not pass for the old one.
        const QPointer<QWidget> vorher = seite.zeile(0);
        QVERIFY(vorher);
        const ZaehlungSeit zaehlung;
        seite.roll.resize(danach, 600);
        seite.setzen();
        seite.pruefeZeilen();
        QWidget *erste = seite.zeile(0);
        QVERIFY(erste);
        // The rows in view stay what they were: none is dropped and built anew on the way.
        QCOMPARE(erste, vorher.data());
        // When the page grows, lower rows make room for further ones and building is right. At the
        // same or a smaller width no new row is needed, so none may be built.
        QVERIFY2(breite < danach || zaehlung.gebaut() == 0, qPrintable(QString::number(zaehlung.gebaut())));
        // Narrow, the title line takes more than one line.
        if (danach < 400)
            QVERIFY(erste->height() > 45);
        seite.pruefeLetzte();
        seite.pruefeZeilen();
    }
};

// Tests the input field of a table cell. It paints its text itself and makes a QLineEdit when the
// first need arises: focus, the pointer, or a call of eingabe(). hatEingabe() tells whether that
// has happened without causing it, so the order of such calls matters in these tests.
class TabellenFeldTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // What may be typed into a number field: digits, sign, separators and spaces, and for whole
    // numbers no comma. Other characters are swallowed one by one while the rest of the input goes
    // through.
    void zeichenfilter_data()
    {
        QTest::addColumn<bool>("ganzzahl");
        QTest::addColumn<QString>("getippt");
        QTest::addColumn<QString>("text");
        QTest::newRow("ganzzahl ohne Komma") << true << QStringLiteral("12,5") << QStringLiteral("125");
        QTest::newRow("Betrag") << false << QStringLiteral("-1.234,50") << QStringLiteral("-1.234,50");
        QTest::newRow("Leerzeichen") << false << QStringLiteral("1 234") << QStringLiteral("1 234");
        QTest::newRow("Buchstaben") << false << QStringLiteral("1a2b") << QStringLiteral("12");
    }
    void zeichenfilter()
    {
        QFETCH(bool, ganzzahl);
        QFETCH(QString, getippt);
        QFETCH(QString, text);
        int geaendert = 0;
        TabellenFeld feld({.art = TabellenFeldArt::zahl, .onChanged = [&] { ++geaendert; }, .ganzzahl = ganzzahl});
        feld.show();
        feld.setFocus();
        tippe(feld.eingabe(), getippt);
        QCOMPARE(feld.text(), text);
        QVERIFY(feld.eingabe()->alignment() & Qt::AlignRight);
        // One report for each character that was accepted. For «12,5» as a whole number there are
        // four keys, three characters and so three reports; a swallowed key must not look like a
        // change.
        QCOMPARE(geaendert, text.size());
    }

    // The filter is for typing alone. Stored text that breaks its rules has to be shown as it is,
    // as changing it silently would alter the data.
    void textVomProgrammUngefiltert()
    {
        TabellenFeld feld({.text = QStringLiteral("ca. 3"), .art = TabellenFeldArt::zahl, .ganzzahl = true});
        QCOMPARE(feld.text(), QStringLiteral("ca. 3"));
        feld.setzeText(QStringLiteral("1,5"));
        QCOMPARE(feld.text(), QStringLiteral("1,5"));
        // This call makes the line edit, which has to start with the text set before. The next
        // setzeText then meets a line edit that exists and must pass the text on to it.
        QCOMPARE(feld.eingabe()->text(), QStringLiteral("1,5"));
        feld.setzeText(QStringLiteral("ca. 4"));
        QCOMPARE(feld.eingabe()->text(), QStringLiteral("ca. 4"));
    }

    // The focus also moves inside a field, from the field to its line edit, and that must not
    // count as leaving. The report comes once, when Tab goes on to the next field.
    void tabVerlaesstEinmal()
    {
        int verlassen = 0;
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        auto *feld = new TabellenFeld({.art = TabellenFeldArt::einheit, .onVerlassen = [&] { ++verlassen; }});
        auto *naechstes = new TabellenFeld({});
        spalte->addWidget(feld);
        spalte->addWidget(naechstes);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        feld->setFocus();
        QCOMPARE(verlassen, 0);
        QTest::keyClick(feld, Qt::Key_Tab);
        QVERIFY(naechstes->hasFocus());
        QCOMPARE(verlassen, 1);
    }

    // Sizes and weight follow from the kind of field and are there at once, without a window. A
    // field that cannot be edited is disabled, and its line edit is read-only as well.
    void groessenUndSperre()
    {
        TabellenFeld name({.art = TabellenFeldArt::bezeichnung, .fett = true});
        QCOMPARE(name.height(), 30);
        QCOMPARE(name.font().weight(), QFont::Weight(600));
        TabellenFeld zusatz({.art = TabellenFeldArt::zusatz, .platzhalter = QStringLiteral("Zusatztext")});
        QCOMPARE(zusatz.height(), 20);
        QCOMPARE(zusatz.placeholderText(), QStringLiteral("Zusatztext"));
        TabellenFeld fest({.text = QStringLiteral("3"), .art = TabellenFeldArt::zahl, .bearbeitbar = false});
        QVERIFY(!fest.isEnabled());
        QVERIFY(fest.eingabe()->isReadOnly());
    }

    // A field measures itself as its line edit measures (widths; the height is the field's), before
    // it has one, and anew when its font changes.
    void groesseWieDieEingabe_data()
    {
        QTest::addColumn<int>("art");
        QTest::newRow("zahl") << int(TabellenFeldArt::zahl);
        QTest::newRow("bezeichnung") << int(TabellenFeldArt::bezeichnung);
        QTest::newRow("zusatz") << int(TabellenFeldArt::zusatz);
    }
    void groesseWieDieEingabe()
    {
        QFETCH(int, art);
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        auto *feld = new TabellenFeld({.text = QStringLiteral("12"), .art = TabellenFeldArt(art)});
        spalte->addWidget(feld);
        fenster.show();
        // Taken while the field still has no line edit, which the check two lines further down
        // confirms. These are the values a layout works with at first.
        const QSize anfangs = feld->sizeHint();
        const QSize anfangsMindest = feld->minimumSizeHint();
        QVERIFY(!feld->hatEingabe());
        // eingabe() makes the line edit here. If its width differed from the field's own estimate,
        // the columns would shift the moment someone clicks into a field.
        QCOMPARE(feld->sizeHint().width(), feld->eingabe()->sizeHint().width());
        QCOMPARE(feld->minimumSizeHint().width(), feld->eingabe()->minimumSizeHint().width());
        QCOMPARE(feld->sizeHint(), anfangs);
        QCOMPARE(feld->minimumSizeHint(), anfangsMindest);

        QFont gross = feld->font();
        gross.setPixelSize(40);
        feld->setFont(gross);
        // A larger font has to reach both the field's own measurement and the line edit that
        // exists by now.
        QVERIFY(feld->sizeHint().width() > anfangs.width());
        QCOMPARE(feld->sizeHint().width(), feld->eingabe()->sizeHint().width());
        QCOMPARE(feld->minimumSizeHint().width(), feld->eingabe()->minimumSizeHint().width());
    }

    // A field paints its text itself until it is needed. Tab reaches it and hands the focus to its
    // line edit, which selects the text, so that typing replaces it; Tab and Backtab go on and
    // back; the pointer over a field makes its line edit too.
    void gemaltBisGebraucht()
    {
        int geaendert = 0;
        int verlassen = 0;
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        auto *anker = new QLineEdit;
        auto *menge = new TabellenFeld({.text = QStringLiteral("12"),
                                        .art = TabellenFeldArt::zahl,
                                        .onChanged = [&] { ++geaendert; },
                                        .onVerlassen = [&] { ++verlassen; }});
        auto *einheit = new TabellenFeld({.text = QStringLiteral("Stk"), .art = TabellenFeldArt::einheit});
        auto *name = new TabellenFeld({.art = TabellenFeldArt::bezeichnung, .platzhalter = QStringLiteral("Name")});
        auto *zweiter = new TabellenFeld({.text = QStringLiteral("Kiste")});
        for (QWidget *w : QList<QWidget *>{anker, menge, einheit, name, zweiter})
            spalte->addWidget(w);
        fenster.resize(300, 260);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenster));
        QVERIFY(!menge->hatEingabe() && !einheit->hatEingabe() && !name->hatEingabe());
        // The one QLineEdit is the anchor; four fields have added none.
        QVERIFY(fenster.findChildren<QLineEdit *>().size() == 1);
        // The text and the hint stand in the fields' own paint.
        const auto dunkle = [](QWidget *w) {
            // Counts clearly dark pixels. Border and background are lighter than 160, so any hit
            // comes from text, either the value or the hint of an empty field.
            const QImage bild = w->grab().toImage();
            int n = 0;
            for (int y = 0; y < bild.height(); ++y) {
                for (int x = 0; x < bild.width(); ++x)
                    n += qGray(bild.pixel(x, y)) < 160;
            }
            return n;
        };
        QVERIFY(dunkle(menge) > 0);
        QVERIFY(dunkle(name) > 0);

        // The anchor gets the focus first, so that the Tab that follows is the first contact with
        // any of the fields.
        anker->setFocus();
        QTest::keyClick(anker, Qt::Key_Tab);
        QVERIFY(menge->hatEingabe());
        QVERIFY(menge->hasFocus());
        // This and the line before can both hold because QWidget::hasFocus() looks through a focus
        // proxy: the focus sits in the line edit and the field counts as focused.
        QCOMPARE(QApplication::focusWidget(), menge->eingabe());
        QCOMPARE(menge->eingabe()->accessibleName(), menge->accessibleName());
        tippe(QApplication::focusWidget(), QStringLiteral("7"));
        // «12» was selected when Tab arrived, so a single key replaced it, and the callback ran
        // once and not once for deleting and once for inserting.
        QCOMPARE(menge->text(), QStringLiteral("7"));
        QCOMPARE(geaendert, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(einheit->hasFocus());
        QCOMPARE(verlassen, 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(name->hasFocus());
        // Going backwards, the stop before a line edit must be the previous field and not the
        // field around it, or Backtab would be caught in the same place.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(einheit->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(menge->hasFocus());
        QCOMPARE(menge->eingabe()->text(), QStringLiteral("7"));

        QVERIFY(!zweiter->hatEingabe());
        QTest::mouseMove(zweiter, QPoint(10, 10));
        // The line edit may come a little after the pointer, so the test waits for it. It must
        // then cover the whole field, or the picture would change under the pointer.
        QVERIFY(warteBis([&] { return zweiter->hatEingabe(); }));
        QVERIFY(zweiter->eingabe()->isVisible());
        QCOMPARE(zweiter->eingabe()->geometry(), zweiter->rect());
    }

    void rahmenNachZustand()
    {
        QWidget fenster;
        auto *spalte = new QVBoxLayout(&fenster);
        auto *zahl = new TabellenFeld({.text = QStringLiteral("2"), .art = TabellenFeldArt::zahl});
        auto *falsch = new TabellenFeld({.text = QStringLiteral("x"), .art = TabellenFeldArt::zahl, .fehler = true});
        auto *name = new TabellenFeld({.text = QStringLiteral("Bühne")});
        auto *anker = new QLineEdit;
        for (QWidget *w : QList<QWidget *>{anker, zahl, falsch, name})
            spalte->addWidget(w);
        fenster.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fenster));
        // Takes the focus first, so that no field shows its focused frame while the quiet colours
        // are read.
        anker->setFocus();
        // The middle of the top pixel row lies on the frame, away from the corners. The point (8,
        // 5) used below lies inside it, above the text.
        const auto rand = [](QWidget *w) { return bildpunkt(w, QPoint(w->width() / 2, 0)).rgba(); };
        QCOMPARE(rand(zahl), farbe::feldRandRuhig);
        QCOMPARE(bildpunkt(zahl, QPoint(8, 5)).rgba(), farbe::hoverZeile);
        QCOMPARE(rand(falsch), farbe::fehler);
        QCOMPARE(bildpunkt(name, QPoint(8, 5)).rgba(), farbe::flaeche);
        // With the focus the number field changes both its frame and its grey ground; it then
        // looks like a field that had a white ground from the start.
        zahl->setFocus();
        QCOMPARE(rand(zahl), farbe::primaer);
        QCOMPARE(bildpunkt(zahl, QPoint(8, 5)).rgba(), farbe::flaeche);
    }
};

// Tests the bar that leads through the pages of a list. It keeps page and count, and passes the
// page that is wanted to the callback; it is hidden as long as there is nothing to turn to.
class BlaetterleisteTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void seiteEinsVonDrei()
    {
        QList<int> gewaehlt;
        Blaetterleiste leiste(1, 3, [&](int s) { gewaehlt.append(s); });
        leiste.show();
        QVERIFY(QTest::qWaitForWindowExposed(&leiste));
        QCOMPARE(leiste.text(), QStringLiteral("Seite 1 von 3"));
        QCOMPARE(leiste.zurueck()->text(), QStringLiteral("zurück"));
        QCOMPARE(leiste.weiter()->text(), QStringLiteral("weiter"));
        QVERIFY(!leiste.zurueck()->isEnabled());
        QVERIFY(leiste.weiter()->isEnabled());
        // The button back is disabled on page 1, so this click must do nothing. The list therefore
        // holds a single entry, the 2 from the click on the other button.
        klicke(leiste.zurueck());
        klicke(leiste.weiter());
        QCOMPARE(gewaehlt, QList<int>{2});
        QCOMPARE(leiste.layout()->contentsMargins().top(), 14);
    }

    void letzteSeite()
    {
        QList<int> gewaehlt;
        Blaetterleiste leiste(3, 3, [&](int s) { gewaehlt.append(s); });
        QVERIFY(leiste.zurueck()->isEnabled());
        QVERIFY(!leiste.weiter()->isEnabled());
        leiste.show();
        klicke(leiste.zurueck());
        // Back from page 3 reports 2: the callback gets the number of the target page, not a
        // direction.
        QCOMPARE(gewaehlt, QList<int>{2});
    }

    void nurMoegliche_data()
    {
        QTest::addColumn<int>("seite");
        QTest::addColumn<bool>("zurueck");
        QTest::addColumn<bool>("weiter");
        QTest::newRow("erste") << 1 << false << true;
        QTest::newRow("mittlere") << 2 << true << true;
        QTest::newRow("letzte") << 3 << true << false;
    }
    void nurMoegliche()
    {
        QFETCH(int, seite);
        QFETCH(bool, zurueck);
        QFETCH(bool, weiter);
        Blaetterleiste leiste(seite, 3, [](int) {});
        // In this mode a direction that leads nowhere is hidden, where it would otherwise stay in
        // place as a disabled button.
        leiste.setzeNurMoegliche(true);
        leiste.show();
        QCOMPARE(leiste.zurueck()->isVisible(), zurueck);
        QCOMPARE(leiste.weiter()->isVisible(), weiter);
        QCOMPARE(leiste.text(), QStringLiteral("Seite %1 von 3").arg(seite));
        // Back to disabled buttons: both are there again.
        leiste.setzeNurMoegliche(false);
        QVERIFY(leiste.zurueck()->isVisible());
        QVERIFY(leiste.weiter()->isVisible());
    }

    // With one page or none the bar has no use and stays away. setze(1, 2) has to bring it back by
    // itself, as the test never calls show().
    void eineSeiteZeigtNichts_data()
    {
        QTest::addColumn<int>("seiten");
        QTest::newRow("eine") << 1;
        QTest::newRow("keine") << 0;
    }
    void eineSeiteZeigtNichts()
    {
        QFETCH(int, seiten);
        Blaetterleiste leiste(1, seiten, [](int) {});
        QVERIFY(leiste.isHidden());
        leiste.setze(1, 2);
        QVERIFY(!leiste.isHidden());
    }
};

// The classes with Q_OBJECT are defined in this source file and not in a header, so the moc output
// has to be included below them.
QUORVEL_TEST(TabelleTest)
QUORVEL_TEST(BlaetterleisteTest)
QUORVEL_TEST(KartenTabelleTest)
QUORVEL_TEST(ZeilenStapelTest)
QUORVEL_TEST(TabellenFeldTest)
#include "test_tabelle.moc"

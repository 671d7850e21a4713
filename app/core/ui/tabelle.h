#pragma once

#include <QLayout>
#include <QList>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;

namespace quorvel {

// One column of a table. A screen declares its columns once and hands the same list to the
// header and to every row, so that the cells line up without measuring each other.
struct Spalte
{
    QString titel = {};
    // A column with `breite` is fixed (the width of its content); one without takes the share
    // `flex` of the width left over. One of the two is required.
    std::optional<double> breite = {};
    std::optional<int> flex = {};
    bool rechts = false; // the header title and the cells' widgets right-aligned
    bool mitte = false;  // the header title centred
    double abstand = 0; // extra space at the right of every cell of the column
    // The least width of a share column: it never gets less, whatever its share; the table's
    // minimum width counts it where it is more than the 120 counted for a share column.
    std::optional<double> mindest = {};
    // Of a fixed column, the least width its content needs (its `abstand` included), as the
    // table measured it: in a table narrower than its columns the column gives up what its
    // given width has beyond this. Without it the column keeps its width.
    std::optional<double> inhalt = {};
    // Where the row is too narrow for its columns side by side (see zellenPlaetze), the cells of
    // this column stand under those of the column before it, and so does its title in the
    // header; a narrow window so shows every column without scrolling sideways.
    bool darunter = false;
};

// The state of a body row; every row of the client is `normal`, without a coloured edge.
enum class ZeilenZustand { normal };

namespace tabelle {

// The width the columns ask for: per column its fixed width (for a share column 120, or its
// `mindest` where that is more), the cell's inner spacing `innenH` on both sides (12 unless the
// table's cells use less), and its `abstand`. Wider, every column has at least what it asks.
double mindestTabellenBreite(const QList<Spalte> &spalten, int innenH = 12);

// The least width a share column gives way to where it has no `mindest` of its own: a text cut
// with an ellipsis still shows its first letters.
inline constexpr double kleinsterAnteil = 56;

// The width below which a table scrolls sideways: what is left when every column has given way
// as far as it may (see zellenPlaetze): a share column to its `mindest` (at least
// kleinsterAnteil), a fixed column to its measured `inhalt`; each with its inner spacing and
// `abstand`; and the columns marked `darunter` joined to the ones before them.
double kleinsteTabellenBreite(const QList<Spalte> &spalten, int innenH = 12);

// Where the cell of each column lies in a row `breite` wide, with `innenH` inner spacing left
// and right: a fixed column takes `breite` + 2 × `innenH` (its `abstand` inside that), the share
// columns divide what is left by their `flex`.
// Which column gives way when the row is narrower than its columns ask: first the share
// columns (the names and descriptions, whose text wraps between words or is cut with an
// ellipsis), down to their least width; then, when that is not enough, the fixed columns give
// up what their given width has beyond their content (`inhalt`), each in proportion to that
// surplus. Amounts, dates, badges and buttons so never get less than their content; below
// kleinsteTabellenBreite the table scrolls sideways.
// Narrower than that, where columns are marked `darunter`, each of them joins the column
// before it: their cells share its place, one under the other (`unter` says under which
// column's cell), and the joined columns give way by the same rule.
struct ZellenPlatz
{
    int x;
    int breite;
    int abstand = 0; // the extra space at the right of the cell
    int unter = -1;  // the column under whose cell this one stands, or -1 beside the others
};
QList<ZellenPlatz> zellenPlaetze(const QList<Spalte> &spalten, int breite, int innenH);
// Whether a row `breite` wide stands its columns marked `darunter` under the ones before them.
bool gefaltet(const QList<Spalte> &spalten, int breite, int innenH);
// How many cells stand one under the other at most in a row `breite` wide (1 side by side).
int stapelTiefe(const QList<Spalte> &spalten, int breite, int innenH);

// The nearest vertical scroll view around `w`, whose visible part decides what of a table is
// shown (one that scrolls only sideways does not count); nullptr when there is none.
QAbstractScrollArea *vertikalerRollbereich(const QWidget *w);

// The least width the content of a cell needs: a button its whole label (also buttons side by
// side in a box of their own), a number whole, a text that wraps its longest word (a one-line
// text may be cut with an ellipsis).
int inhaltsBreite(const QWidget *zelle);

} // namespace tabelle

// The columns of one table as it lays them out: the declared ones, each grown to what its title
// and the content of the rows built so far need. Header and rows of the table take their
// places from it, so that they line up; a text column then never breaks inside a word, a
// number or a button is never cut, and a column with a given width that cannot hold its own
// content grows (the content wins). Widths only grow while the table lives, so that scrolling
// through a long list does not make its columns jump back and forth.
class SpaltenMass
{
public:
    explicit SpaltenMass(QList<Spalte> spalten, int kopfInnenH = 12);

    const QList<Spalte> &deklariert() const { return m_deklariert; }
    const QList<Spalte> &wirksam() const { return m_wirksam; }
    // Whether `spalten` are this table's columns (a row of the table declares the same list).
    bool gehoertZu(const QList<Spalte> &spalten) const;
    // Takes the needs of the titles and of these rows in; true when a column grew.
    bool messe(const QList<QWidget *> &zeilen, const QFont &kopfSchrift);
    // How much wider than declared the columns became, for the table's minimum width.
    double zuwachs() const;
    // The width below which the table scrolls sideways (tabelle::kleinsteTabellenBreite of the
    // measured columns).
    double kleinsteBreite() const;

private:
    void setzeBedarf(int spalte, int bedarf);

    QList<Spalte> m_deklariert;
    QList<Spalte> m_wirksam;
    int m_kopfInnenH;
    // What the titles need in the header's font, measured once per font.
    std::optional<QFont> m_titelSchrift;
    QList<std::optional<int>> m_titelBedarf;
};

// A widget that holds a table's SpaltenMass (a card table, a page table): its header and rows
// find it among their ancestors.
class SpaltenTraeger
{
public:
    virtual ~SpaltenTraeger() = default;
    virtual const SpaltenMass &spaltenMass() const = 0;
};

namespace tabelle {

// The columns that a row or header declaring `spalten` lays out: its table's, grown to their
// content, or `spalten` themselves outside such a table.
const QList<Spalte> &wirksameSpalten(const QWidget *w, const QList<Spalte> &spalten);

} // namespace tabelle

// The layout of a table row: each widget in the cell of its column (or across several columns),
// inside the inner spacing, whose right side grows by the column's `abstand`. A widget is as
// wide as it wants up to the cell's width, at the cell's left or, in a right-aligned column, its
// right; widgets are centred vertically; the row is as high as its highest cell. Header, rows and any row of a
// screen's own (with cells spanning columns) place their cells through it.
class ZellenLayout : public QLayout
{
public:
    ZellenLayout(QList<Spalte> spalten, QMargins innen, QWidget *parent = nullptr);
    ~ZellenLayout() override;

    // The widget for the next column, spanning `spanne` columns.
    void fuegeZelleHinzu(QWidget *w, int spanne = 1);
    // Removes and deletes every cell widget.
    void leere();
    const QList<Spalte> &spalten() const { return m_spalten; }
    // Per column, what its one cell (not spanning others) needs at least (0 for none).
    QList<int> inhaltsBreiten() const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int i) const override;
    QLayoutItem *takeAt(int i) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &r) override;

private:
    struct Zelle
    {
        QLayoutItem *item;
        int spalte;
        int spanne;
        bool linksFest = false; // added by QLayout's generic calls: at the left at its own width
    };
    QRect inhalt(const QList<tabelle::ZellenPlatz> &plaetze, const Zelle &z, int y, int hoehe) const;
    // A cell that fills its column or stands at its column's side.
    void richteAus(const Zelle &z) const;
    int hoehe(int breite, QList<tabelle::ZellenPlatz> *plaetze = nullptr) const;
    int zellenHoehe(const Zelle &z, int breite) const;

    QList<Spalte> m_spalten;
    QMargins m_innen;
    QList<Zelle> m_zellen;
    int m_naechsteSpalte = 0;
};

// The header row of a table: the column titles in small grey capitals on the header
// background, with a rule below. Painted, not built from widgets.
class TabellenKopf : public QWidget
{
    Q_OBJECT
public:
    explicit TabellenKopf(QList<Spalte> spalten, bool kompakt = false, QWidget *parent = nullptr);

    const QList<Spalte> &spalten() const { return m_spalten; }
    bool kompakt() const { return m_kompakt; }
    const QFont &schrift() const { return m_schrift; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Where columns stand under others, their titles do too: a line per cell of the highest stack.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int breite) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int zeilenHoehe() const;
    int innenV() const { return m_kompakt ? 7 : 9; }

    QList<Spalte> m_spalten;
    bool m_kompakt;
    QFont m_schrift;
    // Each column's title as drawn (upper case) and its width, measured once: the header is
    // painted anew on every scroll step of its page.
    QList<std::pair<QString, int>> m_titel;
};

} // namespace quorvel

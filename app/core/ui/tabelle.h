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
};

// The state of a body row; every row of the client is `normal`, without a coloured edge.
enum class ZeilenZustand { normal };

namespace tabelle {

// The width below which a table scrolls sideways: per column its fixed width (for a share
// column 120, or its `mindest` where that is more), the cell's inner spacing `innenH` on both sides (12 unless
// the table's cells use less), and its `abstand`.
double mindestTabellenBreite(const QList<Spalte> &spalten, int innenH = 12);

// Where the cell of each column lies in a row `breite` wide, with `innenH` inner spacing left
// and right: a fixed column takes `breite` + 2 × `innenH` (its `abstand` inside that), the share
// columns divide what is left by their `flex`.
struct ZellenPlatz
{
    int x;
    int breite;
};
QList<ZellenPlatz> zellenPlaetze(const QList<Spalte> &spalten, int breite, int innenH);

// The nearest vertical scroll view around `w`, whose visible part decides what of a table is
// shown (one that scrolls only sideways does not count); nullptr when there is none.
QAbstractScrollArea *vertikalerRollbereich(const QWidget *w);

// The least width the content of a cell needs: a button its whole label, a number whole, a
// text that wraps its longest word (a one-line text may be cut with an ellipsis).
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

private:
    void setzeBedarf(int spalte, int bedarf);

    QList<Spalte> m_deklariert;
    QList<Spalte> m_wirksam;
    int m_kopfInnenH;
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

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QList<Spalte> m_spalten;
    bool m_kompakt;
    QFont m_schrift;
};

} // namespace quorvel

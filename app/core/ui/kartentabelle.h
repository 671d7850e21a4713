#pragma once

#include "tabelle.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QAbstractScrollArea;
class QScrollArea;
class QVBoxLayout;

namespace quorvel {

class QuerRoller;
class TabellenKopf;
class ZeilenStapel;

// A table inside a card: the header above the rows, and while the page scrolls the header stays
// at the top of the visible part as long as any row of the table is below it; it leaves with
// the table's last row. Narrower than its columns ask, the columns give way as
// tabelle::zellenPlaetze says (texts first, then what fixed columns have beyond their
// content); narrower than that, the table keeps that width and scrolls sideways.
//
// The rows are a ZeilenStapel: hand it widgets (`setzeZeilen`) for a short table, or a source
// (`setzeQuelle`, `setzeDaten`) for a long one, whose rows are then built as they come into
// view.
class KartenTabelle : public QWidget, public SpaltenTraeger
{
    Q_OBJECT
public:
    explicit KartenTabelle(QList<Spalte> spalten, const QList<QWidget *> &zeilen = {}, QWidget *parent = nullptr);
    // With the compact header (smaller titles, 5 px cell spacing), for tables of input cells.
    // `mindestBreite` replaces the kit's count of the width below which the table scrolls
    // sideways (what is left when its columns gave way), for a table of input cells whose
    // columns keep their widths.
    KartenTabelle(QList<Spalte> spalten, bool kompakterKopf, std::optional<double> mindestBreite = {}, QWidget *parent = nullptr);

    const QList<Spalte> &spalten() const { return m_spalten; }
    TabellenKopf *kopf() const { return m_kopf; }
    ZeilenStapel *zeilen() const { return m_zeilen; }
    QuerRoller *roller() const { return m_roller; }
    // How far the header is moved down from the table's top right now.
    int kopfVersatz() const;
    // The width below which the table scrolls sideways.
    double mindestBreite() const;
    // As wide as every column at its given width (or its content's, where that is more).
    QSize sizeHint() const override;
    const SpaltenMass &spaltenMass() const override { return m_mass; }

private:
    class Flaeche;

    // The columns grow to what the titles and these rows need; when one grew, every built row
    // lays its cells out anew.
    void messeSpalten(const QList<QWidget *> &zeilen);

    QList<Spalte> m_spalten;
    SpaltenMass m_mass;
    std::optional<double> m_vorgegebeneBreite;
    TabellenKopf *m_kopf;
    ZeilenStapel *m_zeilen;
    Flaeche *m_flaeche;
    QuerRoller *m_roller;
};

// The rows of a table without a header, for a short list of records inside a card: the rows
// share their columns as a card table's do, each column grown to what its cells need, so that a
// text breaks only between words and a button or number stands whole. The rows are widgets whose
// cells a ZellenLayout over the same columns places (TabellenZeile).
class ZeilenBlock : public QWidget, public SpaltenTraeger
{
    Q_OBJECT
public:
    ZeilenBlock(QList<Spalte> spalten, const QList<QWidget *> &zeilen, QWidget *parent = nullptr);

    const SpaltenMass &spaltenMass() const override { return m_mass; }

protected:
    bool event(QEvent *e) override;

private:
    void messeSpalten();

    QList<Spalte> m_spalten;
    SpaltenMass m_mass;
    QVBoxLayout *m_zeilen;
};

// A table that is the whole page body, with its own vertical scroll view: a TabellenKopf as the
// first child stays pinned at the top while the other children scroll under it. 18 px free at
// the left and right, 4 above, 24 below. Its columns give way as a card table's do; narrower
// than the minimum width (plus the 36 px of the sides), the scroll view keeps the minimum width
// and scrolls sideways.
class TabellenBereich : public QWidget, public SpaltenTraeger
{
    Q_OBJECT
public:
    TabellenBereich(QList<Spalte> spalten, QList<QWidget *> kinder, QWidget *parent = nullptr);

    double mindestBreite() const;
    TabellenKopf *kopf() const { return m_kopf; }
    QScrollArea *rollbereich() const { return m_roll; }
    QuerRoller *roller() const { return m_roller; }
    // The column of children under the header (to add more later).
    QVBoxLayout *inhalt() const { return m_inhalt; }
    const SpaltenMass &spaltenMass() const override { return m_mass; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void setzeKopf();
    // Once the children that changed are laid out, before anything is painted.
    void planeMessen();
    // The columns grow to what the titles and the rows built so far need.
    void messeSpalten();
    // The columns grow to what these rows need; when one grew, every row lays its cells out anew.
    void messe(const QList<QWidget *> &zeilen);
    // The children under the header, a stack's built rows in its place.
    QList<QWidget *> zeilen() const;

    QList<Spalte> m_spalten;
    SpaltenMass m_mass;
    bool m_messenGeplant = false;
    TabellenKopf *m_kopf = nullptr;
    QScrollArea *m_roll;
    QVBoxLayout *m_inhalt;
    QuerRoller *m_roller;
};

} // namespace quorvel

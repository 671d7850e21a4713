#pragma once

#include "features/material/models/belegung.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <vector>

// The availability matrix as one model and one view: a row per article, a column per day, the
// article in the first column. Cells are painted, not built: 500 rows of 60 days cost only what
// is on screen.
namespace quorvel::material::verfuegbarkeit {

// Rows × (article + days). What a cell shows lives in roles, so that tests, the tooltip and
// assistive technology read the same texts the painting shows.
class MatrixModell final : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Rolle {
        // The cell's stable key: "zelle-fehlt" on an overbooked day.
        SchluesselRolle = Qt::UserRole + 1,
        // The article's small line: number, stock and category.
        UnterzeileRolle,
        ArtikelIdRolle,
        // The ZellenArt of a day cell, as an int.
        ArtRolle,
        // Header: the weekday and the day with its month ("Mo", "03.02.").
        WochentagRolle,
        TagRolle,
        // Header: Saturday or Sunday.
        WochenendeRolle,
    };

    explicit MatrixModell(QObject *parent = nullptr);

    void setze(QList<Zeile> zeilen, const BelegungsFilter &filter);

    const QStringList &tage() const { return m_tage; }
    const Zelle &zelle(int zeile, int tag) const { return m_zellen[size_t(zeile) * size_t(m_tage.size()) + size_t(tag)]; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<Zeile> m_zeilen;
    QStringList m_anzeigen;
    QStringList m_unterzeilen;
    BelegungsFilter m_filter;
    QStringList m_tage;
    std::vector<Zelle> m_zellen; // row by row
};

// Paints the article cell (name over its small line) and the day cells (a rounded fill, the dot
// or the missing count); every row ends in a thin rule.
class MatrixDelegat final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The header: an empty article column, then per day the weekday (red on Saturday and Sunday)
// over day and month.
class MatrixKopf final : public QHeaderView
{
    Q_OBJECT
public:
    explicit MatrixKopf(QWidget *parent = nullptr);
    // As high as the weekday above the date needs: Qt's own measure of a header counts the
    // section texts in the default font and asks for more than the header paints.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintSection(QPainter *p, const QRect &rect, int logicalIndex) const override;
};

// The matrix's view. The header stays in view while the rows scroll and moves sideways with
// them. The keyboard moves through the cells with the arrow keys; Return, Enter or Space on an
// article opens it, as a click does.
class Matrix final : public QTableView
{
    Q_OBJECT
public:
    static constexpr int artikelBreite = 240;
    static constexpr int zeilenHoehe = 38;
    static constexpr int rand = 20; // free at both sides of the matrix

    explicit Matrix(std::function<void(qint64)> oeffne, QWidget *parent = nullptr);

    // A day column's width for the width available to the matrix: what is left beside the
    // article column and the margins, shared by the days, 44 to 96 px.
    static int spaltenBreite(int verfuegbar, int tage);

    MatrixModell *modell() const { return m_modell; }
    void zeige(QList<Zeile> zeilen, const BelegungsFilter &filter);
    // The width the page gives the matrix (margins included).
    void setzeVerfuegbar(int breite);
    int tagesBreite() const { return m_tagesBreite; }
    // Article column and days side by side.
    int inhaltsBreite() const;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void ordneSpalten();

    MatrixModell *m_modell;
    std::function<void(qint64)> m_oeffne;
    int m_verfuegbar = 0;
    int m_tagesBreite = 96;
};

} // namespace quorvel::material::verfuegbarkeit

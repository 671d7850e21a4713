/*
 * Measures what plain Qt needs to scroll a table, as a yardstick for the program's own pages.
 * rolleBoden builds a Tabellenboden, whose constructor fills and shows the window at once, then
 * hands its scroll bar to rolleDurch, which drives the steps and writes most counters. The view
 * asks the model for each cell it paints and the model calls the caller's function, so that
 * function's cost is part of the measured time.
 */
#pragma once

#include "bench_hilfe.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QSize>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>

namespace quorvel::bench {

// The floor of a scrolling table: a plain QTableView with the same rows, columns and texts in
// a window of the same size, rows as high as the page's on average, scrolled by pixels as the
// page is.
class Tabellenboden
{
public:
    using Text = std::function<QString(int zeile, int spalte)>;

    Tabellenboden(int zeilen, QStringList titel, Text text, QSize fenster, int zeilenHoehe)
        : m_modell(zeilen, std::move(titel), std::move(text))
    {
        auto *layout = new QVBoxLayout(&m_fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        m_sicht = new QTableView;
        m_sicht->setModel(&m_modell);
        // The scroll bar then counts pixels, as rolleDurch expects: its step of 120 moves three
        // rows of 40 px, where scrolling per item would jump 120 rows.
        m_sicht->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_sicht->verticalHeader()->hide();
        m_sicht->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        m_sicht->verticalHeader()->setDefaultSectionSize(zeilenHoehe);
        m_sicht->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        m_sicht->setWordWrap(false);
        // Makes m_fenster the parent of the view, which is deleted with it; m_sicht owns nothing.
        layout->addWidget(m_sicht);
        m_fenster.resize(fenster);
        m_fenster.show();
        beruhige();
    }

    QScrollBar *leiste() const { return m_sicht->verticalScrollBar(); }

private:
    class Modell final : public QAbstractTableModel
    {
    public:
        Modell(int zeilen, QStringList titel, Text text) : m_zeilen(zeilen), m_titel(std::move(titel)), m_text(std::move(text)) {}
        // A table has nothing below its cells, so a valid parent gets 0.
        int rowCount(const QModelIndex &eltern) const override { return eltern.isValid() ? 0 : m_zeilen; }
        int columnCount(const QModelIndex &eltern) const override { return eltern.isValid() ? 0 : int(m_titel.size()); }
        QVariant data(const QModelIndex &index, int rolle) const override
        {
            // Fonts, colours and alignment are asked for by other roles; the empty answer leaves
            // them to the defaults.
            if (rolle != Qt::DisplayRole)
                return {};
            return m_text(index.row(), index.column());
        }
        QVariant headerData(int abschnitt, Qt::Orientation richtung, int rolle) const override
        {
            if (rolle != Qt::DisplayRole || richtung != Qt::Horizontal)
                return {};
            return m_titel.value(abschnitt);
        }

    private:
        int m_zeilen;
        QStringList m_titel;
        Text m_text;
    };

    // Declared before m_fenster and so destroyed after it: the view goes while its model still
    // lives.
    Modell m_modell;
    QWidget m_fenster;
    QTableView *m_sicht;
};

// Scrolls the floor through as rolleDurch scrolls a page.
inline void rolleBoden(benchmark::State &state, int zeilen, QStringList titel, Tabellenboden::Text text, QSize fenster,
                       int zeilenHoehe)
{
    Tabellenboden boden(zeilen, std::move(titel), std::move(text), fenster, zeilenHoehe);
    // No `gebaut` is passed, so "hoechstensGebaut" is not reported for the floor.
    rolleDurch(state, boden.leiste());
    state.counters["zeilenHoehe"] = zeilenHoehe;
}

} // namespace quorvel::bench

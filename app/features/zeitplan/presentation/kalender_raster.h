#pragma once

#include "core/ui/klickflaeche.h"
#include "features/zeitplan/models/kalender.h"

#include <QList>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <utility>

namespace quorvel {

class KalenderDiagramm;

// One row of the detail grid: a group ("Technik (3)") or an article or crew demand.
struct RasterReihe
{
    bool gruppe = false;
    QString text; // a group's text
    int zeile = -1; // a data row's index in the calendar's rows
    int y = 0;      // below the day header
    int hoehe = 0;
};

// The rows in their order: material under "Technik (n)", crew under "Personal (n)", else the
// one group "Noch nichts eingeplant"; rows of any other kind are not shown.
QList<RasterReihe> rasterReihen(const Kalender &kalender);

// A bar as the grid draws it, in the coordinates of the whole grid (x from the period's first
// day, y from the top of the rows).
struct GemalterBalken
{
    QRectF rechteck;
    QString art;
    QString text;
    QString hinweis;
    int reihe = 0;
};

// One cell of the day header.
struct TagZelle
{
    int index = 0;
    QString wochentag;
    QString tag;   // "7."
    QString monat; // "Apr" on the first of a month and in the first column, else empty
    QRgb grund = 0; // 0: none
    // Where the texts stand: the x of their middle in the header and the scale that fits them
    // to the day's width. A day cut by the grid's edge names itself in the part in view; where
    // that part is too narrow for its texts, it shows none (no middle).
    std::optional<double> textMitte;
    double massstab = 1;
};

// Where a text `breite` wide stands on a day or a bar that runs from `links` to `rechts` in a
// grid of which the part from 0 to `sicht` is in view, keeping `rand` free on either side: the x
// of its middle. Centred on the span while the span is in view whole; where an edge of the grid
// cuts the span, pushed into the part in view, and nothing when that part cannot hold it whole.
std::optional<double> textMitteImBlick(double links, double rechts, double sicht, double breite, double rand = 0);

// The rich tooltip of a bar: the row's name in bold, then its lines; server texts escaped.
QString balkenHinweis(const KalenderZeile &zeile, const Einsatz &einsatz);

namespace kalender_raster {
inline constexpr int kopfHoehe = 40;
inline constexpr int gruppenHoehe = 26;
inline constexpr int zeilenHoehe = 38;
inline constexpr int namenBreite = 220;
} // namespace kalender_raster

// The name column: "ZEILE" level with the day header, then one cell per row.
class NamenSpalte final : public QWidget
{
    Q_OBJECT
public:
    explicit NamenSpalte(KalenderDiagramm *diagramm, QWidget *parent = nullptr);

    void setzeReihen(const QList<RasterReihe> &reihen);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private:
    KalenderDiagramm *m_diagramm;
    QList<RasterReihe> m_reihen;
};

// The day header: weekday, day and month of each visible day.
class TagKopf final : public QWidget
{
    Q_OBJECT
public:
    explicit TagKopf(KalenderDiagramm *diagramm, QWidget *parent = nullptr);

    // The cells of the days in view.
    QList<TagZelle> zellen() const;

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    KalenderDiagramm *m_diagramm;
};

// The rows of the grid, painted in one widget: weekends, the execution band, group fills and
// bars, milestone lines and today. Only the days in view and the rows in the exposed rectangle
// are painted. With the focus, Left and Right scroll by a day, Home and End to the ends.
class RasterZeilen final : public Klickflaeche
{
    Q_OBJECT
public:
    explicit RasterZeilen(KalenderDiagramm *diagramm, QWidget *parent = nullptr);

    void setzeReihen(const QList<RasterReihe> &reihen);
    const QList<RasterReihe> &reihen() const { return m_reihen; }
    // Every bar of every row.
    QList<GemalterBalken> balken() const;
    // The days and rows of the last paint (first and last index each).
    std::pair<int, int> gemalteTage() const { return m_gemalteTage; }
    std::pair<int, int> gemalteReihen() const { return m_gemalteReihen; }
    // The first and last day index in view; (0, -1) when none.
    static std::pair<int, int> sichtbareTage(const KalenderDiagramm &diagramm);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    // The bars of a row; the tooltips only when asked, since painting needs none.
    QList<GemalterBalken> balkenVon(int reihe, bool mitHinweis = true) const;

    // Where a bar lies in whole days, read once per calendar.
    struct BalkenTage
    {
        int start;
        int tage;
    };

    KalenderDiagramm *m_diagramm;
    QList<RasterReihe> m_reihen;
    QList<QList<BalkenTage>> m_tage;
    std::pair<int, int> m_gemalteTage{0, -1};
    std::pair<int, int> m_gemalteReihen{0, -1};
};

} // namespace quorvel

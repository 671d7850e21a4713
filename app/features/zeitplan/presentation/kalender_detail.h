#pragma once

#include <QWidget>

class QLabel;
class QScrollBar;

namespace quorvel {

class KalenderDiagramm;
class Knopf;
class NamenSpalte;
class RasterZeilen;
class SegmentWahl;
class TagKopf;

// The lower half of the full chart, "Technik und Personal": the head with the visible range,
// the jumps, the refresh and the zoom; the name column beside the day grid with its scroll bar;
// the legend of the bar kinds.
class KalenderDetail : public QWidget
{
    Q_OBJECT
public:
    explicit KalenderDetail(KalenderDiagramm *diagramm, QWidget *parent = nullptr);

    QScrollBar *leiste() const { return m_leiste; }
    // Whether the grid has been laid out (its scroll position exists).
    bool ausgelegt() const { return m_ausgelegt; }
    void setzeAusgelegt() { m_ausgelegt = true; }

    QString bereichText() const;
    NamenSpalte *namen() const { return m_namen; }
    TagKopf *tagKopf() const { return m_tagKopf; }
    RasterZeilen *zeilen() const { return m_zeilen; }
    QWidget *raster() const { return m_raster; }
    Knopf *aktualisierenKnopf() const { return m_aktualisieren; }

private:
    void zeigeDaten();
    void zeigeLage();

    KalenderDiagramm *m_diagramm;
    QLabel *m_bereich;
    Knopf *m_aktualisieren;
    SegmentWahl *m_zoom;
    NamenSpalte *m_namen;
    TagKopf *m_tagKopf;
    RasterZeilen *m_zeilen;
    QWidget *m_raster;
    QScrollBar *m_leiste;
    bool m_ausgelegt = false;
    const void *m_kalenderStand = nullptr;
};

} // namespace quorvel

#pragma once

#include "core/ui/klickflaeche.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace quorvel {

class KalenderDiagramm;

// What the overview strip draws at a width: tests read it, painting and clicks use it.
struct UebersichtPlan
{
    struct Monat
    {
        double x;
        QString text;
    };
    // A phase bar or a milestone (diamond and name).
    struct Stueck
    {
        QRectF rechteck;
        QString name; // as drawn; empty when it does not fit (a phase) or found no lane (a milestone)
        QString hinweis;
        QString tag;  // where a click jumps
        bool phase = true;
        int spur = 0; // a milestone's lane
        QString art;
        bool wichtig = false;
    };

    QList<Monat> monate;
    QList<Stueck> phasen;
    QList<Stueck> meilensteine;
    std::optional<QRectF> fenster;
    std::optional<double> heute;
};

// The project period in one strip: months, phase bars, milestone lanes, the window of the
// detail grid and today. A tap jumps the grid to that day, a drag scrolls it; in the strip form
// only phases and milestones react. With the keyboard, Left and Right mark a phase or a
// milestone and Return acts as its click.
class UebersichtFeld final : public Klickflaeche
{
    Q_OBJECT
public:
    explicit UebersichtFeld(KalenderDiagramm *diagramm, QWidget *parent = nullptr);

    UebersichtPlan plan() const;
    static UebersichtPlan plane(const KalenderDiagramm &diagramm, double breite, const QFontMetricsF &schrift);
    // The marked phase or milestone (keyboard), -1 for none; in the order of their left edge.
    int markiert() const { return m_markiert; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void zeige();
    void tippe();
    QList<UebersichtPlan::Stueck> stuecke(const UebersichtPlan &plan) const;
    std::optional<UebersichtPlan::Stueck> treffer(const UebersichtPlan &plan, QPointF punkt) const;
    void handle(const UebersichtPlan::Stueck &stueck);

    KalenderDiagramm *m_diagramm;
    int m_markiert = -1;
    std::optional<QPointF> m_klick;
    std::optional<double> m_zugX;
    double m_gezogen = 0;
};

} // namespace quorvel

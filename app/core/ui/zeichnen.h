#pragma once

#include <QColor>
#include <QRect>
#include <QRectF>

class QBrush;
class QEvent;
class QLinearGradient;
class QPainter;
class QPainterPath;
class QWidget;

// Painting steps that several controls share.
namespace quorvel::zeichnen {

// A soft shadow of a rounded rectangle, as a box shadow with colour, vertical offset and blur
// radius. Drawn from small cached pieces and only where it meets `freigelegt` (the part a paint
// event asks for), so that it costs what is painted, however long the rectangle. With
// `innenVerdeckt` the caller covers `rechteck` with an opaque rounded rectangle of the same
// radius, and what lies under it is left out.
void schatten(QPainter &p, const QRectF &rechteck, qreal radius, QRgb farbe, qreal dy, qreal unschaerfe,
              const QRect &freigelegt, bool innenVerdeckt = false);

// Fills `rechteck` band by band, 64 lines at a time: one fill of a tall area would have Qt's
// raster engine start its thread pool, which costs a first screen more than the fill.
void fuelleInBaendern(QPainter &p, const QRectF &rechteck, const QBrush &pinsel);
// Fills `pfad` the same way, 12 lines at a time: an antialiased outline gives many more pieces
// per line than a rectangle.
void fuelleInBaendern(QPainter &p, const QPainterPath &pfad, const QBrush &pinsel);

// Fills a rounded rectangle as an antialiasing painter without a pen draws it
// (QPainter::drawRoundedRect), pixel for pixel, at less cost for a tall one: only the rows of
// its corners are filled along the curves, those between them as a plain rectangle. Off the
// pixel grid, or on a painter that scales or turns, it is drawn as is.
void fuelleAbgerundet(QPainter &p, const QRectF &rechteck, qreal radius, const QBrush &pinsel);

// Fills `bereich` with a linear gradient as Qt's fill does (its stops, in the painter's
// coordinates, padded beyond its ends), but works out the colours of one line only: every row
// is that line moved along, copied in (at most half a pixel off). On a painter that scales or
// turns, or for another kind of gradient, it is filled band by band.
void fuelleVerlauf(QPainter &p, const QRect &bereich, const QLinearGradient &verlauf);

// What to draw of `rechteck`, a rounded rectangle of corner radius `radius`, for a paint of
// `freigelegt`: the rectangle cut where it lies more than twice the radius (and an outline's
// width) away from that part. A rounded rectangle drawn from it looks as the whole one wherever
// it can be seen (a cut closer than twice the radius would shrink the corners that remain),
// and a tall shape costs only its visible part. Empty when nothing of it can be seen.
QRectF sichtbarerTeil(const QRectF &rechteck, const QRect &freigelegt, qreal radius);

// Whether a widget shows a focus ring: it has the focus and the user moves it with the keyboard.
bool zeigtFokus(const QWidget *w);

// The colour that lies behind a widget: that of the nearest ancestor that paints its background.
QColor hintergrundHinter(const QWidget *w);

// For a control that paints everything itself, in its own font and colours, from an event(): takes
// the Polish event without the style's polish, and says whether `e` was that event. Under the
// app's style sheet a widget's polish matches the sheet's rules against it and reads the style
// sheet of each of its ancestors, which costs a table row of such controls more than making
// them; the sheet gives them nothing.
bool ohneStilPoliert(QWidget *w, const QEvent *e);

} // namespace quorvel::zeichnen

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// A soft shadow under a widget that has no room to paint one itself (a panel laid over the
// window, the snack bar), which paints an opaque rounded rectangle of `radius` over its whole
// rectangle: it lies just below the widget in the same parent, follows its place, size and
// visibility, leaves out what the widget covers and never takes a click.
class Schattenwurf : public QWidget
{
public:
    struct Schicht
    {
        QRgb farbe;
        qreal dy;
        qreal unschaerfe;
    };

    Schattenwurf(QWidget *ziel, qreal radius, QList<Schicht> schichten);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;
    void paintEvent(QPaintEvent *) override;

private:
    void folge();

    QPointer<QWidget> m_ziel;
    qreal m_radius;
    QList<Schicht> m_schichten;
    int m_rand = 0;
};

} // namespace quorvel

#pragma once

#include <QColor>
#include <QRectF>

class QPainter;
class QWidget;

// Painting steps that several controls share.
namespace quorvel::zeichnen {

// A soft shadow of a rounded rectangle, as a box shadow with colour, vertical offset and blur
// radius. Drawn from a small cached image, so it is cheap to paint on every frame.
void schatten(QPainter &p, const QRectF &rechteck, qreal radius, QRgb farbe, qreal dy, qreal unschaerfe);

// Whether a widget shows a focus ring: it has the focus and the user moves it with the keyboard.
bool zeigtFokus(const QWidget *w);

// The colour that lies behind a widget: that of the nearest ancestor that paints its background.
QColor hintergrundHinter(const QWidget *w);

} // namespace quorvel::zeichnen

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quorvel {

// A soft shadow under a widget that has no room to paint one itself (a panel laid over the
// window, the snack bar): it lies just below the widget in the same parent and follows its
// place, size and visibility, and never takes a click.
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

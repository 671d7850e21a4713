#pragma once

#include <QIcon>
#include <QPainter>
#include <QPointF>
#include <QWidget>

namespace quorvel {

// The product's logo mark: a dark rounded square with an open ring and a blue dot in its gap.
class QuorvelZeichen : public QWidget
{
    Q_OBJECT
public:
    explicit QuorvelZeichen(int groesse = 20, QWidget *parent = nullptr);

    // The drawing's measures for a side of `breite`.
    struct Masse
    {
        qreal eckenRadius;
        QPointF ringMitte;
        qreal ringRadius;
        qreal ringBreite;
        QPointF punktMitte;
        qreal punktRadius;
    };
    static Masse masse(qreal breite);
    // Draws the mark into the square of side `breite` at the painter's origin; the program's
    // window icon is drawn with it too.
    static void zeichne(QPainter &p, qreal breite);
    // The mark as the program's icon: each size is drawn when the desktop first asks for it.
    static QIcon symbol();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    int m_groesse;
};

} // namespace quorvel

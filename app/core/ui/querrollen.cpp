/*
 * Turns wheel events on a scroll area's viewport into sideways movement; the filter consumes them,
 * so the area does not handle them itself.
 */
#include "querrollen.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace quorvel {

namespace {

class QuerRollen final : public QObject
{
public:
    explicit QuerRollen(QScrollArea *bereich) : QObject(bereich), m_bereich(bereich) {}

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::Wheel)
            return false;
        auto *rad = static_cast<QWheelEvent *>(e);
        // A sideways turn wins over a vertical one. One notch of 120 moves the bar by 60.
        const int schritt = rad->angleDelta().x() != 0 ? rad->angleDelta().x() : rad->angleDelta().y();
        auto *leiste = m_bereich->horizontalScrollBar();
        leiste->setValue(leiste->value() - schritt / 2);
        return true;
    }

private:
    QScrollArea *m_bereich;
};

} // namespace

void rolleQuer(QScrollArea *bereich)
{
    // The filter is a child of the area and is deleted with it.
    bereich->viewport()->installEventFilter(new QuerRollen(bereich));
}

} // namespace quorvel

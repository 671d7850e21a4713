#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

namespace quorvel::test {

// The colour of one pixel of a widget as drawn.
inline QColor bildpunkt(QWidget *w, QPoint punkt)
{
    return w->grab().toImage().pixelColor(punkt * w->devicePixelRatioF());
}

// Lets posted layout requests and deferred deletions run.
inline void aufraeumen()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace quorvel::test

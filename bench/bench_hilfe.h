#pragma once

#include <QCoreApplication>
#include <QEvent>

namespace quorvel::bench {

// Lets the event loop do what a change left for it: posted events, deferred deletes, layout
// and painting.
inline void beruhige()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace quorvel::bench

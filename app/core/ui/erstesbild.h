#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <functional>
#include <utility>

namespace quorvel {

// Runs `f` once, in the turn of the event loop after `w` was first painted: for work that the
// first screen does not show (a request whose answer comes long after), so that the screen does
// not wait for it. Nothing runs when `w` goes before it is painted.
inline void nachDemErstenBild(QWidget *w, std::function<void()> f)
{
    class Wache final : public QObject
    {
    public:
        Wache(QWidget *w, std::function<void()> f) : QObject(w), m_f(std::move(f)) { w->installEventFilter(this); }

    protected:
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (o == parent() && e->type() == QEvent::Paint) {
                o->removeEventFilter(this);
                QMetaObject::invokeMethod(o, std::move(m_f), Qt::QueuedConnection);
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_f;
    };
    new Wache(w, std::move(f));
}

} // namespace quorvel

/*
 * Backs the clock interface with Qt: the time comes from the system in UTC, and a timer is a
 * QTimer held by the returned object, so destroying that object ends the callbacks.
 */
#include "uhr.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace quorvel {

namespace {

class QtWecker final : public Wecker
{
public:
    QtWecker(qint64 ms, std::function<void()> aktion, bool wiederholen)
    {
        m_timer.setSingleShot(!wiederholen);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(aktion));
        // QTimer takes an int, so a negative delay becomes 0 and one beyond about 24.8 days is cut
        // to that.
        m_timer.start(static_cast<int>(std::clamp<qint64>(ms, 0, std::numeric_limits<int>::max())));
    }

private:
    QTimer m_timer;
};

SystemUhr &systemUhr()
{
    static SystemUhr uhr;
    return uhr;
}

Uhr *g_aktuelleUhr = nullptr;

} // namespace

Uhr &Uhr::aktuell()
{
    return g_aktuelleUhr ? *g_aktuelleUhr : systemUhr();
}

void Uhr::setzeAktuell(Uhr *uhr)
{
    g_aktuelleUhr = uhr;
}

QDateTime SystemUhr::jetzt() const
{
    return QDateTime::currentDateTimeUtc();
}

std::unique_ptr<Wecker> SystemUhr::wecke(qint64 ms, std::function<void()> aktion, bool wiederholen)
{
    return std::make_unique<QtWecker>(ms, std::move(aktion), wiederholen);
}

} // namespace quorvel

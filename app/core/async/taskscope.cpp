/*
 * Ties coroutines to the life of a scope: ending a TaskScope marks its shared state dead and
 * cancels the waits registered there, while laufe sees a task to its end and logs what it throws,
 * except a cancel.
 */
#include "taskscope.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

Q_LOGGING_CATEGORY(quorvelLog, "quorvel")

namespace quorvel {
namespace detail {

namespace {
thread_local std::shared_ptr<ScopeZustand> t_aktuell;
}

void ScopeZustand::beende()
{
    if (!lebendig)
        return;
    // Set before any wait is cancelled, so that a call leading back here returns at the check
    // above.
    lebendig = false;
    // A cancelled wait unregisters itself, so work on a copy.
    const auto stellen = std::move(wartende);
    wartende.clear();
    for (WarteStelle *stelle : stellen)
        stelle->abbrechen();
}

std::shared_ptr<ScopeZustand> ScopeZustand::aktuell()
{
    return t_aktuell;
}

// Each guard puts back the scope it found, so nested guards must end in reverse order.
AktuellerScope::AktuellerScope(std::shared_ptr<ScopeZustand> zustand)
    : m_vorher(std::exchange(t_aktuell, std::move(zustand)))
{
}

AktuellerScope::~AktuellerScope()
{
    t_aktuell = std::move(m_vorher);
}

QCoro::Task<> laufe(QCoro::Task<> aufgabe, std::shared_ptr<void> halter,
                    std::shared_ptr<ScopeZustand> zustand, QString fehlertext)
{
    try {
        co_await aufgabe;
    } catch (const Abgebrochen &) {
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << fehlertext + QStringLiteral(": ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(quorvelLog).noquote() << fehlertext + QStringLiteral(": unbekannter Fehler");
    }
    halter.reset();
}

} // namespace detail

TaskScope::TaskScope(QString beschreibung)
    : m_zustand(std::make_shared<detail::ScopeZustand>(std::move(beschreibung)))
{
}

TaskScope::~TaskScope()
{
    m_zustand->beende();
}

void TaskScope::abbrechen()
{
    m_zustand->beende();
    // An ended state never comes alive again; later work needs a fresh one under the same
    // description.
    m_zustand = std::make_shared<detail::ScopeZustand>(m_zustand->beschreibung);
}

namespace {

// Holds the run's scope as a child of the application, so that it ends with it.
class LaufArbeit final : public QObject
{
public:
    using QObject::QObject;
    TaskScope scope{QStringLiteral("Unerwarteter Fehler")};
};

} // namespace

TaskScope &laufScope()
{
    static QPointer<LaufArbeit> arbeit;
    // The pointer turns null when the application deletes its child, so a later application gets a
    // new scope.
    if (!arbeit)
        arbeit = new LaufArbeit(QCoreApplication::instance());
    return arbeit->scope;
}

} // namespace quorvel

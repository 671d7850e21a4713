/*
 * Sends the window commands to the host through one shared coroutine, which catches the channel's
 * errors.
 */
#include "fenster.h"

#include "core/async/taskscope.h"
#include "kanal.h"

namespace quorvel {

QCoro::Task<> Fenster::ziehen()
{
    return _ruf(QStringLiteral("ziehen"));
}

QCoro::Task<> Fenster::doppelklick()
{
    return _ruf(QStringLiteral("doppelklick"));
}

// `methode` is taken by value so that the suspended coroutine has its own copy for the call and
// the log line.
QCoro::Task<> Fenster::_ruf(QString methode)
{
    const MethodenKanal kanal(kanalName);
    try {
        co_await kanal.rufe(methode);
    } catch (const KeinHandler &) {
        // The app runs without its host.
    } catch (const PlattformFehler &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Fenster.") + methode + QStringLiteral(": ") + e.nachricht;
    }
}

} // namespace quorvel

/*
 * Sorts a failed save by exception type: validation messages are returned for the caller to place,
 * while other failures are announced to the user and yield an empty list.
 */
#include "verwaltung_formular.h"

#include "core/api/apiexception.h"
#include "core/async/taskscope.h"
#include "core/ui/aktion.h"

namespace quorvel::verwaltung_formular {

QStringList zeigeSpeicherfehler(QWidget *kontext, std::exception_ptr fehler, const QString &was)
{
    try {
        // Needs a non-null `fehler`; rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(fehler);
    } catch (const ApiException &e) {
        // A validation error without messages falls through to the notice, so it does not pass
        // silently.
        if (e.error() == QLatin1String("validation") && !e.messages().isEmpty())
            return e.messages();
        aktion::melde(kontext, e.displayMessage());
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << was + QStringLiteral(" nicht gespeichert: ") + QString::fromUtf8(e.what());
        aktion::melde(kontext, QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."));
    } catch (...) {
        qCWarning(quorvelLog).noquote() << was + QStringLiteral(" nicht gespeichert: unbekannter Fehler");
        aktion::melde(kontext, QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."));
    }
    return {};
}

} // namespace quorvel::verwaltung_formular

#pragma once

#include "core/api/apiexception.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <optional>
#include <type_traits>

namespace quorvel::einmalig {

// A new idempotency key: a random version 4 UUID in lower case, from the system's
// cryptographically secure source.
QString neuerSchluessel();

// Asks whether to repeat a write that got no answer ("network_error") or is still running on
// the server ("in_arbeit"). True only for "Erneut versuchen".
QCoro::Task<bool> frageNochmal(QWidget *context, ApiException fehler);

// The dialog of that question with other words: "Abbrechen" and "Erneut versuchen" under
// `titel` and `text`; only its buttons and Escape answer it. True only for "Erneut versuchen".
QCoro::Task<bool> frageWiederholen(QWidget *context, QString titel, QString text);

// Whether the screen that started a write is still shown.
bool nochDa(const QPointer<QWidget> &context);

// Runs a write that must not happen twice. `vorgang(schluessel)` returns the write's task and
// must pass the key to ApiClient::post or hochladen as `idempotenzSchluessel`. When the server
// could not be reached or is still at work, the user is asked whether to repeat it, and the
// repetition carries the same key; any other failure, and a cancel, fail with the exception of
// the last attempt. A screen that may start the same write again after a failure passes a key
// it made once with neuerSchluessel.
//
// `vorgang` is kept for the whole call, so it may capture what it needs.
template<class F, class T = typename std::invoke_result_t<F &, QString>::value_type>
QCoro::Task<T> einmalig(QWidget *context, F vorgang, QString schluessel = QString())
{
    const QString key = schluessel.isEmpty() ? neuerSchluessel() : schluessel;
    const QPointer<QWidget> bildschirm(context);
    for (;;) {
        std::exception_ptr letzter;
        std::optional<ApiException> fehler;
        try {
            if constexpr (std::is_void_v<T>) {
                co_await vorgang(key);
                co_return;
            } else {
                T ergebnis = co_await vorgang(key);
                co_return ergebnis;
            }
        } catch (const ApiException &e) {
            if (!e.wiederholbar())
                throw;
            letzter = std::current_exception();
            fehler.emplace(e);
        }
        if (!nochDa(bildschirm))
            std::rethrow_exception(letzter);
        const bool nochmal = co_await frageNochmal(bildschirm.data(), *fehler);
        if (!nochmal)
            std::rethrow_exception(letzter);
    }
}

} // namespace quorvel::einmalig

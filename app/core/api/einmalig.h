#pragma once

#include "core/api/apiclient.h"
#include "core/api/apiexception.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDataStream>
#include <QIODevice>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <memory>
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

// What the end of one attempt of a write says, by the one rule that every write of the app
// follows:
// - `erledigt`: the server carried it out: a success, or a 2xx whose answer could not be read
//   (ApiException::antwortUnlesbar, or an answer that lacks what the app reads from it:
//   FormatFehler). The screen treats it as done and reads its data again.
// - `abgelehnt`: the server refused for good and did nothing (ApiException::abgelehnt).
// - `offen`: nobody knows yet: no answer, "in_arbeit", a 5xx, any other failure.
// A key is kept while its write is `offen` and renewed after the other two.
enum class Lage { erledigt, abgelehnt, offen };

// The outcome of an attempt that failed with `fehler`; a null `fehler` is a success.
Lage lageVon(std::exception_ptr fehler);

// What the user reads after a write that was `erledigt` although its answer could not be read;
// the screen reads its data again instead of reporting a failure.
QString erledigtOhneAntwort();

// The idempotency key of one intended change, kept by the screen that may start it again: a
// second press after a time-out, a dropped connection, a 5xx, "in_arbeit" or a declined
// repetition sends the same key, so that the server carries it out at most once. After the
// write was done or refused for good, and whenever what is sent changes, the next press gets a
// new key.
//
//     const QString key = m_schluessel->fuer(koerper.alsJson());   // then after the attempt:
//     m_schluessel->nach(fehler);                                  // null for a success
class Schluesselpfand
{
public:
    // The key for sending `koerper` (what is sent, as bytes; empty for a write without body).
    QString fuer(const QByteArray &koerper = {});
    // Records how an attempt ended: `fehler` null for a success.
    void nach(std::exception_ptr fehler);
    // Forgets the key: the next press starts a new change.
    void erledigt();

private:
    QString m_schluessel;
    QByteArray m_koerper;
};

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

// The key holder of one kind of write that outlives the widget that starts it (a dialog that
// closes, a row that is built anew), named by `zweck` such as "sammelanfrage/12"; it lives for
// the run. The body passed to `fuer` tells one intended change from another.
std::shared_ptr<Schluesselpfand> pfandFuer(const QString &zweck);

// What is sent, as bytes to compare, for a write whose body a repository builds: the values the
// screen hands over, in order (anything QDataStream writes).
template<class... Teile>
QByteArray inhalt(const Teile &...teile)
{
    QByteArray bytes;
    QDataStream strom(&bytes, QIODevice::WriteOnly);
    (strom << ... << teile);
    return bytes;
}

// Sends a write that must not happen twice under the key of `pfand` for `koerper` and records
// how it ended, without asking anything: for writes whose screen shows a failure and lets the
// user press again (the next press of the same body sends the same key).
//
//     const auto pfand = einmalig::pfandFuer(QStringLiteral("aufgabe/%1").arg(projektId));
//     const JsonWert antwort = co_await einmalig::mitSchluessel(pfand, koerper.alsJson(), [&](QString key) {
//         return m_client->post(pfad, koerper, key);
//     });
template<class F, class T = typename std::invoke_result_t<F &, QString>::value_type>
QCoro::Task<T> mitSchluessel(std::shared_ptr<Schluesselpfand> pfand, QByteArray koerper, F vorgang)
{
    const QString key = pfand->fuer(koerper);
    std::exception_ptr fehler;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await vorgang(key);
            pfand->nach({});
            co_return;
        } else {
            T ergebnis = co_await vorgang(key);
            pfand->nach({});
            co_return ergebnis;
        }
    } catch (...) {
        fehler = std::current_exception();
    }
    pfand->nach(fehler);
    std::rethrow_exception(fehler);
}

// A POST that creates or sends something, under the key that `pfandFuer(pfad)` keeps for its
// body (mitSchluessel): the same press after no answer, a 5xx or "in_arbeit" is carried out once.
QCoro::Task<JsonWert> postEinmal(std::shared_ptr<ApiClient> client, QString pfad, JsonWert koerper = {},
                                 std::optional<ApiClient::Dauer> wartezeit = {});
// The same for an upload; its files and fields are what is compared.
QCoro::Task<JsonWert> hochladenEinmal(std::shared_ptr<ApiClient> client, QString pfad, ApiClient::Dateien dateien,
                                      ApiClient::Werte felder = {}, ApiClient::MehrereDateien mehrere = {},
                                      std::optional<ApiClient::Dauer> wartezeit = {});

// einmalig with the key of `pfand` for `koerper`: the kept one while an earlier attempt with
// the same body is open, else a new one. How this call ends is recorded in `pfand`.
template<class F, class T = typename std::invoke_result_t<F &, QString>::value_type>
QCoro::Task<T> einmalig(QWidget *context, F vorgang, std::shared_ptr<Schluesselpfand> pfand, QByteArray koerper)
{
    const QPointer<QWidget> bildschirm(context);
    auto wiederholt = [bildschirm, vorgang](QString key) { return einmalig(bildschirm.data(), vorgang, key); };
    if constexpr (std::is_void_v<T>) {
        co_await mitSchluessel(std::move(pfand), std::move(koerper), std::move(wiederholt));
    } else {
        T ergebnis = co_await mitSchluessel(std::move(pfand), std::move(koerper), std::move(wiederholt));
        co_return ergebnis;
    }
}

} // namespace quorvel::einmalig

#pragma once

#include "core/api/apiexception.h"
#include "core/async/taskscope.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// The routines with which a screen tells the user something or asks first. `kontext` is the
// widget that acts: messages go to its window's snack bar, questions are dialogs over its window.
namespace quorvel::aktion {

// A message for the usual time.
void melde(QWidget *kontext, const QString &text);
// A failure for the usual time, in the snack bar's red form.
void meldeFehler(QWidget *kontext, const QString &text);
// Several messages in one snack bar, one per line; nothing for none.
void meldeZeilen(QWidget *kontext, const QStringList &texte);

// Removes every message shown or waiting and shows `text` until it is closed or replaced, with
// the action "Rückgängig  Strg+Z" that runs `onUndo`.
void meldeMitRueckweg(QWidget *kontext, const QString &text, std::function<void()> onUndo);

// What a form's failed save leaves to the form.
struct Formularfehler
{
    // The messages of a "validation" refusal, for the form's error box; empty when the snack bar
    // told the failure.
    QStringList meldungen;
    // The server's answer was definite and created nothing (a refusal with a 4xx status, among
    // them "validation" and "idempotenz_konflikt", but not "in_arbeit"): only then may a form
    // make a new idempotency key.
    bool nichtsAngelegt = false;
    // The save failed at the server or on the way to it (an ApiException): a save of several
    // steps may have carried out some of them.
    bool beimServer = false;
    // The server carried the save out, but its answer could not be read (einmalig::Lage): the
    // form counts it as saved, reads its data again and makes a new key for the next change.
    bool erledigt = false;
};

// Shows why a form's save failed: a "validation" refusal with messages is handed back for the
// form's error box, any other ApiException goes to the snack bar with its German message, and
// any other error is logged as "<protokoll>: <error>" and shows `unerwartet`.
Formularfehler zeigeFormularFehler(QWidget *kontext, std::exception_ptr fehler, const QString &protokoll,
                                   const QString &unerwartet = QStringLiteral("Unerwarteter Fehler. Nicht gespeichert."));

// What a write under mitFehleranzeige gave: for an action without a result, whether it
// succeeded; otherwise its result, or nothing when it failed (a result that is itself empty,
// such as an empty optional, still counts as success).
template<class T>
using Ausgang = std::conditional_t<std::is_void_v<T>, bool, std::optional<T>>;

namespace detail {
QPointer<QWidget> meldungsleisteFuer(QWidget *kontext);
// Shows (and for unexpected errors logs) a failed write. A write that the server carried out
// although its answer could not be read runs `neuLesen` (when given) and says so.
void zeigeSchreibfehler(const QPointer<QWidget> &leiste, std::exception_ptr fehler,
                        const std::function<void()> &neuLesen = {});

// Runs `aktion` and hands back what it gave; when it fails, `bericht` gets the error and
// nothing is handed back. Abgebrochen (the owner died) passes through.
template<class T>
QCoro::Task<Ausgang<T>> mitBericht(QCoro::Task<T> aktion, std::function<void(std::exception_ptr)> bericht)
{
    std::exception_ptr fehler;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(aktion);
            co_return true;
        } else {
            T ergebnis = co_await std::move(aktion);
            co_return std::optional<T>(std::move(ergebnis));
        }
    } catch (const Abgebrochen &) {
        throw;
    } catch (...) {
        fehler = std::current_exception();
    }
    bericht(fehler);
    co_return Ausgang<T>{};
}
} // namespace detail

// Runs a write and reports its failure: an ApiException shows its German message, any other
// error is logged and shows "Unerwarteter Fehler. Die Änderung wurde nicht gespeichert." for
// 4 seconds. The messages go to the window of `kontext` as it was when the write began, also
// when `kontext` is gone by the time it fails. Abgebrochen (the owner died) passes through.
template<class T>
QCoro::Task<Ausgang<T>> mitFehleranzeige(QWidget *kontext, QCoro::Task<T> aktion)
{
    const QPointer<QWidget> leiste = detail::meldungsleisteFuer(kontext);
    return detail::mitBericht(std::move(aktion),
                              [leiste](std::exception_ptr fehler) { detail::zeigeSchreibfehler(leiste, fehler); });
}

// The same for a write whose screen shows data that the write changes: when the server carried
// the write out but its answer could not be read, the write yields nothing as after a failure,
// but `neuLesen` reads the data again (as the screen does after a success) and the user reads
// einmalig::erledigtOhneAntwort instead of an error.
template<class T>
QCoro::Task<Ausgang<T>> mitFehleranzeige(QWidget *kontext, QCoro::Task<T> aktion, std::function<void()> neuLesen)
{
    const QPointer<QWidget> leiste = detail::meldungsleisteFuer(kontext);
    return detail::mitBericht(std::move(aktion), [leiste, neuLesen](std::exception_ptr fehler) {
        detail::zeigeSchreibfehler(leiste, fehler, neuLesen);
    });
}

// Runs the save of a form and hands back what it gave (as mitFehleranzeige does), or nothing
// when it failed. A failure is reported by zeigeFormularFehler while `form` still stands, and
// then handed to `gescheitert`, where the form ends its busy state, shows the messages in its
// error box and may renew its idempotency key. Abgebrochen (the owner died) passes through.
template<class T>
QCoro::Task<Ausgang<T>> speichereFormular(QWidget *form, QCoro::Task<T> schreiben, QString protokoll, QString unerwartet,
                                          std::function<void(const Formularfehler &)> gescheitert)
{
    const QPointer<QWidget> steht(form);
    return detail::mitBericht(std::move(schreiben), [steht, protokoll, unerwartet, gescheitert](std::exception_ptr fehler) {
        if (steht)
            gescheitert(zeigeFormularFehler(steht, fehler, protokoll, unerwartet));
    });
}

// A write of a form that keeps a refusal in the form's own error box: an ApiException becomes
// the form's errors (its messages, else its German text) and the write yields nothing; any other
// failure, and a 2xx whose answer could not be read (a done write), pass on to the caller's
// error display.
template<class T>
QCoro::Task<std::optional<T>> behalteServerfehler(QCoro::Task<T> schreiben,
                                                  std::shared_ptr<std::optional<QStringList>> fehler)
{
    try {
        T antwort = co_await std::move(schreiben);
        co_return std::optional<T>(std::move(antwort));
    } catch (const ApiException &e) {
        if (e.antwortUnlesbar())
            throw;
        *fehler = e.messages().isEmpty() ? QStringList{e.displayMessage()} : e.messages();
    }
    co_return std::nullopt;
}

// Downloads a file and opens it with the system: the loader runs under mitFehleranzeige (a
// failure shows its message and ends here), then the bytes go under `dateiname` (made safe by
// datei_oeffnen) into the app's temporary folder and the system opens them. When that fails,
// "Die Datei liess sich nicht öffnen." appears while `kontext` is still shown.
QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, std::function<QCoro::Task<QByteArray>()> laden,
                                   QString dateiname);

// Asks for a confirmation: true when the user confirmed, false for "Abbrechen" or Escape. The
// confirming button is red when `gefaehrlich` is set.
QCoro::Task<bool> frageNach(QWidget *kontext, QString bestaetigen, QString text, QString titel,
                            bool gefaehrlich = false);

} // namespace quorvel::aktion

#pragma once

#include "core/api/apiexception.h"
#include "core/api/einmalig.h"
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

// What a screen needs when it asks the server for something that cannot be taken back, and
// when it fetches a file that the server makes.
namespace quorvel::belege_aktion {

// Loads a file's bytes (a PDF, an e-invoice, a preview).
using ByteLader = std::function<QCoro::Task<QByteArray>()>;

// Asks before an irreversible step: `frage` as plain text, "Abbrechen" and a filled button
// `ja` (red when `gefaehrlich`). No title; a click beside it does not close it; Escape is no.
// True only for the confirming button.
QCoro::Task<bool> bestaetigen(QWidget *kontext, QString frage, QString ja, bool gefaehrlich = false);

// The idempotency key of a keyed write (sending, fixing a number): the kit's, kept until the
// outcome is known.
using einmalig::Schluesselpfand;

// What `unumkehrbar` runs: exactly one of `aktion` and `einmal` (keyed, called with the
// idempotency key). A keyed write may bring its caller's `pfand` with the `koerper` it sends;
// without one every call makes its own key.
template<class T>
struct Unumkehrbar
{
    QString frage;
    QString ungewiss; // what the user reads when the outcome is unknown
    std::function<QCoro::Task<T>()> aktion;
    std::function<QCoro::Task<T>(QString)> einmal;
    bool gefaehrlich = false;
    std::shared_ptr<Schluesselpfand> pfand;
    QByteArray koerper;
};

namespace detail {

// The busy dialog "Einen Moment …" of one attempt: open while the object lives (neither a click
// beside it nor Escape closes it).
class Beschaeftigt
{
public:
    explicit Beschaeftigt(QWidget *fenster);
    ~Beschaeftigt();
    Beschaeftigt(const Beschaeftigt &) = delete;
    Beschaeftigt &operator=(const Beschaeftigt &) = delete;

private:
    QPointer<QWidget> m_dialog;
};

QPointer<QWidget> meldungen(QWidget *kontext);
void melde(const QPointer<QWidget> &meldungen, const QString &text);
bool offen(const QPointer<QWidget> &fenster);
// Asks whether to repeat a keyed write, with this routine's own words.
QCoro::Task<bool> nochmalVersuchen(QWidget *fenster, ApiException fehler);
// The outcome is unknown: `ungewiss` and "Verstanden".
QCoro::Task<> zeigeUngewiss(QWidget *fenster, QString ungewiss);
// Logs an unexpected error and tells the user "Unerwarteter Fehler. " and `ungewiss`.
void unerwartet(const QPointer<QWidget> &meldungen, std::exception_ptr fehler, const QString &ungewiss);

} // namespace detail

// Runs an irreversible action: asks first ("OK"), blocks the window with "Einen Moment …" while
// the server works, and turns every ending into one clear message. A keyed action that got no
// answer, or that the server still works on, may be repeated with the same key. The result, or
// nothing when the user declined, the screen was gone, or the action failed or has an unknown
// outcome (the user has been told by then). An action that the server carried out although its
// answer could not be read yields an empty result and says so.
template<class T>
QCoro::Task<std::optional<T>> unumkehrbar(QWidget *kontext, Unumkehrbar<T> a)
{
    const QPointer<QWidget> bildschirm(kontext);
    const bool ja = co_await bestaetigen(kontext, a.frage, QStringLiteral("OK"), a.gefaehrlich);
    if (!ja || !einmalig::nochDa(bildschirm))
        co_return std::nullopt;
    const QPointer<QWidget> fenster(bildschirm->window());
    const QPointer<QWidget> meldungen = detail::meldungen(kontext);
    const bool mitSchluessel = bool(a.einmal);
    QString schluessel;
    if (mitSchluessel)
        schluessel = a.pfand ? a.pfand->fuer(a.koerper) : einmalig::neuerSchluessel();
    for (;;) {
        std::optional<ApiException> fehler;
        std::exception_ptr anderer;
        {
            detail::Beschaeftigt beschaeftigt(fenster);
            std::exception_ptr ende;
            try {
                QCoro::Task<T> versuch = mitSchluessel ? a.einmal(schluessel) : a.aktion();
                T ergebnis = co_await std::move(versuch);
                if (a.pfand)
                    a.pfand->nach({});
                co_return std::optional<T>(std::move(ergebnis));
            } catch (const Abgebrochen &) {
                throw;
            } catch (const ApiException &e) {
                fehler.emplace(e);
                ende = std::current_exception();
            } catch (...) {
                anderer = std::current_exception();
                ende = anderer;
            }
            if (a.pfand)
                a.pfand->nach(ende);
            if (einmalig::lageVon(ende) == einmalig::Lage::erledigt) {
                detail::melde(meldungen, einmalig::erledigtOhneAntwort());
                T leer{};
                co_return std::optional<T>(std::move(leer));
            }
        }
        if (anderer) {
            detail::unerwartet(meldungen, anderer, a.ungewiss);
            co_return std::nullopt;
        }
        const bool netz = fehler->error() == QLatin1String("network_error");
        const bool ungewiss = netz || fehler->error() == QLatin1String("in_arbeit");
        if (mitSchluessel && ungewiss && detail::offen(fenster)) {
            const bool nochmal = co_await detail::nochmalVersuchen(fenster, *fehler);
            if (nochmal)
                continue;
            co_return std::nullopt;
        }
        if (netz) {
            if (detail::offen(fenster))
                co_await detail::zeigeUngewiss(fenster, a.ungewiss);
            co_return std::nullopt;
        }
        detail::melde(meldungen, fehler->displayMessage());
        co_return std::nullopt;
    }
}

// The question texts.
class Rueckfrage
{
public:
    static QString loeschen(const QString &art, const QString &nummer);
    static QString sendenAn(const QString &art, const QString &nummer, const QString &an, const QStringList &cc,
                            const QStringList &bcc);
};

// Downloads a file and opens it with the system: the loader runs under the standard error
// display (a failure shows its message and ends here), then the bytes go under `dateiname` into
// the app's temporary folder and the system opens them. When that fails, "Die Datei liess sich
// nicht öffnen." appears while `kontext` is still shown.
QCoro::Task<> dateiLadenUndOeffnen(QWidget *kontext, ByteLader laden, QString dateiname);

// Asks the system's save panel where to put the file (proposed as `dateiname` made safe),
// then loads it and writes it there, replacing a file that is there: "Gespeichert: <pfad>".
// A cancelled panel loads nothing.
QCoro::Task<> dateiLadenUndSpeichern(QWidget *kontext, ByteLader laden, QString dateiname);

// A server timestamp for display: "05.03.2024 14:07"; the date alone without a time of at
// least five characters; "–" for nothing.
QString datumZeit(const std::optional<QString> &text);

} // namespace quorvel::belege_aktion

#pragma once

#include <QCoro/QCoroTask>
#include <QLoggingCategory>
#include <QString>

#include <memory>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(quorvelLog)

namespace quorvel {

// Thrown into a coroutine whose owner is gone while it waited. It is deliberately no
// std::exception, so that `catch (const std::exception &)` never swallows it: it unwinds the
// coroutine without touching the owner, and the scope that started the coroutine drops it.
// Code that must catch everything rethrows it first.
struct Abgebrochen
{
};

class WarteStelle;

namespace detail {

// What a TaskScope shares with the coroutines it started and the waits they are suspended in.
// It outlives the scope while a coroutine still refers to it, so that a wait can tell on
// resumption that its owner is gone.
class ScopeZustand
{
public:
    explicit ScopeZustand(QString beschreibung) : beschreibung(std::move(beschreibung)) {}

    bool lebendig = true;
    QString beschreibung;
    std::vector<WarteStelle *> wartende;

    void beende();

    // The scope whose coroutine runs right now (set while a scope starts or resumes one).
    static std::shared_ptr<ScopeZustand> aktuell();
};

// Makes a scope the current one for the synchronous stretch of a coroutine.
class AktuellerScope
{
public:
    explicit AktuellerScope(std::shared_ptr<ScopeZustand> zustand);
    ~AktuellerScope();
    AktuellerScope(const AktuellerScope &) = delete;
    AktuellerScope &operator=(const AktuellerScope &) = delete;

private:
    std::shared_ptr<ScopeZustand> m_vorher;
};

QCoro::Task<> laufe(QCoro::Task<> aufgabe, std::shared_ptr<void> halter,
                    std::shared_ptr<ScopeZustand> zustand, QString fehlertext);

} // namespace detail

// A point where a coroutine waits (a reply, a timer, a signal). While it waits it is known to
// the scope it runs in, which cancels it when the owner dies.
class WarteStelle
{
public:
    virtual ~WarteStelle() = default;
    virtual void abbrechen() = 0;
};

// The coroutines of one owner (a page, a dialog, a provider's computation).
//
// Every coroutine started through `starte` runs "in" the scope: the waits of this code base
// (replies, timers, signals, other providers) remember the scope they were entered in, abort
// their work when the scope dies, and resume the coroutine with `Abgebrochen` instead of a
// result, so that nothing touches the owner after it is gone. An exception that escapes a
// started coroutine is written to the log as "<fehlertext>: <error>"; nothing escapes into a
// slot.
class TaskScope
{
public:
    explicit TaskScope(QString beschreibung = QStringLiteral("Unerwarteter Fehler"));
    ~TaskScope();
    TaskScope(const TaskScope &) = delete;
    TaskScope &operator=(const TaskScope &) = delete;

    // Starts `erzeuge()`, a callable that returns a QCoro::Task<>. The callable is kept alive
    // until its coroutine has ended, so a lambda may capture what it needs.
    template<class F>
    void starte(F erzeuge, QString fehlertext = QString())
    {
        auto halter = std::make_shared<F>(std::move(erzeuge));
        auto zustand = m_zustand;
        detail::AktuellerScope aktuell(zustand);
        QCoro::Task<> aufgabe = (*halter)();
        detail::laufe(std::move(aufgabe), std::move(halter), std::move(zustand),
                      fehlertext.isEmpty() ? m_zustand->beschreibung : fehlertext);
    }

    // Cancels everything that runs in the scope; the scope can start new work afterwards.
    void abbrechen();

    // Runs `f` with this scope as the current one (for work started outside `starte`).
    template<class F>
    decltype(auto) inScope(F &&f)
    {
        detail::AktuellerScope aktuell(m_zustand);
        return f();
    }

    const std::shared_ptr<detail::ScopeZustand> &zustand() const { return m_zustand; }

private:
    std::shared_ptr<detail::ScopeZustand> m_zustand;
};

// The scope of the run, for work that must reach its end although the widget that started it is
// gone meanwhile (a write the server should still get): the widget is asked for again after every
// wait. Give `starte` the text of a failure, since the scope serves everybody.
TaskScope &laufScope();

} // namespace quorvel

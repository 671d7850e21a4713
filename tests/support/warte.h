#pragma once

#include "core/async/taskscope.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::test {

// A task that a test started and waits for. The task runs at once; `warteAuf` spins the event
// loop until it has finished, and fails the test (naming it) instead of hanging.
template<class T>
class Lauf
{
public:
    struct Zustand
    {
        bool fertig = false;
        std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> wert;
        std::exception_ptr fehler;
    };

    explicit Lauf(QCoro::Task<T> aufgabe) : m_z(std::make_shared<Zustand>()) { fuehreAus(std::move(aufgabe), m_z); }

    bool fertig() const { return m_z->fertig; }
    std::exception_ptr fehler() const { return m_z->fehler; }
    const std::shared_ptr<Zustand> &zustand() const { return m_z; }

private:
    static QCoro::Task<> fuehreAus(QCoro::Task<T> aufgabe, std::shared_ptr<Zustand> z)
    {
        try {
            if constexpr (std::is_void_v<T>) {
                co_await aufgabe;
                z->wert.emplace(true);
            } else {
                T ergebnis = co_await aufgabe;
                z->wert.emplace(std::move(ergebnis));
            }
        } catch (const Abgebrochen &) {
            z->fehler = std::make_exception_ptr(std::runtime_error("Aufgabe abgebrochen"));
        } catch (...) {
            z->fehler = std::current_exception();
        }
        z->fertig = true;
    }

    std::shared_ptr<Zustand> m_z;
};

template<class T>
Lauf<T> starte(QCoro::Task<T> aufgabe)
{
    return Lauf<T>(std::move(aufgabe));
}

// Spins the event loop until `fertig()` holds, at most `ms` milliseconds of real time.
template<class F>
bool warteBis(F fertig, int ms = 10000)
{
    QElapsedTimer uhr;
    uhr.start();
    while (!fertig()) {
        if (uhr.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

[[noreturn]] void haengt(const char *was);

// Waits for a running task and returns its value or throws its error.
template<class T>
T warteAuf(Lauf<T> &lauf, int ms = 10000)
{
    if (!warteBis([&] { return lauf.fertig(); }, ms))
        haengt("Aufgabe");
    if (lauf.fehler())
        std::rethrow_exception(lauf.fehler());
    if constexpr (!std::is_void_v<T>)
        return std::move(*lauf.zustand()->wert);
}

template<class T>
T warteAuf(QCoro::Task<T> aufgabe, int ms = 10000)
{
    Lauf<T> lauf(std::move(aufgabe));
    return warteAuf(lauf, ms);
}

// The exception a task ended with, for tests of failures.
template<class E, class T>
E fehlerVon(QCoro::Task<T> aufgabe, int ms = 10000)
{
    Lauf<T> lauf(std::move(aufgabe));
    if (!warteBis([&] { return lauf.fertig(); }, ms))
        haengt("Aufgabe");
    if (!lauf.fehler())
        throw std::runtime_error("Aufgabe endete ohne Fehler");
    try {
        std::rethrow_exception(lauf.fehler());
    } catch (const E &e) {
        return e;
    }
}

} // namespace quorvel::test

#pragma once

#include "taskscope.h"
#include "uhr.h"

#include <QCoreApplication>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <optional>
#include <tuple>

namespace quorvel {

// Base of the code base's own waits. A wait remembers the scope it was entered in; when that
// scope dies meanwhile, the wait stops its work and resumes the coroutine with `Abgebrochen`.
// While the coroutine runs on after a wait, its scope is the current one again, so that the
// waits it enters next belong to the same owner.
//
// Waits are used only as `co_await schlafe(...)` etc. They may be moved before they suspend
// (the compiler does that with the operand of co_await), never afterwards.
class Warten : public WarteStelle
{
public:
    Warten() : m_scope(detail::ScopeZustand::aktuell()) {}
    Warten(Warten &&anderer) noexcept : m_scope(std::move(anderer.m_scope))
    {
        Q_ASSERT(!anderer.m_angemeldet);
    }
    Warten(const Warten &) = delete;
    Warten &operator=(const Warten &) = delete;
    ~Warten() override { abmelden(); }

    void abbrechen() override
    {
        m_abgebrochen = true;
        abmelden();
        stoppe();
        // Resume later from the event loop, never from inside the dying owner.
        weckeAusDerSchleife();
    }

protected:
    void merke(std::coroutine_handle<> fortsetzung)
    {
        m_fortsetzung = fortsetzung;
        if (m_scope) {
            if (!m_scope->lebendig) {
                // Entered after the owner died: never start the work.
                abbrechen();
                return;
            }
            m_scope->wartende.push_back(this);
            m_angemeldet = true;
        }
    }

    // The awaited thing happened: continue the coroutine in its scope.
    void fortsetzen()
    {
        if (m_abgebrochen)
            return;
        abmelden();
        const auto scope = m_scope;
        const auto fortsetzung = m_fortsetzung;
        detail::AktuellerScope aktuell(scope);
        fortsetzung.resume(); // may destroy *this
    }

    // Like fortsetzen, but from the event loop: for a wait that learns its outcome while
    // something is being destroyed.
    void fortsetzenSpaeter()
    {
        if (m_abgebrochen)
            return;
        abmelden();
        weckeAusDerSchleife();
    }

    // In await_resume: throws when the owner is gone.
    void pruefe() const
    {
        if (m_abgebrochen || (m_scope && !m_scope->lebendig))
            throw Abgebrochen{};
    }

    bool abgebrochen() const { return m_abgebrochen; }

    // Stop the awaited work; called when the owner dies.
    virtual void stoppe() {}

private:
    void weckeAusDerSchleife()
    {
        const auto scope = m_scope;
        const auto fortsetzung = m_fortsetzung;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [scope, fortsetzung] {
                detail::AktuellerScope aktuell(scope);
                fortsetzung.resume();
            },
            Qt::QueuedConnection);
    }

    void abmelden()
    {
        if (!m_angemeldet)
            return;
        m_angemeldet = false;
        auto &liste = m_scope->wartende;
        liste.erase(std::remove(liste.begin(), liste.end(), this), liste.end());
    }

    std::shared_ptr<detail::ScopeZustand> m_scope;
    std::coroutine_handle<> m_fortsetzung;
    bool m_angemeldet = false;
    bool m_abgebrochen = false;
};

// `co_await schlafe(ms)`: waits on the current clock.
class Schlafen final : public Warten
{
public:
    explicit Schlafen(qint64 ms) : m_ms(ms) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        m_wecker = Uhr::aktuell().wecke(m_ms, [this] {
            m_wecker.reset();
            fortsetzen();
        });
    }
    void await_resume() const { pruefe(); }

private:
    void stoppe() override { m_wecker.reset(); }

    qint64 m_ms;
    std::unique_ptr<Wecker> m_wecker;
};

inline Schlafen schlafe(qint64 ms)
{
    return Schlafen(ms);
}

// `co_await warteAufSignal(sender, &Klasse::signal)`: waits for the next emission and returns its
// first argument (or nothing). A sender destroyed before it emits counts as cancelled.
template<class Sender, class... Args>
class SignalWarten final : public Warten
{
public:
    using Signal = void (Sender::*)(Args...);
    SignalWarten(Sender *sender, Signal signal) : m_sender(sender), m_signal(signal) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        if (!m_sender) {
            m_weg = true;
            abbrechenSpaeter();
            return;
        }
        m_verbindung = QObject::connect(m_sender, m_signal, m_sender, [this](Args... args) {
            trenne();
            m_werte.emplace(args...);
            fortsetzen();
        });
        // A widget tells of its end from inside its destructor, while pointers to it still
        // look alive: the coroutine goes on from the event loop, once the sender is gone.
        m_zerstoert = QObject::connect(m_sender, &QObject::destroyed, [this] {
            trenne();
            m_weg = true;
            fortsetzenSpaeter();
        });
    }
    auto await_resume()
    {
        pruefe();
        if (m_weg)
            throw Abgebrochen{};
        if constexpr (sizeof...(Args) == 0)
            return;
        else
            return std::get<0>(std::move(*m_werte));
    }

private:
    void trenne()
    {
        QObject::disconnect(m_verbindung);
        QObject::disconnect(m_zerstoert);
    }
    void stoppe() override { trenne(); }
    void abbrechenSpaeter() { Warten::abbrechen(); }

    QPointer<Sender> m_sender;
    Signal m_signal;
    QMetaObject::Connection m_verbindung;
    QMetaObject::Connection m_zerstoert;
    std::optional<std::tuple<std::decay_t<Args>...>> m_werte;
    bool m_weg = false;
};

template<class Sender, class Basis, class... Args>
SignalWarten<Basis, Args...> warteAufSignal(Sender *sender, void (Basis::*sig)(Args...))
{
    return SignalWarten<Basis, Args...>(sender, sig);
}

// `co_await laufeIn(scope, [..]() -> QCoro::Task<T> {...})`: runs the work in another owner's
// scope and waits for it in the caller's. The work goes on when the caller dies meanwhile (a
// session controller signs out even when the page that asked is gone) and stops when its own
// owner dies; the caller is resumed only while it lives, with the work's result or error
// (Abgebrochen when the work's owner died).
namespace detail {

template<class T>
struct FremdeArbeit
{
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> wert;
    std::exception_ptr fehler;
    bool fertig = false;
    std::function<void()> wecken; // set while a caller waits
};

template<class T>
class FremdeArbeitWarten final : public Warten
{
public:
    explicit FremdeArbeitWarten(std::shared_ptr<FremdeArbeit<T>> arbeit) : m_arbeit(std::move(arbeit)) {}
    bool await_ready() const noexcept { return m_arbeit->fertig; }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        m_arbeit->wecken = [this] { fortsetzen(); };
    }
    T await_resume()
    {
        m_arbeit->wecken = nullptr;
        pruefe();
        if (m_arbeit->fehler)
            std::rethrow_exception(m_arbeit->fehler);
        if constexpr (!std::is_void_v<T>)
            return std::move(*m_arbeit->wert);
    }

private:
    void stoppe() override { m_arbeit->wecken = nullptr; }

    std::shared_ptr<FremdeArbeit<T>> m_arbeit;
};

} // namespace detail

template<class F, class T = typename std::invoke_result_t<F &>::value_type>
detail::FremdeArbeitWarten<T> laufeIn(TaskScope &scope, F erzeuge)
{
    auto arbeit = std::make_shared<detail::FremdeArbeit<T>>();
    scope.starte([arbeit, erzeuge = std::move(erzeuge)]() mutable -> QCoro::Task<> {
        try {
            QCoro::Task<T> aufgabe = erzeuge();
            if constexpr (std::is_void_v<T>) {
                co_await aufgabe;
                arbeit->wert.emplace(true);
            } else {
                T ergebnis = co_await aufgabe;
                arbeit->wert.emplace(std::move(ergebnis));
            }
        } catch (const Abgebrochen &) {
            arbeit->fehler = std::make_exception_ptr(Abgebrochen{});
        } catch (...) {
            arbeit->fehler = std::current_exception();
        }
        arbeit->fertig = true;
        if (auto wecken = std::exchange(arbeit->wecken, nullptr))
            wecken(); // resumes the caller
    });
    return detail::FremdeArbeitWarten<T>(std::move(arbeit));
}

} // namespace quorvel

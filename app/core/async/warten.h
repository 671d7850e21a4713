#pragma once

#include "taskscope.h"
#include "uhr.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>

#include <coroutine>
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
        auto fortsetzung = m_fortsetzung;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [fortsetzung] { fortsetzung.resume(); }, Qt::QueuedConnection);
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
        m_zerstoert = QObject::connect(m_sender, &QObject::destroyed, [this] {
            trenne();
            m_weg = true;
            fortsetzen();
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

// `co_await antwort(reply)`: waits until the reply has finished. When the owner dies
// meanwhile, the reply is aborted.
class AntwortWarten final : public Warten
{
public:
    explicit AntwortWarten(QNetworkReply *reply) : m_reply(reply) {}
    bool await_ready() const noexcept { return !m_reply || m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        m_verbindung = QObject::connect(m_reply, &QNetworkReply::finished, m_reply, [this] {
            QObject::disconnect(m_verbindung);
            fortsetzen();
        });
    }
    void await_resume() const { pruefe(); }

private:
    void stoppe() override
    {
        QObject::disconnect(m_verbindung);
        if (m_reply)
            m_reply->abort();
    }

    QPointer<QNetworkReply> m_reply;
    QMetaObject::Connection m_verbindung;
};

inline AntwortWarten antwort(QNetworkReply *reply)
{
    return AntwortWarten(reply);
}

} // namespace quorvel

// The typed nodes of the provider container and the factories that make them.
//
// A part of provider.h, which includes it at its end: included on its own, it includes
// provider.h instead, which brings it in its place.
#ifndef QUORVEL_PROVIDER_H
#include "core/providers/provider.h"
#elif !defined(QUORVEL_PROVIDER_DETAIL_KNOTEN_H)
#define QUORVEL_PROVIDER_DETAIL_KNOTEN_H

#include "core/async/warten.h"

#include <algorithm>
#include <concepts>
#include <optional>

namespace quorvel::detail {

// A failure as the node records it: a wait that ended because what it waited for is gone
// (Abgebrochen, which is no error of its own) becomes Weggefallen.
inline std::exception_ptr alsFehler(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const Abgebrochen &) {
        return std::make_exception_ptr(Weggefallen());
    } catch (...) {
        return std::current_exception();
    }
}

// The number of the next new value of an asynchronous provider (AsyncValue::stand).
quint64 naechsterStand();

// Holds the last value and the last error side by side. An error hides the value until a later
// setze clears it.
template<class T>
class SyncKnoten final : public Knoten
{
public:
    SyncKnoten(ProviderContainer &c, const FabrikBasis &f, SchluesselPtr s, std::unique_ptr<Notifier<T>> n)
        : Knoten(c, f, std::move(s)), notifier(std::move(n))
    {
        notifier->m_knoten = this;
    }

    void baue() noexcept override
    {
        // Its own pointer to the state of this run: `ref` may belong to a newer computation by the
        // time build ends, and only a run that is still alive may record its failure.
        const std::shared_ptr<RefZustand> zustand = ref;
        Ref r(zustand);
        notifier->m_ref.emplace(r);
        std::exception_ptr fehler;
        try {
            setze(notifier->build(r));
            return;
        } catch (...) {
            fehler = std::current_exception();
        }
        if (zustand->lebendig)
            scheitere(alsFehler(fehler));
    }

    void setze(T neu)
    {
        // An equal value is dropped without telling anybody, but not after a failure: 5 after 5 is
        // silent, while 5, an error and 5 again is announced, because the error has to be cleared
        // for watchers and listeners.
        if constexpr (std::equality_comparable<T>) {
            if (m_wert && !m_fehler && *m_wert == neu)
                return;
        }
        // Delays the recomputation of watchers until the value is stored and the listeners have
        // been told; the outermost batch flushes when it ends.
        Graph::Stapel stapel(container.graph());
        m_wert.emplace(std::move(neu));
        m_fehler = nullptr;
        container.graph().geaendert(*this, Kante::wert);
        zuhoerer.melde(*m_wert);
    }

    // Precondition: the node was computed, otherwise there is neither an error to throw nor a
    // value to return.
    const T &wert() const
    {
        if (m_fehler)
            std::rethrow_exception(m_fehler);
        return *m_wert;
    }
    const std::exception_ptr &fehler() const { return m_fehler; }

    std::unique_ptr<Notifier<T>> notifier;
    Zuhoerer<T> zuhoerer;

private:
    void scheitere(std::exception_ptr fehler) noexcept
    {
        Graph::Stapel stapel(container.graph());
        m_fehler = std::move(fehler);
        // The method is noexcept, so an exception that escaped here would end the program. The
        // listeners below still hear of the failure.
        try {
            container.graph().geaendert(*this, Kante::wert);
        } catch (...) {
            logge(QStringLiteral("Abhängige von %1 nicht benachrichtigt").arg(fabrik.name), std::current_exception());
        }
        zuhoerer.meldeFehler(m_fehler, fabrik.name);
    }

    std::optional<T> m_wert;
    std::exception_ptr m_fehler;
};

// A coroutine that waits for an asynchronous node to finish its computation.
template<class T>
class ZukunftWarten final : public Warten
{
public:
    explicit ZukunftWarten(AsyncKnoten<T> &k);

    // Always suspends: warteAufKnoten has just seen that the node is loading, so there is no
    // result to take yet.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        // The list belongs to the node and is held weakly, so a wait that outlives the node finds
        // it gone instead of touching freed memory.
        if (auto liste = m_liste.lock())
            liste->push_back(this);
    }
    T await_resume()
    {
        pruefe();
        // Checked before the result: an orphaned wait has neither value nor error, and m_wert must
        // not be read then.
        if (m_weg)
            throw Abgebrochen{};
        if (m_fehler)
            std::rethrow_exception(m_fehler);
        return std::move(*m_wert);
    }

    // The node finished its computation.
    void fertig(const AsyncValue<T> &wert)
    {
        // The error wins over a value kept from earlier: after a failed reload that still shows 3,
        // the waiting coroutine gets the exception, not the 3.
        if (wert.hasError())
            m_fehler = wert.error();
        else
            m_wert.emplace(wert.value());
        fortsetzen();
    }

    // The node is gone. Resumes from the event loop: the node is being destroyed.
    void verwaist()
    {
        m_weg = true;
        fortsetzenSpaeter();
    }

private:
    void stoppe() override
    {
        // Takes the wait off the list, so that the node does not later call an object whose
        // coroutine has ended.
        if (auto liste = m_liste.lock())
            liste->erase(std::remove(liste->begin(), liste->end(), this), liste->end());
    }

    std::weak_ptr<std::vector<ZukunftWarten *>> m_liste;
    std::optional<T> m_wert;
    std::exception_ptr m_fehler;
    bool m_weg = false;
};

// Runs computations that finish later. baue announces the reload and starts the notifier; the
// result comes back through erfolg or fehlschlag, or from a stream straight through setze, which
// informs watchers, listeners and waiting coroutines in that order.
template<class T>
class AsyncKnoten final : public Knoten
{
public:
    AsyncKnoten(ProviderContainer &c, const FabrikBasis &f, SchluesselPtr s, std::unique_ptr<AsyncNotifier<T>> n)
        : Knoten(c, f, std::move(s)), notifier(std::move(n))
    {
        notifier->m_knoten = this;
    }

    ~AsyncKnoten() override
    {
        // The waits resume from the event loop, when this node no longer exists; each then throws
        // Abgebrochen.
        const auto liste = std::move(*wartende);
        wartende->clear();
        for (auto *w : liste)
            w->verwaist();
    }

    void baue() noexcept override
    {
        const std::shared_ptr<RefZustand> zustand = ref;
        std::exception_ptr fehler;
        try {
            Graph::Stapel stapel(container.graph());
            // Keeps the old value together with its number, so that a reload alone does not look
            // like a new value. On the first run there is none, and the state is plain loading.
            setze(m_wert.reloading());
            container.graph().geaendert(*this, Kante::zukunft);
            // A listener told by setze may already have caused a newer computation; starting this
            // one as well would run work whose result is never delivered.
            if (!zustand->lebendig)
                return; // superseded while announcing the reload
            Ref r(zustand);
            notifier->m_ref.emplace(r);
            AktuellerScope aktuell(zustand->scope.zustand());
            notifier->starte(r);
            return;
        } catch (...) {
            fehler = std::current_exception();
        }
        // The set-up threw (a stream's function, a builder that is no coroutine).
        if (zustand->lebendig)
            fehlschlag(alsFehler(fehler));
    }

    // Every change of state passes through here: it numbers the value, stores it, and tells
    // watchers and listeners before the waiting coroutines.
    void setze(AsyncValue<T> neu)
    {
        // Only a value made outside a container has number 0; those from reloading and withError
        // bring theirs along. If the node holds "a" with number 7, a new "a" keeps 7 and a "b"
        // gets the next number. Types without == get a new number for each answer.
        if (neu.hasValue() && neu.m_stand == 0) {
            bool gleich = false;
            if constexpr (std::equality_comparable<T>)
                gleich = m_wert.hasValue() && m_wert.m_stand != 0 && m_wert.value() == neu.value();
            neu.m_stand = gleich ? m_wert.m_stand : naechsterStand();
        }
        Graph::Stapel stapel(container.graph());
        m_wert = std::move(neu);
        container.graph().geaendert(*this, Kante::wert);
        zuhoerer.melde(m_wert);
        // A loading state releases nobody, even if it still shows an old value: the waits want the
        // finished computation.
        if (!m_wert.isLoading() && !wartende->empty()) {
            // Emptied before the first wait resumes, because a resumed coroutine may wait for this
            // node again and would add itself to the list being walked.
            const auto liste = std::move(*wartende);
            wartende->clear();
            for (auto *w : liste)
                w->fertig(m_wert);
        }
    }

    void erfolg(T wert)
    {
        // A success ends the series of failures, so the next one starts again with the shortest
        // delay.
        versuche = 0;
        setze(AsyncValue<T>::data(std::move(wert)));
    }

    void fehlschlag(std::exception_ptr fehler) noexcept
    {
        try {
            setze(m_wert.withError(fehler));
        } catch (...) {
            logge(QStringLiteral("Fehler von %1 nicht gemeldet").arg(fabrik.name), std::current_exception());
        }
        // Without `ref` there is no computation left that could hold the timer. After ten retries
        // in a row the error stays until something else causes a computation.
        if (!fabrik.optionen.retry || versuche >= 10 || istProgrammierfehler(fehler) || !ref)
            return;
        // The delay doubles from 200 ms: 200, 400, 800, 1600, 3200, then 6400 from the sixth retry
        // on. The limit of ten above also keeps the shift small.
        const qint64 ms = std::min<qint64>(200LL << versuche, 6400);
        // Weak, because the state owns the timer and the timer owns this callback: a strong
        // pointer would be a cycle that keeps the state alive.
        std::weak_ptr<RefZustand> schwach = ref;
        ref->wiederholung = Uhr::aktuell().wecke(ms, [schwach] {
            auto r = schwach.lock();
            if (r && r->lebendig) {
                auto *k = r->knoten;
                ++k->versuche;
                r->container->graph().baueNeu(*k, true);
            }
        });
    }

    const AsyncValue<T> &wert() const { return m_wert; }

    std::unique_ptr<AsyncNotifier<T>> notifier;
    Zuhoerer<AsyncValue<T>> zuhoerer;
    // Shared only so that the waits can hold it weakly and notice when the node is gone.
    std::shared_ptr<std::vector<ZukunftWarten<T> *>> wartende = std::make_shared<std::vector<ZukunftWarten<T> *>>();

private:
    AsyncValue<T> m_wert = AsyncValue<T>::loading();
};

template<class T>
ZukunftWarten<T>::ZukunftWarten(AsyncKnoten<T> &k) : m_liste(k.wartende)
{
}

// Awaits a computation and hands its result to its node, unless the computation was
// superseded or disposed meanwhile. A wait that ended because its owner died while the
// computation is still the current one is a failure like any other (Weggefallen).
template<class T>
QCoro::Task<> liefere(QCoro::Task<T> aufgabe, std::shared_ptr<RefZustand> ref)
{
    // The outcome is stored first and delivered after the try block, so that an exception from the
    // delivery is not mistaken for a failure of the computation.
    std::optional<T> wert;
    std::exception_ptr fehler;
    try {
        T ergebnis = co_await aufgabe;
        wert.emplace(std::move(ergebnis));
    } catch (...) {
        fehler = std::current_exception();
    }
    // Must come before the node is touched: in a dead state `knoten` is null.
    if (!ref->lebendig)
        co_return; // superseded or disposed: never delivered
    auto &k = static_cast<AsyncKnoten<T> &>(*ref->knoten);
    if (wert)
        k.erfolg(std::move(*wert));
    else
        k.fehlschlag(alsFehler(fehler));
}

template<class T>
QCoro::Task<T> warteAufKnoten(ProviderContainer &c, const FabrikBasis *fabrik, SchluesselPtr schluessel)
{
    // Looked up by identity and never created here. After the co_await below `k` is not used
    // again, since the node may be gone by then.
    auto *k = static_cast<AsyncKnoten<T> *>(c.graph().finde(*fabrik, schluessel));
    if (!k)
        throw Abgebrochen{};
    if (!k->wert().isLoading()) {
        if (k->wert().hasError())
            std::rethrow_exception(k->wert().error());
        co_return k->wert().value();
    }
    T wert = co_await ZukunftWarten<T>(*k);
    co_return wert;
}

// Notifiers made from a function, for the plain provider kinds.
template<class T, class A>
class FunktionsNotifier final : public Notifier<T>
{
public:
    using Funktion = std::conditional_t<std::is_void_v<A>, std::function<T(Ref &)>,
                                        std::function<T(Ref &, const std::conditional_t<std::is_void_v<A>, int, A> &)>>;
    // Borrows both: the function lives in the provider and the key in the node, whose base class
    // is destroyed after the notifier.
    FunktionsNotifier(const Funktion &f, const Schluessel *s) : m_f(f), m_s(s) {}
    T build(Ref ref) override
    {
        if constexpr (std::is_void_v<A>)
            return m_f(ref);
        else
            return m_f(ref, static_cast<const SchluesselVon<A> *>(m_s)->arg);
    }

private:
    const Funktion &m_f;
    const Schluessel *m_s;
};

// Unlike the synchronous kind, it passes the argument by value, so that a coroutine keeps its own
// copy beyond its first suspension.
template<class T, class A>
class FunktionsAsyncNotifier final : public AsyncNotifier<T>
{
public:
    using Funktion = std::conditional_t<std::is_void_v<A>, std::function<QCoro::Task<T>(Ref)>,
                                        std::function<QCoro::Task<T>(Ref, std::conditional_t<std::is_void_v<A>, int, A>)>>;
    FunktionsAsyncNotifier(const Funktion &f, const Schluessel *s) : m_f(f), m_s(s) {}
    QCoro::Task<T> build(Ref ref) override
    {
        if constexpr (std::is_void_v<A>)
            return m_f(std::move(ref));
        else
            return m_f(std::move(ref), static_cast<const SchluesselVon<A> *>(m_s)->arg);
    }

private:
    const Funktion &m_f;
    const Schluessel *m_s;
};

template<class T>
class StreamNotifier final : public AsyncNotifier<T>
{
public:
    using Funktion = std::function<void(Ref, StreamSink<T>)>;
    explicit StreamNotifier(const Funktion &f) : m_f(f) {}
    // Never reached by the node, because starte is overridden and does not call it: a stream has
    // no single result to await.
    QCoro::Task<T> build(Ref) override { throw std::logic_error("StreamNotifier::build"); }

protected:
    void starte(Ref ref) override
    {
        // Made before `ref` is moved away in the next line.
        StreamSink<T> sink(ref.zustand());
        m_f(std::move(ref), std::move(sink));
    }

private:
    const Funktion &m_f;
};

template<class N, class A>
class NotifierFabrik : public FabrikBasis
{
public:
    using StateTyp = typename N::StateTyp;
    using Wert = std::conditional_t<N::istAsync, AsyncValue<StateTyp>, StateTyp>;
    using Mache = std::function<std::unique_ptr<N>(const Schluessel *)>;

    NotifierFabrik(QString name, ProviderOptionen o, Mache mache)
        : FabrikBasis(std::move(name), o), m_mache(std::move(mache))
    {
    }

    std::unique_ptr<Knoten> erzeuge(ProviderContainer &c, SchluesselPtr s) const override
    {
        // The notifier may keep the raw key pointer: `s` then moves into the node, which owns both
        // the key and the notifier.
        auto n = m_mache(s.get());
        if constexpr (N::istAsync)
            return std::make_unique<AsyncKnoten<StateTyp>>(c, *this, std::move(s), std::move(n));
        else
            return std::make_unique<SyncKnoten<StateTyp>>(c, *this, std::move(s), std::move(n));
    }

protected:
    Quelle<Wert, N> quelleFuer(SchluesselPtr s) const { return {this, std::move(s)}; }
    // Has a template parameter of its own because A may be void: a plain member with a void
    // parameter called `arg` would not compile, even if nobody called it.
    template<class B = A>
    static SchluesselPtr schluesselFuer(B arg)
    {
        return std::make_shared<SchluesselVon<B>>(std::move(arg));
    }

private:
    Mache m_mache;
};

} // namespace quorvel::detail

#endif

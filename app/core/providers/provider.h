#pragma once
#define QUORVEL_PROVIDER_H // the parts in detail/ follow below

// The app's reactive state container.
//
// A provider is declared once, next to its feature, as a global constant:
//
//     inline const Provider<Foo *> fooProvider{"foo", [](Ref &ref) { ... }};
//     inline const FutureProviderFamily<Projekt, int> projektProvider{
//         "projekt", [](Ref ref, int id) -> QCoro::Task<Projekt> { ... }, {.autoDispose = true}};
//
// A ProviderContainer holds the state of every provider in use, one node per provider and
// argument. A node computes its value on first use and caches it. What a computation
// `watch`es becomes a dependency: when a dependency changes, the node is computed anew (at
// once when somebody listens to it, otherwise on the next read). `read` takes a value without
// depending on it. An auto-disposing node is disposed when nobody listens to it and no node
// watches it any more (after the current event, so that a widget replaced by another that
// watches the same provider keeps the cache); the others live for the whole run.
//
// Asynchronous providers hold an AsyncValue. A newer computation supersedes an older one:
// the older one is cancelled (its waits end with Abgebrochen) and its result is never
// delivered. A failed computation is retried up to 10 times, 200 ms after the first failure
// and then doubling up to 6.4 s, unless the failure is a programming error (std::logic_error
// and its kin) or the provider opted out (`.retry = false`). Whatever a computation or a
// stream's set-up throws becomes the provider's error, and so does a wait that ended because
// what it waited for is gone; nothing of it escapes the container.
//
// A synchronous provider that fails rethrows its error to whoever reads or watches it, and
// tells its listeners through their failure callback.
//
// Everything runs on the GUI thread. This header is the interface; the nodes and the bodies
// of the templates live in detail/.

#include "asyncvalue.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quorvel {

class ProviderContainer;
class Ref;
template<class T>
class Provider;
template<class T>
class FutureProvider;

namespace detail {
class FabrikBasis;
class Graph;
class Knoten;
class Schluessel;
struct RefZustand;
using SchluesselPtr = std::shared_ptr<const Schluessel>;
template<class T>
class SyncKnoten;
template<class T>
class AsyncKnoten;
template<class N, class A>
class NotifierFabrik;
template<class T, class A>
class FunktionsNotifier;
template<class T, class A>
class FunktionsAsyncNotifier;
template<class T>
class StreamNotifier;
} // namespace detail

struct ProviderOptionen
{
    bool autoDispose = false;
    bool retry = true;
};

// Called with the error of a synchronous provider that failed (see listen).
using Fehlerrueckruf = std::function<void(std::exception_ptr)>;

// The notifier of a provider (or of one member of a family), for `read`.
template<class N>
class NotifierQuelle
{
public:
    const detail::FabrikBasis *fabrik;
    detail::SchluesselPtr schluessel;
};

// A provider (or one member of a family) to watch, read, listen to or invalidate.
template<class W, class N = void>
class Quelle
{
public:
    using Wert = W;
    Quelle quelle() const { return *this; }
    NotifierQuelle<N> notifier() const
        requires(!std::is_void_v<N>)
    {
        return {fabrik, schluessel};
    }

    const detail::FabrikBasis *fabrik;
    detail::SchluesselPtr schluessel;
};

// A subscription; destroying it stops the listening.
class Abo
{
public:
    Abo() = default;
    Abo(std::weak_ptr<bool> container, std::function<void()> beenden);
    Abo(Abo &&o) noexcept;
    Abo &operator=(Abo &&o) noexcept;
    ~Abo();
    void beende();

private:
    std::weak_ptr<bool> m_container;
    std::function<void()> m_beenden;
};

class ProviderContainer
{
public:
    // The newest container becomes the current one until it is destroyed.
    ProviderContainer();
    ~ProviderContainer();
    ProviderContainer(const ProviderContainer &) = delete;
    ProviderContainer &operator=(const ProviderContainer &) = delete;

    static ProviderContainer &aktuell();

    template<class P>
    typename P::Wert read(const P &p);
    template<class N>
    N &read(const NotifierQuelle<N> &q);

    // Calls `f` with every new value (and at once when `sofort`). The node stays alive while
    // the subscription lives. A synchronous provider that fails calls `beiFehler` instead
    // (without one, the failure goes to the log); an asynchronous one delivers its failures
    // inside the AsyncValue.
    template<class P, class F>
    [[nodiscard]] Abo listen(const P &p, F f, bool sofort = false, Fehlerrueckruf beiFehler = {});

    // Drops the value: computed anew at once when somebody listens, else on the next read.
    template<class P>
    void invalidate(const P &p);
    // Every member of a family.
    void invalidateAll(const detail::FabrikBasis &familie);

    // Whether the provider currently has a node (for tests of disposal).
    template<class P>
    bool existiert(const P &p) const;

    // Disposes the unwatched auto-disposing nodes now (otherwise done after the current event).
    void raeumeAuf();

    // Replaces a provider for this container (tests, the demo): every use computes `bau` instead.
    // Call before the provider is first used.
    template<class T>
    void ueberschreibe(const Provider<T> &provider, std::type_identity_t<std::function<T(Ref &)>> bau);
    template<class T>
    void ueberschreibe(const Provider<T> &provider, std::type_identity_t<T> wert)
    {
        ueberschreibe(provider, std::function<T(Ref &)>([wert](Ref &) { return wert; }));
    }
    template<class T>
    void ueberschreibe(const FutureProvider<T> &provider, std::type_identity_t<std::function<QCoro::Task<T>(Ref)>> bau);

    // Expires with the container: for callbacks that may outlive it.
    std::weak_ptr<bool> lebenszeichen() const { return m_lebt; }

    // The nodes and their edges (detail/graph.h).
    detail::Graph &graph() const { return *m_graph; }

private:
    std::unique_ptr<detail::Graph> m_graph;
    ProviderContainer *m_vorher;
    std::shared_ptr<bool> m_lebt = std::make_shared<bool>(true);
};

// A computation's handle on the container. It stays valid in coroutines; once the
// computation is superseded or disposed, `lebt()` is false, `watch` adds no dependency and
// the computation's waits end with Abgebrochen.
class Ref
{
public:
    explicit Ref(std::shared_ptr<detail::RefZustand> zustand) : m_z(std::move(zustand)) {}

    template<class P>
    typename P::Wert watch(const P &p) const;
    template<class P>
    typename P::Wert read(const P &p) const;
    template<class N>
    N &read(const NotifierQuelle<N> &q) const;

    // Waits for the value of an asynchronous provider and computes this provider anew when
    // that one starts a new computation (not when it merely finishes one).
    template<class P>
    auto future(const P &p) const -> QCoro::Task<typename P::Wert::ValueType>;

    // Listens for as long as this computation lives.
    template<class P, class F>
    void listen(const P &p, F f) const;

    void onDispose(std::function<void()> f) const;
    // Keeps an object (a timer, a subscription) alive for this computation.
    void halte(std::shared_ptr<void> objekt) const;

    template<class P>
    void invalidate(const P &p) const;
    void invalidateSelf() const;

    bool lebt() const;
    ProviderContainer &container() const;
    const std::shared_ptr<detail::RefZustand> &zustand() const { return m_z; }

private:
    std::shared_ptr<detail::RefZustand> m_z;
};

// ---------------------------------------------------------------- notifiers

// A provider whose state is changed by its own methods (a controller, a filter).
template<class T>
class Notifier
{
public:
    using StateTyp = T;
    static constexpr bool istAsync = false;

    virtual ~Notifier() = default;
    virtual T build(Ref ref) = 0;

    const T &state() const;

protected:
    void setState(T neu);
    // The handle of the current computation.
    const Ref &ref() const { return *m_ref; }

private:
    friend class detail::SyncKnoten<T>;
    detail::SyncKnoten<T> *m_knoten = nullptr;
    std::optional<Ref> m_ref;
};

// The notifier of an asynchronous provider.
template<class T>
class AsyncNotifier
{
public:
    using StateTyp = T;
    static constexpr bool istAsync = true;

    virtual ~AsyncNotifier() = default;
    virtual QCoro::Task<T> build(Ref ref) = 0;

    const AsyncValue<T> &state() const;

protected:
    void setState(AsyncValue<T> neu);
    const Ref &ref() const { return *m_ref; }

    // How a computation starts; a stream provider overrides it.
    virtual void starte(Ref ref);

private:
    friend class detail::AsyncKnoten<T>;
    detail::AsyncKnoten<T> *m_knoten = nullptr;
    std::optional<Ref> m_ref;
};

// A plain value that callers set (a search text, a selection).
template<class T>
class StateController final : public Notifier<T>
{
public:
    explicit StateController(const std::function<T(Ref &)> &anfang) : m_anfang(anfang) {}
    T build(Ref ref) override { return m_anfang(ref); }
    void setze(T neu) { this->setState(std::move(neu)); }

private:
    const std::function<T(Ref &)> &m_anfang;
};

// Where a stream provider delivers its values; it does nothing once the stream's computation
// is superseded or disposed.
template<class T>
class StreamSink
{
public:
    explicit StreamSink(std::weak_ptr<detail::RefZustand> ref) : m_ref(std::move(ref)) {}
    void daten(T wert) const;
    void fehler(std::exception_ptr e) const;

private:
    detail::AsyncKnoten<T> *knoten() const;
    std::weak_ptr<detail::RefZustand> m_ref;
};

// ---------------------------------------------------------------- declarations

// A value computed from other providers (a repository, a client, a derived flag).
template<class T>
class Provider : public detail::NotifierFabrik<detail::FunktionsNotifier<T, void>, void>
{
    using N = detail::FunktionsNotifier<T, void>;

public:
    using Wert = T;
    Provider(QString name, typename N::Funktion f, ProviderOptionen o = {});
    Quelle<T, N> quelle() const { return this->quelleFuer(nullptr); }

private:
    typename N::Funktion m_f;
};

// One value per argument `A` (compared with ==, hashed with qHash).
template<class T, class A>
class ProviderFamily : public detail::NotifierFabrik<detail::FunktionsNotifier<T, A>, A>
{
    using N = detail::FunktionsNotifier<T, A>;

public:
    ProviderFamily(QString name, typename N::Funktion f, ProviderOptionen o = {});
    Quelle<T, N> operator()(A arg) const { return this->quelleFuer(this->schluesselFuer(std::move(arg))); }

private:
    typename N::Funktion m_f;
};

// A value that a coroutine delivers.
template<class T>
class FutureProvider : public detail::NotifierFabrik<detail::FunktionsAsyncNotifier<T, void>, void>
{
    using N = detail::FunktionsAsyncNotifier<T, void>;

public:
    using Wert = AsyncValue<T>;
    FutureProvider(QString name, typename N::Funktion f, ProviderOptionen o = {});
    Quelle<AsyncValue<T>, N> quelle() const { return this->quelleFuer(nullptr); }

private:
    typename N::Funktion m_f;
};

template<class T, class A>
class FutureProviderFamily : public detail::NotifierFabrik<detail::FunktionsAsyncNotifier<T, A>, A>
{
    using N = detail::FunktionsAsyncNotifier<T, A>;

public:
    FutureProviderFamily(QString name, typename N::Funktion f, ProviderOptionen o = {});
    Quelle<AsyncValue<T>, N> operator()(A arg) const { return this->quelleFuer(this->schluesselFuer(std::move(arg))); }

private:
    typename N::Funktion m_f;
};

// A provider of a notifier class N (derived from Notifier<T> or AsyncNotifier<T>), made with
// its default constructor.
template<class N>
class NotifierProvider : public detail::NotifierFabrik<N, void>
{
public:
    using Wert = typename detail::NotifierFabrik<N, void>::Wert;
    explicit NotifierProvider(QString name, ProviderOptionen o = {});
    Quelle<Wert, N> quelle() const { return this->quelleFuer(nullptr); }
    NotifierQuelle<N> notifier() const { return quelle().notifier(); }
};

// A family of notifiers, each made as N(arg).
template<class N, class A>
class NotifierProviderFamily : public detail::NotifierFabrik<N, A>
{
public:
    using Wert = typename detail::NotifierFabrik<N, A>::Wert;
    explicit NotifierProviderFamily(QString name, ProviderOptionen o = {});
    Quelle<Wert, N> operator()(A arg) const { return this->quelleFuer(this->schluesselFuer(std::move(arg))); }
};

// A value that callers set through `read(p.notifier()).setze(...)`.
template<class T>
class StateProvider : public detail::NotifierFabrik<StateController<T>, void>
{
    using N = StateController<T>;

public:
    using Wert = T;
    StateProvider(QString name, std::function<T(Ref &)> anfang, ProviderOptionen o = {});
    Quelle<T, N> quelle() const { return this->quelleFuer(nullptr); }
    NotifierQuelle<N> notifier() const { return quelle().notifier(); }

private:
    std::function<T(Ref &)> m_anfang;
};

// A provider of a stream of values (the ticks). It is loading until the first value. The
// function sets the stream up and hands `sink` to whatever delivers the values.
template<class T>
class StreamProvider : public detail::NotifierFabrik<detail::StreamNotifier<T>, void>
{
    using N = detail::StreamNotifier<T>;

public:
    using Wert = AsyncValue<T>;
    StreamProvider(QString name, std::function<void(Ref, StreamSink<T>)> f, ProviderOptionen o = {});
    Quelle<AsyncValue<T>, N> quelle() const { return this->quelleFuer(nullptr); }

private:
    std::function<void(Ref, StreamSink<T>)> m_f;
};

} // namespace quorvel

#include "detail/graph.h"
#include "detail/knoten.h"
#include "detail/vorlagen.h"

#pragma once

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
// and its kin) or the provider opted out (`.retry = false`).
//
// Everything runs on the GUI thread.

#include "asyncvalue.h"
#include "core/async/taskscope.h"
#include "core/async/uhr.h"
#include "core/async/warten.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>

#include <concepts>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace quorvel {

class ProviderContainer;
class Ref;
template<class T>
class Provider;
template<class T>
class FutureProvider;

struct ProviderOptionen
{
    bool autoDispose = false;
    bool retry = true;
};

namespace detail {

class Knoten;

class Schluessel
{
public:
    virtual ~Schluessel() = default;
    virtual bool gleich(const Schluessel &anderer) const = 0; // of the same family
    virtual size_t streuwert() const = 0;
};

template<class A>
class SchluesselVon final : public Schluessel
{
public:
    explicit SchluesselVon(A a) : arg(std::move(a)) {}
    bool gleich(const Schluessel &anderer) const override
    {
        return static_cast<const SchluesselVon &>(anderer).arg == arg;
    }
    size_t streuwert() const override { return static_cast<size_t>(qHash(arg)); }
    A arg;
};

using SchluesselPtr = std::shared_ptr<const Schluessel>;

// The declaration of a provider (or a family); its address is its identity.
class FabrikBasis
{
public:
    FabrikBasis(QString name, ProviderOptionen optionen) : name(std::move(name)), optionen(optionen) {}
    FabrikBasis(const FabrikBasis &) = delete;
    FabrikBasis &operator=(const FabrikBasis &) = delete;
    virtual ~FabrikBasis() = default;

    virtual std::unique_ptr<Knoten> erzeuge(ProviderContainer &container, SchluesselPtr schluessel) const = 0;

    const QString name;
    const ProviderOptionen optionen;
};

// The state of one computation of a node. It dies when the node is computed anew or
// disposed; coroutines of the computation hold it to learn that.
struct RefZustand
{
    RefZustand(ProviderContainer *c, Knoten *k) : container(c), knoten(k), scope(QStringLiteral("Provider")) {}

    ProviderContainer *container;
    Knoten *knoten; // nullptr once dead
    bool lebendig = true;
    TaskScope scope;
    std::vector<std::function<void()>> beimEntsorgen;
    std::vector<std::shared_ptr<void>> gehalten;
    std::unique_ptr<Wecker> wiederholung;
};

// Registered listeners of a node's value.
template<class W>
class Zuhoerer
{
public:
    int hinzu(std::function<void(const W &)> f)
    {
        m_liste.emplace(++m_naechste, std::move(f));
        return m_naechste;
    }
    void weg(int id) { m_liste.erase(id); }
    bool leer() const { return m_liste.empty(); }
    void melde(const W &wert);

private:
    std::map<int, std::function<void(const W &)>> m_liste;
    int m_naechste = 0;
};

class Knoten
{
public:
    enum class Kante { wert, zukunft };

    Knoten(ProviderContainer &c, const FabrikBasis &f, SchluesselPtr s)
        : container(c), fabrik(f), schluessel(std::move(s))
    {
    }
    virtual ~Knoten() = default;

    virtual void baue() = 0;

    bool aktiv() const { return abos > 0 || !beobachter.empty(); }

    ProviderContainer &container;
    const FabrikBasis &fabrik;
    const SchluesselPtr schluessel;

    std::vector<Knoten *> quellen;                     // watched by the current computation
    std::vector<std::pair<Knoten *, Kante>> beobachter; // nodes that watch this one
    int abos = 0;                                      // listeners from outside
    bool schmutzig = true;
    bool imBau = false;
    bool eingereiht = false;
    int versuche = 0;
    std::shared_ptr<RefZustand> ref;
};

bool istProgrammierfehler(std::exception_ptr fehler);
void meldeFehlerInZuhoerer(const QString &name);

template<class W>
void Zuhoerer<W>::melde(const W &wert)
{
    std::vector<int> ids;
    ids.reserve(m_liste.size());
    for (const auto &[id, f] : m_liste)
        ids.push_back(id);
    for (int id : ids) {
        auto it = m_liste.find(id);
        if (it == m_liste.end())
            continue;
        auto f = it->second; // the listener may unsubscribe itself
        try {
            f(wert);
        } catch (const Abgebrochen &) {
        } catch (...) {
            meldeFehlerInZuhoerer(QString());
        }
    }
}

template<class T>
class SyncKnoten;
template<class T>
class AsyncKnoten;

} // namespace detail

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
    Abo(std::weak_ptr<bool> container, std::function<void()> beenden)
        : m_container(std::move(container)), m_beenden(std::move(beenden))
    {
    }
    Abo(Abo &&o) noexcept { *this = std::move(o); }
    Abo &operator=(Abo &&o) noexcept
    {
        if (this != &o) {
            beende();
            m_container = std::move(o.m_container);
            m_beenden = std::exchange(o.m_beenden, nullptr);
        }
        return *this;
    }
    ~Abo() { beende(); }
    void beende()
    {
        if (m_beenden && !m_container.expired())
            m_beenden();
        m_beenden = nullptr;
    }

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
    // the subscription lives.
    template<class P, class F>
    [[nodiscard]] Abo listen(const P &p, F f, bool sofort = false);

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

    // --- the machinery below is used by the typed nodes and Ref ---
    detail::Knoten &knoten(const detail::FabrikBasis &fabrik, const detail::SchluesselPtr &schluessel);
    detail::Knoten *finde(const detail::FabrikBasis &fabrik, const detail::SchluesselPtr &schluessel) const;
    void stelleSicher(detail::Knoten &k);
    void baueNeu(detail::Knoten &k, bool wiederholung = false);
    void geaendert(detail::Knoten &k, detail::Knoten::Kante kante);
    void beobachte(detail::Knoten &beobachter, detail::Knoten &quelle, detail::Knoten::Kante kante);
    void aboHinzu(detail::Knoten &k);
    void aboWeg(const detail::FabrikBasis &fabrik, const detail::SchluesselPtr &schluessel);
    void invalidiere(detail::Knoten &k);
    std::weak_ptr<bool> lebenszeichen() const { return m_lebt; }

    // Collects changes; the outermost batch brings every dirty, watched node up to date.
    class Stapel
    {
    public:
        explicit Stapel(ProviderContainer &c) : m_c(c) { ++m_c.m_tiefe; }
        ~Stapel()
        {
            if (--m_c.m_tiefe == 0)
                m_c.flush();
        }
        Stapel(const Stapel &) = delete;
        Stapel &operator=(const Stapel &) = delete;

    private:
        ProviderContainer &m_c;
    };

private:
    struct Id
    {
        const detail::FabrikBasis *fabrik;
        detail::SchluesselPtr schluessel;
    };
    struct IdHash
    {
        size_t operator()(const Id &id) const
        {
            const size_t h = std::hash<const void *>()(id.fabrik);
            return id.schluessel ? h ^ (id.schluessel->streuwert() * 0x9e3779b97f4a7c15ull) : h;
        }
    };
    struct IdGleich
    {
        bool operator()(const Id &a, const Id &b) const
        {
            if (a.fabrik != b.fabrik || bool(a.schluessel) != bool(b.schluessel))
                return false;
            return !a.schluessel || a.schluessel == b.schluessel || a.schluessel->gleich(*b.schluessel);
        }
    };

    void beendeRef(detail::Knoten &k);
    void markiere(detail::Knoten &k);
    void einreihen(detail::Knoten &k);
    void merkeEntsorgung(detail::Knoten &k);
    void flush();

    std::unordered_map<Id, std::unique_ptr<detail::Knoten>, IdHash, IdGleich> m_knoten;
    std::unordered_map<const detail::FabrikBasis *, std::unique_ptr<detail::FabrikBasis>> m_ersatz;
    std::deque<detail::Knoten *> m_warteschlange;
    std::vector<Id> m_kandidaten;
    bool m_aufraeumenGeplant = false;
    int m_tiefe = 0;
    bool m_flusht = false;
    QObject m_kontext;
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
    typename P::Wert watch(const P &p) const
    {
        auto q = p.quelle();
        auto &quelle = container().knoten(*q.fabrik, q.schluessel);
        container().stelleSicher(quelle);
        if (m_z->lebendig)
            container().beobachte(*m_z->knoten, quelle, detail::Knoten::Kante::wert);
        return lies<typename P::Wert>(quelle);
    }

    template<class P>
    typename P::Wert read(const P &p) const
    {
        return container().read(p);
    }

    template<class N>
    N &read(const NotifierQuelle<N> &q) const
    {
        return container().read(q);
    }

    // Waits for the value of an asynchronous provider and computes this provider anew when
    // that one starts a new computation (not when it merely finishes one).
    template<class P>
    auto future(const P &p) const -> QCoro::Task<typename P::Wert::ValueType>;

    template<class P, class F>
    void listen(const P &p, F f) const
    {
        auto abo = std::make_shared<Abo>(container().listen(p, std::move(f)));
        m_z->gehalten.push_back(std::move(abo));
    }

    void onDispose(std::function<void()> f) const { m_z->beimEntsorgen.push_back(std::move(f)); }
    // Keeps an object (a timer, a subscription) alive for this computation.
    void halte(std::shared_ptr<void> objekt) const { m_z->gehalten.push_back(std::move(objekt)); }

    template<class P>
    void invalidate(const P &p) const
    {
        container().invalidate(p);
    }
    void invalidateSelf() const
    {
        if (m_z->lebendig)
            container().invalidiere(*m_z->knoten);
    }

    bool lebt() const { return m_z->lebendig; }
    ProviderContainer &container() const { return *m_z->container; }
    const std::shared_ptr<detail::RefZustand> &zustand() const { return m_z; }

private:
    template<class W>
    static W lies(detail::Knoten &k);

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

    const T &state() const { return m_knoten->wert(); }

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

namespace detail {

template<class T>
class SyncKnoten final : public Knoten
{
public:
    SyncKnoten(ProviderContainer &c, const FabrikBasis &f, SchluesselPtr s, std::unique_ptr<Notifier<T>> n)
        : Knoten(c, f, std::move(s)), notifier(std::move(n))
    {
        notifier->m_knoten = this;
    }

    void baue() override
    {
        Ref r(ref);
        notifier->m_ref.emplace(r);
        try {
            setze(notifier->build(r));
        } catch (const Abgebrochen &) {
        } catch (...) {
            ProviderContainer::Stapel stapel(container);
            m_fehler = std::current_exception();
            container.geaendert(*this, Kante::wert);
        }
    }

    void setze(T neu)
    {
        if constexpr (std::equality_comparable<T>) {
            if (m_wert && !m_fehler && *m_wert == neu)
                return;
        }
        ProviderContainer::Stapel stapel(container);
        m_wert.emplace(std::move(neu));
        m_fehler = nullptr;
        container.geaendert(*this, Kante::wert);
        zuhoerer.melde(*m_wert);
    }

    const T &wert() const
    {
        if (m_fehler)
            std::rethrow_exception(m_fehler);
        return *m_wert;
    }

    std::unique_ptr<Notifier<T>> notifier;
    Zuhoerer<T> zuhoerer;

private:
    std::optional<T> m_wert;
    std::exception_ptr m_fehler;
};

// A coroutine that waits for an asynchronous node to finish its computation.
template<class T>
class ZukunftWarten final : public Warten
{
public:
    explicit ZukunftWarten(AsyncKnoten<T> &k);

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h)
    {
        merke(h);
        if (abgebrochen())
            return;
        if (auto liste = m_liste.lock())
            liste->push_back(this);
    }
    T await_resume()
    {
        pruefe();
        if (m_weg)
            throw Abgebrochen{};
        if (m_fehler)
            std::rethrow_exception(m_fehler);
        return std::move(*m_wert);
    }

    // The node finished (or died, when `wert` is null and `fehler` too).
    void fertig(const AsyncValue<T> *wert)
    {
        if (!wert)
            m_weg = true;
        else if (wert->hasError())
            m_fehler = wert->error();
        else
            m_wert.emplace(wert->value());
        fortsetzen();
    }

private:
    void stoppe() override
    {
        if (auto liste = m_liste.lock())
            liste->erase(std::remove(liste->begin(), liste->end(), this), liste->end());
    }

    std::weak_ptr<std::vector<ZukunftWarten *>> m_liste;
    std::optional<T> m_wert;
    std::exception_ptr m_fehler;
    bool m_weg = false;
};

template<class T>
QCoro::Task<> liefere(QCoro::Task<T> aufgabe, std::shared_ptr<RefZustand> ref);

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
        const auto liste = std::move(*wartende);
        wartende->clear();
        for (auto *w : liste)
            w->fertig(nullptr);
    }

    void baue() override
    {
        ProviderContainer::Stapel stapel(container);
        setze(m_wert.reloading());
        container.geaendert(*this, Kante::zukunft);
        if (!ref)
            return; // superseded while announcing the reload
        Ref r(ref);
        notifier->m_ref.emplace(r);
        detail::AktuellerScope aktuell(ref->scope.zustand());
        notifier->starte(r);
    }

    void setze(AsyncValue<T> neu)
    {
        ProviderContainer::Stapel stapel(container);
        m_wert = std::move(neu);
        container.geaendert(*this, Kante::wert);
        zuhoerer.melde(m_wert);
        if (!m_wert.isLoading() && !wartende->empty()) {
            const auto liste = std::move(*wartende);
            wartende->clear();
            for (auto *w : liste)
                w->fertig(&m_wert);
        }
    }

    void erfolg(T wert)
    {
        versuche = 0;
        setze(AsyncValue<T>::data(std::move(wert)));
    }

    void fehlschlag(std::exception_ptr fehler)
    {
        setze(m_wert.withError(fehler));
        if (!fabrik.optionen.retry || versuche >= 10 || istProgrammierfehler(fehler) || !ref)
            return;
        const qint64 ms = std::min<qint64>(200LL << versuche, 6400);
        std::weak_ptr<RefZustand> schwach = ref;
        ref->wiederholung = Uhr::aktuell().wecke(ms, [schwach] {
            auto r = schwach.lock();
            if (r && r->lebendig) {
                auto *k = r->knoten;
                ++k->versuche;
                r->container->baueNeu(*k, true);
            }
        });
    }

    const AsyncValue<T> &wert() const { return m_wert; }

    std::unique_ptr<AsyncNotifier<T>> notifier;
    Zuhoerer<AsyncValue<T>> zuhoerer;
    std::shared_ptr<std::vector<ZukunftWarten<T> *>> wartende = std::make_shared<std::vector<ZukunftWarten<T> *>>();

private:
    AsyncValue<T> m_wert = AsyncValue<T>::loading();
};

template<class T>
ZukunftWarten<T>::ZukunftWarten(AsyncKnoten<T> &k) : m_liste(k.wartende)
{
}

template<class T>
QCoro::Task<> liefere(QCoro::Task<T> aufgabe, std::shared_ptr<RefZustand> ref)
{
    std::optional<T> wert;
    std::exception_ptr fehler;
    try {
        T ergebnis = co_await aufgabe;
        wert.emplace(std::move(ergebnis));
    } catch (const Abgebrochen &) {
        co_return;
    } catch (...) {
        fehler = std::current_exception();
    }
    if (!ref->lebendig)
        co_return; // superseded or disposed: never delivered
    auto &k = static_cast<AsyncKnoten<T> &>(*ref->knoten);
    if (wert)
        k.erfolg(std::move(*wert));
    else
        k.fehlschlag(fehler);
}

template<class T>
QCoro::Task<T> warteAufKnoten(ProviderContainer &c, const FabrikBasis *fabrik, SchluesselPtr schluessel)
{
    auto *k = static_cast<AsyncKnoten<T> *>(c.finde(*fabrik, schluessel));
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
        auto n = m_mache(s.get());
        if constexpr (N::istAsync)
            return std::make_unique<AsyncKnoten<StateTyp>>(c, *this, std::move(s), std::move(n));
        else
            return std::make_unique<SyncKnoten<StateTyp>>(c, *this, std::move(s), std::move(n));
    }

protected:
    Quelle<Wert, N> quelleFuer(SchluesselPtr s) const { return {this, std::move(s)}; }

private:
    Mache m_mache;
};

} // namespace detail

// ---------------------------------------------------------------- declarations

// A value computed from other providers (a repository, a client, a derived flag).
template<class T>
class Provider : public detail::NotifierFabrik<detail::FunktionsNotifier<T, void>, void>
{
    using N = detail::FunktionsNotifier<T, void>;

public:
    using Wert = T;
    Provider(QString name, typename N::Funktion f, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, void>(std::move(name), o,
                                          [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
          m_f(std::move(f))
    {
    }
    Quelle<T, N> quelle() const { return this->quelleFuer(nullptr); }

private:
    typename N::Funktion m_f;
};

template<class T, class A>
class ProviderFamily : public detail::NotifierFabrik<detail::FunktionsNotifier<T, A>, A>
{
    using N = detail::FunktionsNotifier<T, A>;

public:
    ProviderFamily(QString name, typename N::Funktion f, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, A>(std::move(name), o,
                                       [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
          m_f(std::move(f))
    {
    }
    Quelle<T, N> operator()(A arg) const { return this->quelleFuer(std::make_shared<detail::SchluesselVon<A>>(std::move(arg))); }

private:
    typename N::Funktion m_f;
};

template<class T>
class FutureProvider : public detail::NotifierFabrik<detail::FunktionsAsyncNotifier<T, void>, void>
{
    using N = detail::FunktionsAsyncNotifier<T, void>;

public:
    using Wert = AsyncValue<T>;
    FutureProvider(QString name, typename N::Funktion f, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, void>(std::move(name), o,
                                          [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
          m_f(std::move(f))
    {
    }
    Quelle<AsyncValue<T>, N> quelle() const { return this->quelleFuer(nullptr); }

private:
    typename N::Funktion m_f;
};

template<class T, class A>
class FutureProviderFamily : public detail::NotifierFabrik<detail::FunktionsAsyncNotifier<T, A>, A>
{
    using N = detail::FunktionsAsyncNotifier<T, A>;

public:
    FutureProviderFamily(QString name, typename N::Funktion f, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, A>(std::move(name), o,
                                       [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
          m_f(std::move(f))
    {
    }
    Quelle<AsyncValue<T>, N> operator()(A arg) const
    {
        return this->quelleFuer(std::make_shared<detail::SchluesselVon<A>>(std::move(arg)));
    }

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
    explicit NotifierProvider(QString name, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, void>(std::move(name), o, [](const detail::Schluessel *) { return std::make_unique<N>(); })
    {
    }
    Quelle<Wert, N> quelle() const { return this->quelleFuer(nullptr); }
    NotifierQuelle<N> notifier() const { return quelle().notifier(); }
};

// A family of notifiers, each made as N(arg).
template<class N, class A>
class NotifierProviderFamily : public detail::NotifierFabrik<N, A>
{
public:
    using Wert = typename detail::NotifierFabrik<N, A>::Wert;
    explicit NotifierProviderFamily(QString name, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, A>(std::move(name), o, [](const detail::Schluessel *s) {
              return std::make_unique<N>(static_cast<const detail::SchluesselVon<A> *>(s)->arg);
          })
    {
    }
    Quelle<Wert, N> operator()(A arg) const
    {
        return this->quelleFuer(std::make_shared<detail::SchluesselVon<A>>(std::move(arg)));
    }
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

template<class T>
class StateProvider : public detail::NotifierFabrik<StateController<T>, void>
{
    using N = StateController<T>;

public:
    using Wert = T;
    StateProvider(QString name, std::function<T(Ref &)> anfang, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, void>(std::move(name), o,
                                          [this](const detail::Schluessel *) { return std::make_unique<N>(m_anfang); }),
          m_anfang(std::move(anfang))
    {
    }
    Quelle<T, N> quelle() const { return this->quelleFuer(nullptr); }
    NotifierQuelle<N> notifier() const { return quelle().notifier(); }

private:
    std::function<T(Ref &)> m_anfang;
};

// Where a stream provider delivers its values.
template<class T>
class StreamSink
{
public:
    explicit StreamSink(std::weak_ptr<detail::RefZustand> ref) : m_ref(std::move(ref)) {}
    void daten(T wert) const
    {
        if (auto *k = knoten())
            k->setze(AsyncValue<T>::data(std::move(wert)));
    }
    void fehler(std::exception_ptr e) const
    {
        if (auto *k = knoten())
            k->setze(k->wert().withError(e));
    }

private:
    detail::AsyncKnoten<T> *knoten() const
    {
        auto r = m_ref.lock();
        return r && r->lebendig ? static_cast<detail::AsyncKnoten<T> *>(r->knoten) : nullptr;
    }
    std::weak_ptr<detail::RefZustand> m_ref;
};

template<class T>
class StreamNotifier final : public AsyncNotifier<T>
{
public:
    using Funktion = std::function<void(Ref, StreamSink<T>)>;
    explicit StreamNotifier(const Funktion &f) : m_f(f) {}
    QCoro::Task<T> build(Ref) override { throw std::logic_error("StreamNotifier::build"); }

protected:
    void starte(Ref ref) override
    {
        StreamSink<T> sink(ref.zustand());
        m_f(std::move(ref), std::move(sink));
    }

private:
    const Funktion &m_f;
};

// A provider of a stream of values (the ticks). It is loading until the first value.
template<class T>
class StreamProvider : public detail::NotifierFabrik<StreamNotifier<T>, void>
{
    using N = StreamNotifier<T>;

public:
    using Wert = AsyncValue<T>;
    StreamProvider(QString name, typename N::Funktion f, ProviderOptionen o = {})
        : detail::NotifierFabrik<N, void>(std::move(name), o,
                                          [this](const detail::Schluessel *) { return std::make_unique<N>(m_f); }),
          m_f(std::move(f))
    {
    }
    Quelle<AsyncValue<T>, N> quelle() const { return this->quelleFuer(nullptr); }

private:
    typename N::Funktion m_f;
};

// ---------------------------------------------------------------- implementations

template<class T>
void Notifier<T>::setState(T neu)
{
    m_knoten->setze(std::move(neu));
}

template<class T>
const AsyncValue<T> &AsyncNotifier<T>::state() const
{
    return m_knoten->wert();
}

template<class T>
void AsyncNotifier<T>::setState(AsyncValue<T> neu)
{
    m_knoten->setze(std::move(neu));
}

template<class T>
void AsyncNotifier<T>::starte(Ref ref)
{
    auto zustand = ref.zustand();
    QCoro::Task<T> aufgabe = build(std::move(ref));
    detail::liefere<T>(std::move(aufgabe), std::move(zustand));
}

template<class W>
W Ref::lies(detail::Knoten &k)
{
    if constexpr (istAsyncValue<W>)
        return static_cast<detail::AsyncKnoten<typename W::ValueType> &>(k).wert();
    else
        return static_cast<detail::SyncKnoten<W> &>(k).wert();
}

template<class P>
auto Ref::future(const P &p) const -> QCoro::Task<typename P::Wert::ValueType>
{
    using T = typename P::Wert::ValueType;
    auto q = p.quelle();
    auto &quelle = container().knoten(*q.fabrik, q.schluessel);
    container().stelleSicher(quelle);
    if (m_z->lebendig)
        container().beobachte(*m_z->knoten, quelle, detail::Knoten::Kante::zukunft);
    return detail::warteAufKnoten<T>(container(), q.fabrik, q.schluessel);
}

template<class P>
typename P::Wert ProviderContainer::read(const P &p)
{
    auto q = p.quelle();
    Stapel stapel(*this);
    auto &k = knoten(*q.fabrik, q.schluessel);
    stelleSicher(k);
    merkeEntsorgung(k);
    if constexpr (istAsyncValue<typename P::Wert>)
        return static_cast<detail::AsyncKnoten<typename P::Wert::ValueType> &>(k).wert();
    else
        return static_cast<detail::SyncKnoten<typename P::Wert> &>(k).wert();
}

template<class N>
N &ProviderContainer::read(const NotifierQuelle<N> &q)
{
    Stapel stapel(*this);
    auto &k = knoten(*q.fabrik, q.schluessel);
    stelleSicher(k);
    merkeEntsorgung(k);
    using T = typename N::StateTyp;
    if constexpr (N::istAsync)
        return static_cast<N &>(*static_cast<detail::AsyncKnoten<T> &>(k).notifier);
    else
        return static_cast<N &>(*static_cast<detail::SyncKnoten<T> &>(k).notifier);
}

template<class P, class F>
Abo ProviderContainer::listen(const P &p, F f, bool sofort)
{
    using W = typename P::Wert;
    std::function<void(const W &)> rueckruf(std::move(f));
    auto q = p.quelle();
    Stapel stapel(*this);
    auto &k = knoten(*q.fabrik, q.schluessel);
    aboHinzu(k);
    stelleSicher(k);
    int id;
    if constexpr (istAsyncValue<W>) {
        auto &ak = static_cast<detail::AsyncKnoten<typename W::ValueType> &>(k);
        id = ak.zuhoerer.hinzu(rueckruf);
        if (sofort)
            rueckruf(ak.wert());
    } else {
        auto &sk = static_cast<detail::SyncKnoten<W> &>(k);
        id = sk.zuhoerer.hinzu(rueckruf);
        if (sofort)
            rueckruf(sk.wert());
    }
    auto fabrik = q.fabrik;
    auto schluessel = q.schluessel;
    return Abo(m_lebt, [this, fabrik, schluessel, id] {
        if (auto *k = finde(*fabrik, schluessel)) {
            if constexpr (istAsyncValue<W>)
                static_cast<detail::AsyncKnoten<typename W::ValueType> *>(k)->zuhoerer.weg(id);
            else
                static_cast<detail::SyncKnoten<W> *>(k)->zuhoerer.weg(id);
        }
        aboWeg(*fabrik, schluessel);
    });
}

template<class P>
void ProviderContainer::invalidate(const P &p)
{
    auto q = p.quelle();
    if (auto *k = finde(*q.fabrik, q.schluessel))
        invalidiere(*k);
}

template<class T>
void ProviderContainer::ueberschreibe(const Provider<T> &provider, std::type_identity_t<std::function<T(Ref &)>> bau)
{
    Q_ASSERT_X(!finde(provider, nullptr), "ueberschreibe", "provider already in use");
    m_ersatz[&provider] = std::make_unique<Provider<T>>(provider.name, std::move(bau), provider.optionen);
}

template<class T>
void ProviderContainer::ueberschreibe(const FutureProvider<T> &provider,
                                      std::type_identity_t<std::function<QCoro::Task<T>(Ref)>> bau)
{
    Q_ASSERT_X(!finde(provider, nullptr), "ueberschreibe", "provider already in use");
    m_ersatz[&provider] = std::make_unique<FutureProvider<T>>(provider.name, std::move(bau), provider.optionen);
}

template<class P>
bool ProviderContainer::existiert(const P &p) const
{
    auto q = p.quelle();
    return finde(*q.fabrik, q.schluessel) != nullptr;
}

} // namespace quorvel

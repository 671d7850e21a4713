// The bodies of the templates that provider.h declares.
//
// A part of provider.h, which includes it at its end: included on its own, it includes
// provider.h instead, which brings it in its place.
#ifndef QUORVEL_PROVIDER_H
#include "core/providers/provider.h"
#elif !defined(QUORVEL_PROVIDER_DETAIL_VORLAGEN_H)
#define QUORVEL_PROVIDER_DETAIL_VORLAGEN_H

namespace quorvel {

namespace detail {

// The value of a node as a provider of value type W gives it.
template<class W>
const W &lies(Knoten &k)
{
    // W picks the cast, and nothing checks it at run time, so the node must come from a provider
    // of just this value type. A failed synchronous node throws here; a failed asynchronous one
    // returns its state with the error inside.
    if constexpr (istAsyncValue<W>)
        return static_cast<AsyncKnoten<typename W::ValueType> &>(k).wert();
    else
        return static_cast<SyncKnoten<W> &>(k).wert();
}

template<class W>
auto &zuhoererVon(Knoten &k)
{
    if constexpr (istAsyncValue<W>)
        return static_cast<AsyncKnoten<typename W::ValueType> &>(k).zuhoerer;
    else
        return static_cast<SyncKnoten<W> &>(k).zuhoerer;
}

} // namespace detail

// ---------------------------------------------------------------- provider kinds

template<class T>
Provider<T>::Provider(QString name, typename N::Funktion f, ProviderOptionen o)
    : detail::NotifierFabrik<N, void>(std::move(name), o,
                                      [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
      m_f(std::move(f))
{
}

// The base class is constructed before m_f, so the lambda captures `this` and reads m_f only when
// a node is made. That ties it to the provider's address, which stays fixed because FabrikBasis
// cannot be copied.
template<class T, class A>
ProviderFamily<T, A>::ProviderFamily(QString name, typename N::Funktion f, ProviderOptionen o)
    : detail::NotifierFabrik<N, A>(std::move(name), o,
                                   [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
      m_f(std::move(f))
{
}

template<class T>
FutureProvider<T>::FutureProvider(QString name, typename N::Funktion f, ProviderOptionen o)
    : detail::NotifierFabrik<N, void>(std::move(name), o,
                                      [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
      m_f(std::move(f))
{
}

template<class T, class A>
FutureProviderFamily<T, A>::FutureProviderFamily(QString name, typename N::Funktion f, ProviderOptionen o)
    : detail::NotifierFabrik<N, A>(std::move(name), o,
                                   [this](const detail::Schluessel *s) { return std::make_unique<N>(m_f, s); }),
      m_f(std::move(f))
{
}

template<class N>
NotifierProvider<N>::NotifierProvider(QString name, ProviderOptionen o)
    : detail::NotifierFabrik<N, void>(std::move(name), o, [](const detail::Schluessel *) { return std::make_unique<N>(); })
{
}

// The notifier gets its argument through its constructor, so build needs no key; each argument has
// its own node and notifier.
template<class N, class A>
NotifierProviderFamily<N, A>::NotifierProviderFamily(QString name, ProviderOptionen o)
    : detail::NotifierFabrik<N, A>(std::move(name), o, [](const detail::Schluessel *s) {
          return std::make_unique<N>(static_cast<const detail::SchluesselVon<A> *>(s)->arg);
      })
{
}

template<class T>
StateProvider<T>::StateProvider(QString name, std::function<T(Ref &)> anfang, ProviderOptionen o)
    : detail::NotifierFabrik<N, void>(std::move(name), o,
                                      [this](const detail::Schluessel *) { return std::make_unique<N>(m_anfang); }),
      m_anfang(std::move(anfang))
{
}

template<class T>
StreamProvider<T>::StreamProvider(QString name, std::function<void(Ref, StreamSink<T>)> f, ProviderOptionen o)
    : detail::NotifierFabrik<N, void>(std::move(name), o,
                                      [this](const detail::Schluessel *) { return std::make_unique<N>(m_f); }),
      m_f(std::move(f))
{
}

// ---------------------------------------------------------------- notifiers

template<class T>
const T &Notifier<T>::state() const
{
    // Throws the stored error if the last computation failed, even when an older value exists.
    return m_knoten->wert();
}

template<class T>
void Notifier<T>::setState(T neu)
{
    // Takes the same path as a result of build, so setting an equal value tells nobody.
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
    // Taken before `ref` is moved into build, since liefere needs the state to see whether the
    // computation is still the current one.
    auto zustand = ref.zustand();
    QCoro::Task<T> aufgabe = build(std::move(ref));
    // Nobody awaits the returned task: liefere catches the failure itself and hands it to the
    // node.
    detail::liefere<T>(std::move(aufgabe), std::move(zustand));
}

template<class T>
void StreamSink<T>::daten(T wert) const
{
    // A value from a superseded or disposed computation is dropped silently, so a late source
    // cannot overwrite a newer state.
    if (auto *k = knoten())
        k->setze(AsyncValue<T>::data(std::move(wert)));
}

template<class T>
void StreamSink<T>::fehler(std::exception_ptr e) const
{
    // Keeps the last value and goes around fehlschlag, so an error reported by the stream plans no
    // retry.
    if (auto *k = knoten())
        k->setze(k->wert().withError(e));
}

template<class T>
detail::AsyncKnoten<T> *StreamSink<T>::knoten() const
{
    // The sink holds the state weakly: a callback that keeps a sink does not keep the computation
    // alive.
    auto r = m_ref.lock();
    return r && r->lebendig ? static_cast<detail::AsyncKnoten<T> *>(r->knoten) : nullptr;
}

// ---------------------------------------------------------------- Ref

template<class P>
typename P::Wert Ref::watch(const P &p) const
{
    auto q = p.quelle();
    auto &graph = container().graph();
    auto &quelle = graph.knoten(*q.fabrik, q.schluessel);
    graph.stelleSicher(quelle);
    // A coroutine may call this after its computation was superseded. It still gets the value, but
    // adds no edge, as its node now belongs to another computation or is gone.
    if (m_z->lebendig)
        graph.beobachte(*m_z->knoten, quelle, detail::Knoten::Kante::wert);
    // Comes after the edge on purpose of order: if the source failed, this throws, and the watcher
    // is already registered to hear when the source recovers.
    return detail::lies<typename P::Wert>(quelle);
}

template<class P>
typename P::Wert Ref::read(const P &p) const
{
    return container().read(p);
}

template<class N>
N &Ref::read(const NotifierQuelle<N> &q) const
{
    return container().read(q);
}

template<class P>
auto Ref::future(const P &p) const -> QCoro::Task<typename P::Wert::ValueType>
{
    using T = typename P::Wert::ValueType;
    auto q = p.quelle();
    auto &graph = container().graph();
    auto &quelle = graph.knoten(*q.fabrik, q.schluessel);
    graph.stelleSicher(quelle);
    // This edge is announced when the source starts a new computation, not with each state it
    // sets, so a finished load does not itself restart the one awaiting it.
    if (m_z->lebendig)
        graph.beobachte(*m_z->knoten, quelle, detail::Knoten::Kante::zukunft);
    // Passes on the identity instead of the node, so that the coroutine looks the node up itself.
    return detail::warteAufKnoten<T>(container(), q.fabrik, q.schluessel);
}

template<class P, class F>
void Ref::listen(const P &p, F f) const
{
    halte(std::make_shared<Abo>(container().listen(p, std::move(f))));
}

template<class P>
void Ref::invalidate(const P &p) const
{
    container().invalidate(p);
}

// ---------------------------------------------------------------- ProviderContainer

template<class P>
typename P::Wert ProviderContainer::read(const P &p)
{
    auto q = p.quelle();
    // Ends after the return value has been copied, so the recomputations it sets off cannot change
    // what the caller gets.
    detail::Graph::Stapel stapel(*m_graph);
    auto &k = m_graph->knoten(*q.fabrik, q.schluessel);
    m_graph->stelleSicher(k);
    // A read leaves neither a listener nor a watcher behind, so the node is noted here as one that
    // may have to be disposed of.
    m_graph->merkeEntsorgung(k);
    return detail::lies<typename P::Wert>(k);
}

// The reference points into the node, so it is valid only while the node lives; do not store it,
// read it again.
template<class N>
N &ProviderContainer::read(const NotifierQuelle<N> &q)
{
    detail::Graph::Stapel stapel(*m_graph);
    auto &k = m_graph->knoten(*q.fabrik, q.schluessel);
    m_graph->stelleSicher(k);
    m_graph->merkeEntsorgung(k);
    using T = typename N::StateTyp;
    if constexpr (N::istAsync)
        return static_cast<N &>(*static_cast<detail::AsyncKnoten<T> &>(k).notifier);
    else
        return static_cast<N &>(*static_cast<detail::SyncKnoten<T> &>(k).notifier);
}

template<class P, class F>
Abo ProviderContainer::listen(const P &p, F f, bool sofort, Fehlerrueckruf beiFehler)
{
    using W = typename P::Wert;
    std::function<void(const W &)> rueckruf(std::move(f));
    auto q = p.quelle();
    detail::Graph::Stapel stapel(*m_graph);
    auto &k = m_graph->knoten(*q.fabrik, q.schluessel);
    m_graph->stelleSicher(k);
    auto &zuhoerer = detail::zuhoererVon<W>(k);
    const int id = zuhoerer.hinzu({rueckruf, beiFehler});
    m_graph->aboHinzu(k);
    auto fabrik = q.fabrik;
    auto schluessel = q.schluessel;
    // Finds the node again by its identity when the subscription ends, because a stored pointer
    // could outlast the node.
    Abo abo(m_lebt, [this, fabrik, schluessel, id] {
        if (auto *k = m_graph->finde(*fabrik, schluessel))
            detail::zuhoererVon<W>(*k).weg(id);
        m_graph->aboWeg(*fabrik, schluessel);
    });
    // This first call runs outside the catch that guards later reports, so an exception from the
    // callback leaves listen and reaches the caller.
    if (sofort) {
        if constexpr (istAsyncValue<W>) {
            rueckruf(detail::lies<W>(k));
        } else {
            auto &sk = static_cast<detail::SyncKnoten<W> &>(k);
            // Asked first because wert() would throw the stored error instead of letting it go to
            // beiFehler or the log.
            if (!sk.fehler())
                rueckruf(sk.wert());
            else if (beiFehler)
                beiFehler(sk.fehler());
            else
                detail::logge(QStringLiteral("Wert von %1 nicht berechnet").arg(k.fabrik.name), sk.fehler());
        }
    }
    return abo;
}

template<class P>
void ProviderContainer::invalidate(const P &p)
{
    auto q = p.quelle();
    // A node that does not exist is not created: its first use computes it anyway.
    if (auto *k = m_graph->finde(*q.fabrik, q.schluessel))
        m_graph->invalidiere(*k);
}

// The replacement is filed under the original declaration, so code that uses the original provider
// need not change. T is deduced from the provider alone, which lets a plain lambda convert to the
// function type.
template<class T>
void ProviderContainer::ueberschreibe(const Provider<T> &provider, std::type_identity_t<std::function<T(Ref &)>> bau)
{
    m_graph->ersetze(provider, std::make_unique<Provider<T>>(provider.name, std::move(bau), provider.optionen));
}

template<class T>
void ProviderContainer::ueberschreibe(const FutureProvider<T> &provider,
                                      std::type_identity_t<std::function<QCoro::Task<T>(Ref)>> bau)
{
    m_graph->ersetze(provider, std::make_unique<FutureProvider<T>>(provider.name, std::move(bau), provider.optionen));
}

template<class P>
bool ProviderContainer::existiert(const P &p) const
{
    // Only looks: unlike read, it neither creates nor computes the node.
    auto q = p.quelle();
    return m_graph->finde(*q.fabrik, q.schluessel) != nullptr;
}

} // namespace quorvel

#endif

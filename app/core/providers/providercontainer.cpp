/*
 * Runs a dependency graph of cached computations: it builds nodes, records which node watches
 * which, and rebuilds or deletes them when something changes. A change or an invalidation marks
 * nodes dirty and ends their computation; those still in use wait in a queue that `flush` empties,
 * and the rest stay dirty until `stelleSicher` next asks for them. Nodes refer to each other by
 * raw pointer, so a node's edges and queue entry must go before the node itself. The depth counter
 * `m_tiefe` postpones deletion while such work is under way.
 */
#include "provider.h"

#include <QTimer>

#include <typeinfo>
#include <variant>

namespace quorvel {

namespace {
ProviderContainer *g_aktuell = nullptr;

// Sets a flag (or raises a depth) for a stretch of work and restores it on every way out,
// exceptions included, so that a failure never leaves the container wedged.
template<class F>
class Zuruecksetzen
{
public:
    explicit Zuruecksetzen(F zurueck) : m_zurueck(std::move(zurueck)) {}
    ~Zuruecksetzen() { m_zurueck(); }
    Zuruecksetzen(const Zuruecksetzen &) = delete;
    Zuruecksetzen &operator=(const Zuruecksetzen &) = delete;

private:
    F m_zurueck;
};
} // namespace

namespace detail {

quint64 naechsterStand()
{
    // One counter serves the whole process; the first call returns 1, so 0 can stand for "no
    // number yet".
    static quint64 stand = 0;
    return ++stand;
}

void logge(const QString &was, std::exception_ptr fehler) noexcept
{
    // The outer try also catches a failure while the message is built or written, which would
    // otherwise end the program because the function is noexcept. `fehler` must not be null.
    try {
        try {
            std::rethrow_exception(fehler);
        } catch (const std::exception &e) {
            qCWarning(quorvelLog).noquote() << was + QStringLiteral(": ") + QString::fromUtf8(e.what());
        } catch (...) {
            qCWarning(quorvelLog).noquote() << was + QStringLiteral(": unbekannter Fehler");
        }
    } catch (...) {
        // Nothing is left to tell anyone.
    }
}

bool istProgrammierfehler(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const std::logic_error &) {
        return true;
    } catch (const std::bad_cast &) {
        // This type and the three below derive from std::exception, not std::logic_error, so each
        // needs its own handler. A std::out_of_range is caught above and gives true; a
        // std::runtime_error falls through to false.
        return true;
    } catch (const std::bad_variant_access &) {
        return true;
    } catch (const std::bad_optional_access &) {
        return true;
    } catch (const std::bad_function_call &) {
        return true;
    } catch (...) {
        return false;
    }
}

// ---------------------------------------------------------------- Graph

Graph::~Graph()
{
    beendeAlles();
}

void Graph::beendeAlles() noexcept
{
    // Dependents first is not needed: ending every computation drops all edges. No flush and
    // no disposal runs from here on.
    ++m_tiefe;
    m_flusht = true;
    for (auto &[id, k] : m_knoten)
        beendeRef(*k);
    m_warteschlange.clear();
    m_knoten.clear();
}

Knoten &Graph::knoten(const FabrikBasis &fabrik, const SchluesselPtr &schluessel)
{
    Id id{&fabrik, schluessel};
    auto it = m_knoten.find(id);
    if (it != m_knoten.end())
        return *it->second;
    const auto ersatz = m_ersatz.find(&fabrik);
    // A replacement only supplies the node; the node is still filed under the original factory, so
    // lookups need not know about the replacement. Creating it computes nothing yet.
    auto neu = (ersatz == m_ersatz.end() ? fabrik : *ersatz->second).erzeuge(m_container, schluessel);
    auto &k = *neu;
    m_knoten.emplace(std::move(id), std::move(neu));
    return k;
}

Knoten *Graph::finde(const FabrikBasis &fabrik, const SchluesselPtr &schluessel) const
{
    auto it = m_knoten.find(Id{&fabrik, schluessel});
    return it == m_knoten.end() ? nullptr : it->second.get();
}

void Graph::ersetze(const FabrikBasis &fabrik, std::unique_ptr<FabrikBasis> ersatz)
{
    Q_ASSERT_X(!finde(fabrik, nullptr), "ueberschreibe", "provider already in use");
    m_ersatz[&fabrik] = std::move(ersatz);
}

void Graph::stelleSicher(Knoten &k)
{
    // Must come before the dirty check: `baueNeu` clears `schmutzig` before it computes, so a node
    // that reaches itself through its dependencies would otherwise pass as finished.
    if (k.imBau)
        throw std::logic_error("Provider hängt von sich selbst ab: " + k.fabrik.name.toStdString());
    if (k.schmutzig)
        baueNeu(k);
}

void Graph::baueNeu(Knoten &k, bool wiederholung)
{
    Stapel stapel(*this);
    // The old computation and its edges go first, so the new one records just the dependencies it
    // really uses. A retry keeps the `versuche` count; any other rebuild starts again at 0.
    beendeRef(k);
    if (!wiederholung)
        k.versuche = 0;
    k.ref = std::make_shared<RefZustand>(&m_container, &k);
    // Cleared before `baue`, so that a dependency changing during the build can mark the node
    // dirty again.
    k.schmutzig = false;
    k.imBau = true;
    Zuruecksetzen fertig([&k] { k.imBau = false; });
    k.baue();
}

void Graph::beendeRef(Knoten &k) noexcept
{
    if (!k.ref)
        return;
    // Taking the handle out first makes a nested call for the same node return at once. The handle
    // is marked dead before any hook runs, so hooks already see `lebt()` as false.
    auto ref = std::move(k.ref);
    ref->lebendig = false;
    ref->knoten = nullptr;
    ref->wiederholung.reset();
    ref->scope.abbrechen();
    // Moved out so that a hook which registers another one does not disturb this loop.
    auto hooks = std::move(ref->beimEntsorgen);
    for (auto &f : hooks) {
        try {
            f();
        } catch (...) {
            logge(QStringLiteral("Fehler beim Entsorgen von %1").arg(k.fabrik.name), std::current_exception());
        }
    }
    ref->gehalten.clear();
    for (auto *q : k.quellen) {
        auto &b = q->beobachter;
        // Matches on the node alone, which removes edges of every kind to it. The source may have
        // lost its last user here, hence the disposal check that follows.
        b.erase(std::remove_if(b.begin(), b.end(), [&k](const auto &e) { return e.first == &k; }), b.end());
        merkeEntsorgung(*q);
    }
    k.quellen.clear();
}

void Graph::beobachte(Knoten &beobachter, Knoten &quelle, Knoten::Kante kante)
{
    // The same observer may appear once per kind of edge, but the source is listed just once in
    // `quellen`.
    auto &b = quelle.beobachter;
    const auto eintrag = std::make_pair(&beobachter, kante);
    if (std::find(b.begin(), b.end(), eintrag) == b.end())
        b.push_back(eintrag);
    auto &q = beobachter.quellen;
    if (std::find(q.begin(), q.end(), &quelle) == q.end())
        q.push_back(&quelle);
}

void Graph::geaendert(Knoten &k, Knoten::Kante kante)
{
    Stapel stapel(*this);
    // A copy, because `markiere` ends each observer's computation and thereby erases entries from
    // `k.beobachter`.
    const auto beobachter = k.beobachter;
    for (const auto &[b, art] : beobachter) {
        if (art == kante)
            markiere(*b);
    }
}

void Graph::markiere(Knoten &k)
{
    if (k.schmutzig)
        return;
    k.schmutzig = true;
    // A dirty node runs nothing: its computation is superseded.
    beendeRef(k);
    einreihen(k);
}

void Graph::invalidiere(Knoten &k)
{
    Stapel stapel(*this);
    k.schmutzig = false; // so that markiere ends the running computation
    markiere(k);
}

void Graph::invalidiereFamilie(const FabrikBasis &familie)
{
    Stapel stapel(*this);
    // Collected first, since ending a computation runs hooks that may add nodes to the map while
    // it is being walked.
    std::vector<Knoten *> betroffen;
    for (auto &[id, k] : m_knoten) {
        if (id.fabrik == &familie)
            betroffen.push_back(k.get());
    }
    for (auto *k : betroffen)
        invalidiere(*k);
}

void Graph::einreihen(Knoten &k)
{
    // An unused node is not queued; it stays dirty and is rebuilt when next asked for.
    if (k.eingereiht || !k.aktiv())
        return;
    k.eingereiht = true;
    m_warteschlange.push_back(&k);
}

void Graph::flush() noexcept
{
    if (m_flusht)
        return;
    m_flusht = true;
    ++m_tiefe;
    Zuruecksetzen fertig([this] {
        --m_tiefe;
        m_flusht = false;
    });
    while (!m_warteschlange.empty()) {
        auto *k = m_warteschlange.front();
        m_warteschlange.pop_front();
        // Reset before the rebuild so that the node can be queued again by it; the loop runs until
        // nothing new arrives.
        k->eingereiht = false;
        // Since it was queued, the node may have been rebuilt by a read or have lost its last
        // user.
        if (!k->schmutzig || !k->aktiv())
            continue;
        try {
            baueNeu(*k);
        } catch (...) {
            // A computation's own failures are its error; this is the container's (no memory).
            logge(QStringLiteral("%1 nicht neu berechnet").arg(k->fabrik.name), std::current_exception());
        }
    }
}

void Graph::aboHinzu(Knoten &k)
{
    ++k.abos;
}

void Graph::aboWeg(const FabrikBasis &fabrik, const SchluesselPtr &schluessel)
{
    // Looked up by key rather than held by pointer, so a node that is already gone is simply
    // skipped.
    if (auto *k = finde(fabrik, schluessel)) {
        --k->abos;
        merkeEntsorgung(*k);
    }
}

void Graph::merkeEntsorgung(Knoten &k)
{
    if (!k.fabrik.optionen.autoDispose || k.aktiv())
        return;
    // Only a note by key: the node may be used again or be gone before the cleanup, which checks
    // both.
    m_kandidaten.push_back(Id{&k.fabrik, k.schluessel});
    if (m_aufraeumenGeplant)
        return;
    m_aufraeumenGeplant = true;
    QTimer::singleShot(0, &m_kontext, [this] { raeumeAuf(); });
}

void Graph::raeumeAuf()
{
    // Nodes may be in use further up the call stack, so the cleanup tries again in a later event.
    if (m_tiefe > 0) {
        QTimer::singleShot(0, &m_kontext, [this] { raeumeAuf(); });
        return;
    }
    m_aufraeumenGeplant = false;
    // Deletion works down a chain: if unused A watches B, removing A can make B a candidate, which
    // the next round handles.
    while (!m_kandidaten.empty()) {
        const auto kandidaten = std::move(m_kandidaten);
        m_kandidaten.clear();
        for (const auto &id : kandidaten) {
            auto it = m_knoten.find(id);
            if (it == m_knoten.end())
                continue;
            auto &k = *it->second;
            if (k.aktiv() || !k.fabrik.optionen.autoDispose)
                continue;
            ++m_tiefe;
            beendeRef(k); // may make its sources candidates
            --m_tiefe;
            // The queue holds raw pointers, so the entry must go before the node is destroyed.
            m_warteschlange.erase(std::remove(m_warteschlange.begin(), m_warteschlange.end(), &k),
                                  m_warteschlange.end());
            m_knoten.erase(it);
        }
    }
}

} // namespace detail

// ---------------------------------------------------------------- Abo

Abo::Abo(std::weak_ptr<bool> container, std::function<void()> beenden)
    : m_container(std::move(container)), m_beenden(std::move(beenden))
{
}

Abo::Abo(Abo &&o) noexcept
{
    *this = std::move(o);
}

Abo &Abo::operator=(Abo &&o) noexcept
{
    if (this != &o) {
        beende();
        m_container = std::move(o.m_container);
        // A moved-from std::function has an unspecified state; emptying it explicitly ensures that
        // just one Abo ends the subscription.
        m_beenden = std::exchange(o.m_beenden, nullptr);
    }
    return *this;
}

Abo::~Abo()
{
    beende();
}

void Abo::beende()
{
    // Once the container's sign of life has expired, the callback is dropped without being called.
    if (m_beenden && !m_container.expired())
        m_beenden();
    m_beenden = nullptr;
}

// ---------------------------------------------------------------- Ref

void Ref::onDispose(std::function<void()> f) const
{
    m_z->beimEntsorgen.push_back(std::move(f));
}

void Ref::halte(std::shared_ptr<void> objekt) const
{
    m_z->gehalten.push_back(std::move(objekt));
}

void Ref::invalidateSelf() const
{
    // The check is needed because `beendeRef` sets `knoten` to null when it ends the computation.
    if (m_z->lebendig)
        container().graph().invalidiere(*m_z->knoten);
}

bool Ref::lebt() const
{
    return m_z->lebendig;
}

ProviderContainer &Ref::container() const
{
    return *m_z->container;
}

// ---------------------------------------------------------------- ProviderContainer

ProviderContainer::ProviderContainer() : m_graph(std::make_unique<detail::Graph>(*this)), m_vorher(g_aktuell)
{
    g_aktuell = this;
}

ProviderContainer::~ProviderContainer()
{
    *m_lebt = false;
    // Expires before the nodes end, so subscriptions released by their hooks or held objects no
    // longer call back into the graph.
    m_lebt.reset();
    m_graph->beendeAlles();
    // Containers nest: the previous one becomes current again, provided that this one still is.
    if (g_aktuell == this)
        g_aktuell = m_vorher;
}

ProviderContainer &ProviderContainer::aktuell()
{
    Q_ASSERT_X(g_aktuell, "ProviderContainer::aktuell", "no container");
    return *g_aktuell;
}

void ProviderContainer::invalidateAll(const detail::FabrikBasis &familie)
{
    m_graph->invalidiereFamilie(familie);
}

void ProviderContainer::raeumeAuf()
{
    m_graph->raeumeAuf();
}

} // namespace quorvel

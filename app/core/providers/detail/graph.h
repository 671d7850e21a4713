// The untyped machinery of the provider container: the declarations' identity, the nodes with
// their edges, and the graph that keeps them up to date.
//
// A part of provider.h, which includes it at its end: included on its own, it includes
// provider.h instead, which brings it in its place.
#ifndef QUORVEL_PROVIDER_H
#include "core/providers/provider.h"
#elif !defined(QUORVEL_PROVIDER_DETAIL_GRAPH_H)
#define QUORVEL_PROVIDER_DETAIL_GRAPH_H

#include "core/async/taskscope.h"
#include "core/async/uhr.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace quorvel::detail {

// The argument of a family member, compared within its family.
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
    size_t streuwert() const override
    {
        // Qt's hashes by name, so that a qHash of the program's namespace declared before this
        // header (a feature's key) hides none of them; a key's own qHash is found by its type.
        using ::qHash;
        return static_cast<size_t>(qHash(arg));
    }
    A arg;
};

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

// What a computation that is still the current one gets when one of its waits ended because
// what it waited for is gone (a signal's sender, another owner's work, an awaited node). It is
// no programming error: the computation is retried.
class Weggefallen : public std::runtime_error
{
public:
    Weggefallen() : std::runtime_error("Worauf die Berechnung wartete, gibt es nicht mehr") {}
};

// Writes an error that nobody else takes to the log: "<was>: <error>".
void logge(const QString &was, std::exception_ptr fehler) noexcept;

// Whether a failure is a programming error, which no retry heals.
bool istProgrammierfehler(std::exception_ptr fehler);

// Registered listeners of a node's value. A listener that throws does not stop the others.
template<class W>
class Zuhoerer
{
public:
    struct Eintrag
    {
        std::function<void(const W &)> wert;
        Fehlerrueckruf fehler;
    };

    int hinzu(Eintrag e)
    {
        m_liste.emplace(++m_naechste, std::move(e));
        return m_naechste;
    }
    void weg(int id) { m_liste.erase(id); }
    bool leer() const { return m_liste.empty(); }

    void melde(const W &wert)
    {
        fuerAlle([&wert](const Eintrag &e) {
            if (e.wert)
                e.wert(wert);
        });
    }

    // A synchronous node failed; listeners without a failure callback leave it to the log.
    void meldeFehler(const std::exception_ptr &fehler, const QString &name)
    {
        bool ungehoert = false;
        fuerAlle([&](const Eintrag &e) {
            if (e.fehler)
                e.fehler(fehler);
            else
                ungehoert = true;
        });
        if (ungehoert)
            logge(QStringLiteral("Wert von %1 nicht berechnet").arg(name), fehler);
    }

private:
    template<class F>
    void fuerAlle(F rufe)
    {
        std::vector<int> ids;
        ids.reserve(m_liste.size());
        for (const auto &[id, e] : m_liste)
            ids.push_back(id);
        for (int id : ids) {
            auto it = m_liste.find(id);
            if (it == m_liste.end())
                continue;
            const Eintrag e = it->second; // the listener may unsubscribe itself
            try {
                rufe(e);
            } catch (const Abgebrochen &) {
            } catch (...) {
                logge(QStringLiteral("Fehler beim Anzeigen eines Werts"), std::current_exception());
            }
        }
    }

    std::map<int, Eintrag> m_liste;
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

    // Runs a new computation. Never throws: what the computation throws becomes its error.
    virtual void baue() noexcept = 0;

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

// The nodes of one container and their edges. Every change runs inside a Stapel; when the
// outermost one ends, every dirty node that somebody listens to is computed anew.
class Graph
{
public:
    explicit Graph(ProviderContainer &container) : m_container(container) {}
    ~Graph();
    Graph(const Graph &) = delete;
    Graph &operator=(const Graph &) = delete;

    // Collects changes; the outermost batch brings every dirty, watched node up to date.
    class Stapel
    {
    public:
        explicit Stapel(Graph &g) : m_g(g) { ++m_g.m_tiefe; }
        ~Stapel()
        {
            if (--m_g.m_tiefe == 0)
                m_g.flush();
        }
        Stapel(const Stapel &) = delete;
        Stapel &operator=(const Stapel &) = delete;

    private:
        Graph &m_g;
    };

    Knoten &knoten(const FabrikBasis &fabrik, const SchluesselPtr &schluessel);
    Knoten *finde(const FabrikBasis &fabrik, const SchluesselPtr &schluessel) const;
    // Computes the node when it is dirty. Throws std::logic_error when it depends on itself.
    void stelleSicher(Knoten &k);
    void baueNeu(Knoten &k, bool wiederholung = false);
    void geaendert(Knoten &k, Knoten::Kante kante);
    void beobachte(Knoten &beobachter, Knoten &quelle, Knoten::Kante kante);
    void aboHinzu(Knoten &k);
    void aboWeg(const FabrikBasis &fabrik, const SchluesselPtr &schluessel);
    void invalidiere(Knoten &k);
    void invalidiereFamilie(const FabrikBasis &familie);
    void merkeEntsorgung(Knoten &k);
    void raeumeAuf();
    void ersetze(const FabrikBasis &fabrik, std::unique_ptr<FabrikBasis> ersatz);
    // Ends every computation and drops every node; the container is going.
    void beendeAlles() noexcept;

private:
    struct Id
    {
        const FabrikBasis *fabrik;
        SchluesselPtr schluessel;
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

    void beendeRef(Knoten &k) noexcept;
    void markiere(Knoten &k);
    void einreihen(Knoten &k);
    void flush() noexcept;

    ProviderContainer &m_container;
    std::unordered_map<Id, std::unique_ptr<Knoten>, IdHash, IdGleich> m_knoten;
    std::unordered_map<const FabrikBasis *, std::unique_ptr<FabrikBasis>> m_ersatz;
    std::deque<Knoten *> m_warteschlange;
    std::vector<Id> m_kandidaten;
    bool m_aufraeumenGeplant = false;
    int m_tiefe = 0;
    bool m_flusht = false;
    QObject m_kontext;
};

} // namespace quorvel::detail

#endif

#include "provider.h"

#include <QTimer>

#include <typeinfo>
#include <variant>

namespace quorvel {

namespace {
ProviderContainer *g_aktuell = nullptr;
}

namespace detail {

bool istProgrammierfehler(std::exception_ptr fehler)
{
    try {
        std::rethrow_exception(fehler);
    } catch (const std::logic_error &) {
        return true;
    } catch (const std::bad_cast &) {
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

void meldeFehlerInZuhoerer(const QString &)
{
    try {
        throw;
    } catch (const std::exception &e) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Fehler beim Anzeigen eines Werts: ") + QString::fromUtf8(e.what());
    } catch (...) {
        qCWarning(quorvelLog).noquote() << QStringLiteral("Fehler beim Anzeigen eines Werts: unbekannter Fehler");
    }
}

} // namespace detail

ProviderContainer::ProviderContainer() : m_vorher(g_aktuell)
{
    g_aktuell = this;
}

ProviderContainer::~ProviderContainer()
{
    *m_lebt = false;
    m_lebt.reset();
    // Dependents first is not needed: ending every computation drops all edges.
    ++m_tiefe;
    for (auto &[id, k] : m_knoten)
        beendeRef(*k);
    m_warteschlange.clear();
    m_knoten.clear();
    if (g_aktuell == this)
        g_aktuell = m_vorher;
}

ProviderContainer &ProviderContainer::aktuell()
{
    Q_ASSERT_X(g_aktuell, "ProviderContainer::aktuell", "no container");
    return *g_aktuell;
}

detail::Knoten &ProviderContainer::knoten(const detail::FabrikBasis &fabrik, const detail::SchluesselPtr &schluessel)
{
    Id id{&fabrik, schluessel};
    auto it = m_knoten.find(id);
    if (it != m_knoten.end())
        return *it->second;
    const auto ersatz = m_ersatz.find(&fabrik);
    auto neu = (ersatz == m_ersatz.end() ? fabrik : *ersatz->second).erzeuge(*this, schluessel);
    auto &k = *neu;
    m_knoten.emplace(std::move(id), std::move(neu));
    return k;
}

detail::Knoten *ProviderContainer::finde(const detail::FabrikBasis &fabrik, const detail::SchluesselPtr &schluessel) const
{
    auto it = m_knoten.find(Id{&fabrik, schluessel});
    return it == m_knoten.end() ? nullptr : it->second.get();
}

void ProviderContainer::stelleSicher(detail::Knoten &k)
{
    if (k.imBau)
        throw std::logic_error("Provider hängt von sich selbst ab: " + k.fabrik.name.toStdString());
    if (k.schmutzig)
        baueNeu(k);
}

void ProviderContainer::baueNeu(detail::Knoten &k, bool wiederholung)
{
    Stapel stapel(*this);
    beendeRef(k);
    if (!wiederholung)
        k.versuche = 0;
    k.ref = std::make_shared<detail::RefZustand>(this, &k);
    k.schmutzig = false;
    k.imBau = true;
    k.baue();
    k.imBau = false;
}

void ProviderContainer::beendeRef(detail::Knoten &k)
{
    if (!k.ref)
        return;
    auto ref = std::move(k.ref);
    ref->lebendig = false;
    ref->knoten = nullptr;
    ref->wiederholung.reset();
    ref->scope.abbrechen();
    auto hooks = std::move(ref->beimEntsorgen);
    for (auto &f : hooks) {
        try {
            f();
        } catch (...) {
            detail::meldeFehlerInZuhoerer(k.fabrik.name);
        }
    }
    ref->gehalten.clear();
    for (auto *q : k.quellen) {
        auto &b = q->beobachter;
        b.erase(std::remove_if(b.begin(), b.end(), [&k](const auto &e) { return e.first == &k; }), b.end());
        merkeEntsorgung(*q);
    }
    k.quellen.clear();
}

void ProviderContainer::beobachte(detail::Knoten &beobachter, detail::Knoten &quelle, detail::Knoten::Kante kante)
{
    auto &b = quelle.beobachter;
    const auto eintrag = std::make_pair(&beobachter, kante);
    if (std::find(b.begin(), b.end(), eintrag) == b.end())
        b.push_back(eintrag);
    auto &q = beobachter.quellen;
    if (std::find(q.begin(), q.end(), &quelle) == q.end())
        q.push_back(&quelle);
}

void ProviderContainer::geaendert(detail::Knoten &k, detail::Knoten::Kante kante)
{
    Stapel stapel(*this);
    const auto beobachter = k.beobachter;
    for (const auto &[b, art] : beobachter) {
        if (art == kante)
            markiere(*b);
    }
}

void ProviderContainer::markiere(detail::Knoten &k)
{
    if (k.schmutzig)
        return;
    k.schmutzig = true;
    // A dirty node runs nothing: its computation is superseded.
    beendeRef(k);
    einreihen(k);
}

void ProviderContainer::invalidiere(detail::Knoten &k)
{
    Stapel stapel(*this);
    k.schmutzig = false; // so that markiere ends the running computation
    markiere(k);
}

void ProviderContainer::invalidateAll(const detail::FabrikBasis &familie)
{
    Stapel stapel(*this);
    std::vector<detail::Knoten *> betroffen;
    for (auto &[id, k] : m_knoten) {
        if (id.fabrik == &familie)
            betroffen.push_back(k.get());
    }
    for (auto *k : betroffen)
        invalidiere(*k);
}

void ProviderContainer::einreihen(detail::Knoten &k)
{
    if (k.eingereiht || !k.aktiv())
        return;
    k.eingereiht = true;
    m_warteschlange.push_back(&k);
}

void ProviderContainer::flush()
{
    if (m_flusht)
        return;
    m_flusht = true;
    ++m_tiefe;
    while (!m_warteschlange.empty()) {
        auto *k = m_warteschlange.front();
        m_warteschlange.pop_front();
        k->eingereiht = false;
        if (k->schmutzig && k->aktiv())
            baueNeu(*k);
    }
    --m_tiefe;
    m_flusht = false;
}

void ProviderContainer::aboHinzu(detail::Knoten &k)
{
    ++k.abos;
}

void ProviderContainer::aboWeg(const detail::FabrikBasis &fabrik, const detail::SchluesselPtr &schluessel)
{
    if (auto *k = finde(fabrik, schluessel)) {
        --k->abos;
        merkeEntsorgung(*k);
    }
}

void ProviderContainer::merkeEntsorgung(detail::Knoten &k)
{
    if (!k.fabrik.optionen.autoDispose || k.aktiv())
        return;
    m_kandidaten.push_back(Id{&k.fabrik, k.schluessel});
    if (m_aufraeumenGeplant)
        return;
    m_aufraeumenGeplant = true;
    QTimer::singleShot(0, &m_kontext, [this] { raeumeAuf(); });
}

void ProviderContainer::raeumeAuf()
{
    if (m_tiefe > 0) {
        QTimer::singleShot(0, &m_kontext, [this] { raeumeAuf(); });
        return;
    }
    m_aufraeumenGeplant = false;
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
            m_warteschlange.erase(std::remove(m_warteschlange.begin(), m_warteschlange.end(), &k),
                                  m_warteschlange.end());
            m_knoten.erase(it);
        }
    }
}

} // namespace quorvel

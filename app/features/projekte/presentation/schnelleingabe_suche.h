#pragma once

// The searches the quick entry follows; used by its own files only.

#include "schnelleingabe.h"

#include "core/providers/provider.h"

#include <functional>
#include <optional>

namespace quorvel::positionen_inhalt {

// One search the quick entry follows: the provider of the current parameters, and its answer
// while it has one that is neither loading nor failed.
template<class W, class K>
class Suchquelle
{
public:
    template<class F>
    void setze(ProviderContainer &container, const F &familie, std::optional<K> neu, std::function<void()> geaendert)
    {
        if (neu == m_schluessel)
            return;
        m_schluessel = neu;
        m_abo = Abo();
        m_wert.reset();
        if (!neu)
            return;
        m_abo = container.listen(familie(*neu), [this, geaendert](const AsyncValue<W> &wert) {
            m_wert = wert;
            geaendert();
        });
        m_wert = container.read(familie(*neu));
    }

    const W *daten() const
    {
        return m_wert && m_wert->hasValue() && !m_wert->isLoading() && !m_wert->hasError() ? &m_wert->value() : nullptr;
    }

private:
    std::optional<K> m_schluessel;
    Abo m_abo;
    std::optional<AsyncValue<W>> m_wert;
};

struct Schnelleingabe::Suchen
{
    // Project: equipment and services with the free counts of the stock period.
    Suchquelle<material::ArtikelSeite, material::ArtikelSucheImZeitraum> imZeitraum;
    // Change order: equipment, and services.
    Suchquelle<material::ArtikelSeite, material::ArtikelSuche> artikel;
    Suchquelle<material::ArtikelSeite, material::ArtikelSuche> dienste;
    Suchquelle<material::VerkaufswareListe, material::VerkaufswareSuche> verkauf;
};

} // namespace quorvel::positionen_inhalt

/*
 * Drives a filterable list page from memory so that it can be measured. The constructor replaces
 * the storage and list providers, builds the page and waits for its first rows; zeige() sets
 * another filter and waits in the same way. A new filter makes the watching list provider run
 * again, and its answer reaches the row stack through the container.
 */
#pragma once

#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/storage_providers.h"
#include "core/ui/listenkoerper.h"
#include "core/ui/zeilenstapel.h"

#include <QByteArray>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvel::bench {

// A paged list page (its body a ListenKoerper) in a window of a laptop's size, whose list
// provider answers from memory with the answer for the filter in force.
template<class Inhalt, class Seite, class Steuerung>
class ListenSeite
{
public:
    using Filter = typename Steuerung::StateTyp;
    using Antwort = std::function<const QByteArray &(const Filter &)>;

    ListenSeite(const FutureProvider<Seite> &liste, const NotifierProvider<Steuerung> &filter, Antwort antwort,
                const std::function<Inhalt *(ProviderContainer &)> &baue)
        : m_liste(liste), m_filter(filter)
    {
        container.ueberschreibe(schluesselbundProvider,
                                std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
        // The watch ties the list to the filter, so setze() in zeige() leads to a fresh answer.
        container.ueberschreibe(liste, [&filter, antwort](Ref ref) -> QCoro::Task<Seite> {
            const Filter f = ref.watch(filter);
            co_return Seite::fromJson(JsonWert::ausJson(antwort(f)));
        });
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        inhalt = baue(container);
        layout->addWidget(inhalt);
        fenster.resize(1100, 720);
        fenster.show();
        zeigeBis(container.read(filter));
    }

    // Sets the filter and waits until the page shows its answer, painted; the rows built.
    int zeige(const Filter &filter)
    {
        container.read(m_filter.notifier()).setze(filter);
        return zeigeBis(filter);
    }

    int gebaut() const { return int(inhalt->tabelle()->zeilen()->gebauteZeilen().size()); }

    // Stands before fenster, so the window and its page are destroyed while the container still
    // exists.
    ProviderContainer container;
    QWidget fenster;
    Inhalt *inhalt = nullptr;

private:
    int zeigeBis(const Filter &filter)
    {
        // Built rows alone prove nothing, as they may belong to the previous filter; the list must
        // also have finished loading and the asked filter be in force.
        const auto fertig = [this, &filter] {
            const ZeilenStapel *stapel = inhalt->tabelle()->zeilen();
            const auto wert = container.read(m_liste);
            return stapel && !stapel->gebauteZeilen().isEmpty() && wert.hasValue() && !wert.isLoading()
                && container.read(m_filter) == filter;
        };
        // Ends only once rows are built, so antwort has to give at least one row for each filter
        // used.
        do
            beruhige();
        while (!fertig());
        fenster.repaint();
        return gebaut();
    }

    // Only references are kept: both providers must outlive this object.
    const FutureProvider<Seite> &m_liste;
    const NotifierProvider<Steuerung> &m_filter;
};

} // namespace quorvel::bench

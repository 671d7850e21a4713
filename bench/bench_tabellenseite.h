#pragma once

#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/storage_providers.h"
#include "core/ui/zeilenstapel.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvel::bench {

// A page with one unpaged table (its rows in a ZeilenStapel) in a window of a laptop's size,
// whose list provider answers from memory and counts its fetches. `vorher` may answer further
// providers the page watches.
template<class Inhalt, class Liste, class Steuerung>
class TabellenSeite
{
public:
    TabellenSeite(const FutureProvider<Liste> &liste, const NotifierProvider<Steuerung> &filter,
                  const QByteArray &(*antwort)(), QSize groesse,
                  const std::function<void(ProviderContainer &)> &vorher = {})
        : m_liste(liste)
    {
        container.ueberschreibe(schluesselbundProvider,
                                std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
        container.ueberschreibe(liste, [this, &filter, antwort](Ref ref) -> QCoro::Task<Liste> {
            (void)ref.watch(filter);
            ++abrufe;
            co_return Liste::fromJson(JsonWert::ausJson(antwort()));
        });
        if (vorher)
            vorher(container);
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        inhalt = new Inhalt(nullptr, container);
        layout->addWidget(inhalt);
        fenster.resize(groesse);
        fenster.show();
        warte(1);
    }

    // Waits until the list was fetched `n` times and the page shows it, painted.
    void warte(int n)
    {
        const auto fertig = [this, n] {
            const ZeilenStapel *stapel = inhalt->template findChild<ZeilenStapel *>();
            const auto wert = container.read(m_liste);
            return abrufe >= n && stapel && !stapel->gebauteZeilen().isEmpty() && wert.hasValue() && !wert.isLoading();
        };
        do
            beruhige();
        while (!fertig());
        fenster.repaint();
    }

    // A tick that brings the same list: fetched and read anew, shown.
    void tick()
    {
        const int n = abrufe + 1;
        container.invalidate(m_liste);
        warte(n);
    }

    int gebaut() const { return int(inhalt->template findChild<ZeilenStapel *>()->gebauteZeilen().size()); }

    ProviderContainer container;
    QWidget fenster;
    Inhalt *inhalt = nullptr;
    int abrufe = 0;

private:
    const FutureProvider<Liste> &m_liste;
};

// From the answer to the painted area: read by the list provider, only the rows in view built.
template<class Seite>
void seiteGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state)
        gebaut = Seite().gebaut();
    state.counters["gebauteZeilen"] = gebaut;
}

// The shown page after ticks that bring the same list; counts the rows built or filled anew by
// the last tick ("erneuerteZeilen"; nothing changed, so 0 is right).
template<class Seite>
void seiteTick(benchmark::State &state)
{
    Seite s;
    int erneuert = 0;
    for (auto _ : state) {
        const ZeilenAbdruck vorher(&s.fenster);
        s.tick();
        erneuert = ZeilenAbdruck(&s.fenster).erneuertSeit(vorher);
    }
    state.counters["gebauteZeilen"] = s.gebaut();
    state.counters["erneuerteZeilen"] = erneuert;
}

} // namespace quorvel::bench

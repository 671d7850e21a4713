#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/belege/models/beleg.h"
#include "features/belege/presentation/beleg_providers.h"
#include "features/belege/presentation/beleg_screen.h"
#include "features/belege/presentation/projekt_belege_inhalt.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"

#include <QHash>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

using namespace quorvel;

// A tick that brings an unchanged answer, on the project's documents tab with 200 documents and
// on a document page with 120 lines, against its floor in the same run: the same tick of the
// provider with nobody showing its value (fetched from a local fake server and read).

namespace {

const QString reiterPfad = QStringLiteral("/api/v1/projekte/42/belege");
const QString seitenPfad = QStringLiteral("/api/v1/belege/31");

const QByteArray &zweihundertBelege()
{
    static const QByteArray text = [] {
        static const char *arten[] = {"angebot", "auftragsbestaetigung", "rechnung", "lieferschein", "packliste"};
        static const char *status[] = {"final", "versendet", "angenommen", "bezahlt", "storniert"};
        QByteArray t = "{\"belege\":[";
        for (int i = 0; i < 200; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            t += QByteArray(i ? "," : "") + "{\"id\":" + n + ",\"type\":\"" + arten[i % 5] + "\",\"type_label\":\"Art "
                + QByteArray::number(i % 5) + "\",\"number\":\"RE-2026-" + n + "\",\"status\":\"" + status[i % 5]
                + "\",\"doc_date\":\"2026-02-" + QByteArray::number(10 + i % 18) + "\",\"total_gross\":"
                + QByteArray::number(119.0 + i * 4.165) + (i % 7 == 0 ? ",\"vermerk\":\"Nachtrag 1\"" : "") + "}";
        }
        t += "],\"bezug\":[";
        for (int i = 0; i < 40; ++i)
            t += QByteArray(i ? "," : "") + "{\"id\":" + QByteArray::number(i + 1) + ",\"text\":\"Angebot AN-"
                + QByteArray::number(i + 1) + "\"}";
        return t + "],\"heute\":\"2026-03-01\",\"darf_anlegen\":true}";
    }();
    return text;
}

const QByteArray &grosserBeleg()
{
    static const QByteArray text = [] {
        QByteArray t = "{\"id\":31,\"project_id\":42,\"type\":\"rechnung\",\"type_label\":\"Rechnung\",\"number\":\"RE-2026-031\","
                       "\"status\":\"versendet\",\"projekt\":{\"number\":\"P-2026-042\"},\"rechte\":{\"senden\":true,"
                       "\"anlegen\":true,\"projekt_bearbeiten\":true},\"sent_at\":\"2026-03-05T14:07:33\","
                       "\"sent_to\":\"a@x.de\",\"sent_cc\":\"b@x.de, c@x.de, d@x.de, e@x.de\",\"link\":{\"vorhanden\":true,"
                       "\"adresse\":\"https://example.org/a/1\"},\"e_rechnung\":{\"format\":\"zugferd\"},\"lines\":[";
        for (int i = 0; i < 120; ++i) {
            const QByteArray n = QByteArray::number(i + 1);
            t += QByteArray(i ? "," : "")
                + (i % 20 == 0 ? "{\"line_type\":\"group\",\"name\":\"Gruppe " + n + "\"}"
                               : "{\"name\":\"Artikel " + n + "\",\"description\":\"Beschreibung " + n
                                     + "\",\"quantity\":" + QByteArray::number(1 + i % 8) + ",\"unit\":\"Stk\",\"days\":3,"
                                     "\"factor\":2.5,\"unit_price\":" + QByteArray::number(10 + i) + ",\"net\":"
                                     + QByteArray::number(25.0 * (10 + i)) + "}");
        }
        return t + "]}";
    }();
    return text;
}

struct Bank
{
    Bank()
    {
        angemeldet = sitzung.meldeAn(R"({"id":1,"role":"admin"})");
        beantworte(reiterPfad, zweihundertBelege());
        beantworte(seitenPfad, grosserBeleg());
    }
    int abrufe(const QString &pfad) const { return m_abrufe.value(pfad); }

    // Answers `pfad` with `json` and counts the fetches (the server's log grows with every tick
    // and would make each look at it dearer).
    void beantworte(const QString &pfad, const QByteArray &json)
    {
        server.route("GET", pfad, [this, pfad, json](const test::FakeServer::Anfrage &) {
            ++m_abrufe[pfad];
            return test::FakeServer::Antwort::json(json);
        });
    }

    // One tick of `provider`: fetched anew until its answer is there and shown.
    template<class P>
    void tick(const P &provider, const QString &pfad)
    {
        const int vorher = abrufe(pfad);
        container.invalidate(provider);
        do
            bench::beruhige();
        while (abrufe(pfad) == vorher || container.read(provider).isLoading());
        bench::beruhige();
    }

    // Shows `seite` in a window of a laptop's size until `fertig`.
    void zeige(QWidget *seite, const std::function<bool()> &fertig)
    {
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(seite);
        fenster.resize(1280, 800);
        fenster.show();
        do
            bench::beruhige();
        while (!fertig());
        bench::beruhigeGanz();
    }

    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung{server, container};
    bool angemeldet = false;
    QWidget fenster;

private:
    QHash<QString, int> m_abrufe;
};

template<class P>
void tickMessen(benchmark::State &state, const P &provider, const QString &pfad, QWidget *(*baue)(ProviderContainer &),
                const char *zuletzt)
{
    Bank bank;
    if (!bank.angemeldet) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    std::unique_ptr<Abo> abo;
    if (baue) {
        QWidget *seite = baue(bank.container);
        bank.zeige(seite, [seite, zuletzt] { return seite->findChild<QWidget *>(QString::fromLatin1(zuletzt)) != nullptr; });
    } else {
        abo = std::make_unique<Abo>(bank.container.listen(provider, [](const auto &) {}));
        bank.tick(provider, pfad);
    }
    int neu = 0;
    int layouts = 0;
    int gemalt = 0;
    for (auto _ : state) {
        const bench::Ereignisse ereignisse;
        bank.tick(provider, pfad);
        neu = ereignisse.neueWidgets;
        layouts = ereignisse.layouts;
        gemalt = ereignisse.gemalt;
    }
    // A tick that brings the same answer makes no widget, lays nothing out and paints nothing: 0
    // is right.
    state.counters["neueWidgets"] = neu;
    state.counters["layouts"] = layouts;
    state.counters["gemalt"] = gemalt;
}

// The floor of the tab: the documents fetched and read, nobody showing them.
void reiterTickBoden(benchmark::State &state)
{
    tickMessen(state, projektBelegeProvider(42), reiterPfad, nullptr, nullptr);
}
BENCHMARK(reiterTickBoden)->Unit(benchmark::kMillisecond);

// The tab with 200 documents and the creation form, after a tick with the same answer.
void reiterTick(benchmark::State &state)
{
    tickMessen(
        state, projektBelegeProvider(42), reiterPfad,
        [](ProviderContainer &c) -> QWidget * { return new ProjektBelegeInhalt(42, nullptr, c); }, "beleg-anlegen");
}
BENCHMARK(reiterTick)->Unit(benchmark::kMillisecond);

// The floor of the page: the document fetched and read, nobody showing it.
void seiteTickBoden(benchmark::State &state)
{
    tickMessen(state, belegDetailProvider(31), seitenPfad, nullptr, nullptr);
}
BENCHMARK(seiteTickBoden)->Unit(benchmark::kMillisecond);

// The document page with 120 lines and every card, after a tick with the same answer.
void seiteTick(benchmark::State &state)
{
    tickMessen(
        state, belegDetailProvider(31), seitenPfad, [](ProviderContainer &c) -> QWidget * { return new BelegScreen(31, nullptr, c); },
        "status-wahl");
}
BENCHMARK(seiteTick)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool reiterVerglichen = bench::vergleiche({.was = "Dokumente-Reiter (200): Tick mit derselben Antwort, zum Lesen",
                                                                 .messung = "reiterTick",
                                                                 .boden = "reiterTickBoden",
                                                                 .ziel = 1.5});
[[maybe_unused]] const bool seiteVerglichen = bench::vergleiche({.was = "Dokumentseite (120 Zeilen): Tick mit derselben Antwort, zum Lesen",
                                                                .messung = "seiteTick",
                                                                .boden = "seiteTickBoden",
                                                                .ziel = 1.5});

} // namespace

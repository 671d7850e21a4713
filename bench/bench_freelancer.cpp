#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "core/storage/schluesselbund.h"
#include "core/storage/storage_providers.h"
#include "core/ui/zeilenstapel.h"
#include "features/freelancer/models/freelancer.h"
#include "features/freelancer/presentation/freelancer_inhalt.h"
#include "features/freelancer/presentation/freelancer_providers.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

// A list answer of 1,000 freelancers with three trades each, as the server sends it.
const QByteArray &freelancerAntwort()
{
    static const QByteArray json = [] {
        const char *const gewerke[] = {"Licht", "Ton", "Video", "Rigging", "Bühne", "Strom"};
        QByteArray text = "{\"freelancer\":[";
        for (int i = 0; i < 1000; ++i) {
            if (i > 0)
                text += ',';
            const QByteArray n = QByteArray::number(i);
            text += "{\"id\":" + n + ",\"first_name\":\"Vorname" + n + "\",\"last_name\":\"Nachname " + n
                + "\",\"status\":\"" + (i % 7 == 0 ? "wartet" : "aktiv") + "\",\"email\":\"person" + n
                + "@mail.example\"" + (i % 3 == 0 ? ",\"company\":\"Technik " + n + " GmbH\"" : QByteArray())
                + (i % 2 == 0 ? ",\"phone\":\"0170 55" + n + "\"" : QByteArray()) + ",\"gewerke\":[";
            for (int g = 0; g < 3; ++g) {
                const int gewerk = (i + g) % 6;
                text += QByteArray(g > 0 ? "," : "") + "{\"trade_id\":" + QByteArray::number(gewerk + 1) + ",\"name\":\""
                    + gewerke[gewerk] + "\",\"day_rate\":" + QByteArray::number(300 + (i * 7 + g * 50) % 900) + "}";
            }
            text += "]}";
        }
        text += "],\"gewerke\":[{\"id\":1,\"name\":\"Licht\"},{\"id\":2,\"name\":\"Ton\"}],\"wartend\":143}";
        return text;
    }();
    return json;
}

// The floor: decoding the answer and reading the 1,000 records.
void freelancerListeLesen(benchmark::State &state)
{
    for (auto _ : state) {
        const FreelancerListe liste = FreelancerListe::fromJson(JsonWert::ausJson(freelancerAntwort()));
        benchmark::DoNotOptimize(liste.freelancer.size());
    }
}
BENCHMARK(freelancerListeLesen)->Unit(benchmark::kMillisecond);

// Shows the freelancer area over a list answer in a window of a laptop's size until its rows
// are built and painted; the number of rows built.
int zeigeListe(const QByteArray &antwort)
{
    ProviderContainer container;
    container.ueberschreibe(schluesselbundProvider,
                            std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
    container.ueberschreibe(freelancerListeProvider, [&antwort](Ref) -> QCoro::Task<FreelancerListe> {
        co_return FreelancerListe::fromJson(JsonWert::ausJson(antwort));
    });
    QWidget fenster;
    auto *layout = new QVBoxLayout(&fenster);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *inhalt = new FreelancerInhalt(nullptr, container);
    layout->addWidget(inhalt);
    fenster.resize(1100, 720);
    fenster.show();
    const auto fertig = [inhalt] {
        const QWidget *leer = inhalt->findChild<QWidget *>(QStringLiteral("freelancer-leer"));
        const ZeilenStapel *stapel = inhalt->findChild<ZeilenStapel *>();
        return (leer && leer->isVisibleTo(inhalt)) || (stapel && !stapel->gebauteZeilen().isEmpty());
    };
    do
        bench::beruhige();
    while (!fertig());
    fenster.repaint();
    return int(inhalt->findChild<ZeilenStapel *>()->gebauteZeilen().size());
}

// From the answer to the painted area: decoded and read by the list provider, shown by the
// freelancer area, only the rows in view built.
void freelancerListeGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state)
        gebaut = zeigeListe(freelancerAntwort());
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(freelancerListeGezeigt)->Unit(benchmark::kMillisecond);

// The same page over an empty answer: what the page costs without the list.
void freelancerSeiteOhneListe(benchmark::State &state)
{
    static const QByteArray leer = "{\"freelancer\":[],\"gewerke\":[],\"wartend\":0}";
    for (auto _ : state)
        benchmark::DoNotOptimize(zeigeListe(leer));
}
BENCHMARK(freelancerSeiteOhneListe)->Unit(benchmark::kMillisecond);

} // namespace

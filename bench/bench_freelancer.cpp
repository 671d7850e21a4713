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

void beruhige()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// From the answer to the painted area: decoded and read by the list provider, shown by the
// freelancer area in a window of a laptop's size, only the rows in view built.
void freelancerListeGezeigt(benchmark::State &state)
{
    int gebaut = 0;
    for (auto _ : state) {
        ProviderContainer container;
        container.ueberschreibe(schluesselbundProvider,
                                std::shared_ptr<Schluesselbund>(std::make_shared<SpeicherSchluesselbund>()));
        container.ueberschreibe(freelancerListeProvider, [](Ref) -> QCoro::Task<FreelancerListe> {
            co_return FreelancerListe::fromJson(JsonWert::ausJson(freelancerAntwort()));
        });
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *inhalt = new FreelancerInhalt(nullptr, container);
        layout->addWidget(inhalt);
        fenster.resize(1100, 720);
        fenster.show();
        ZeilenStapel *stapel = nullptr;
        while (!stapel || stapel->gebauteZeilen().isEmpty()) {
            beruhige();
            stapel = inhalt->findChild<ZeilenStapel *>();
        }
        fenster.repaint();
        gebaut = int(stapel->gebauteZeilen().size());
        benchmark::DoNotOptimize(gebaut);
    }
    state.counters["gebauteZeilen"] = gebaut;
}
BENCHMARK(freelancerListeGezeigt)->Unit(benchmark::kMillisecond);

} // namespace

#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "features/venues/models/venue.h"
#include "features/venues/presentation/venue_dateien_karte.h"
#include "features/venues/presentation/venue_datei_teile.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"

#include <QImage>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::venues;

namespace {

constexpr int fotoAnzahl = 100;

// A preview as the server sends it: a JPEG of 240 × 160.
const QByteArray &vorschau()
{
    static const QByteArray bytes = bench::vorschauJpeg(240, 160);
    return bytes;
}

QList<VenueDatei> hundertFotos()
{
    QList<VenueDatei> dateien;
    for (int i = 0; i < fotoAnzahl; ++i)
        dateien.append(VenueDatei::fromJson(JsonWert::ausJson(
            "{\"id\":" + QByteArray::number(i + 1) + ",\"art\":\"foto\",\"name\":\"foto" + QByteArray::number(i)
            + ".jpg\",\"typ\":\"jpg\",\"bytes\":48000,\"vorschau_url\":\"/v\"}")));
    return dateien;
}

// The floor: decoding the 100 previews and scaling each to cover its tile.
void venueVorschauenLesen(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < fotoAnzahl; ++i) {
            QImage bild;
            bild.loadFromData(vorschau());
            benchmark::DoNotOptimize(bild.scaled(220, 160, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        }
    }
}
BENCHMARK(venueVorschauenLesen)->Unit(benchmark::kMillisecond);

// The card "Fotos und Pläne" with 100 photos, from its making until every tile shows its
// preview, fetched from a local fake server (one request per preview, as the card asks).
void venueDateienKarteGezeigt(benchmark::State &state)
{
    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung(server, container);
    if (!sitzung.meldeAn(R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view","venues.edit"]})")) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    server.route("GET", "/api/v1/venues/7/datei/{id}", test::FakeServer::Antwort::daten(vorschau(), "image/jpeg"));
    const QList<VenueDatei> dateien = hundertFotos();
    for (auto _ : state) {
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        auto *karte = new VenueDateienKarte(7, dateien, false, {}, nullptr, container);
        layout->addWidget(karte);
        fenster.resize(1100, 900);
        fenster.show();
        const QList<FotoKachel *> kacheln = karte->findChildren<FotoKachel *>();
        const auto fertig = [&kacheln] {
            return std::all_of(kacheln.begin(), kacheln.end(), [](const FotoKachel *k) { return k->vorschau() == u"bild"; });
        };
        do
            bench::beruhige();
        while (!fertig());
        fenster.repaint();
    }
}
BENCHMARK(venueDateienKarteGezeigt)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

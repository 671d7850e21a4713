#include "bench_hilfe.h"

#include "core/providers/provider.h"
#include "core/ui/rollseite.h"
#include "features/unterlagen/presentation/foto_kachel.h"
#include "features/unterlagen/presentation/fotos_karte.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"

#include <QImage>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

constexpr int fotoKarteAnzahl = 300;

// A preview as the server sends it: a JPEG of 320 × 240.
const QByteArray &fotoVorschauBytes()
{
    static const QByteArray bytes = bench::vorschauJpeg(320, 240);
    return bytes;
}

QByteArray dreihundertFotos()
{
    QByteArray json = R"({"darf_bearbeiten":true,"max_upload":"25 MB","unterlagen":[],"fotos":[)";
    for (int i = 1; i <= fotoKarteAnzahl; ++i) {
        if (i > 1)
            json += ',';
        json += R"({"id":)" + QByteArray::number(i) + R"(,"file_name":"foto)" + QByteArray::number(i)
                + R"(.jpg","groesse":"2 MB","width":4032,"height":3024,"hat_vorschau":true,"taken_at":"2025-06-14T21:40","uploader_name":"Lena Berg"})";
    }
    return json + "]}";
}

// The floor: decoding the previews of one screen (12 tiles) and cropping each to cover its area.
void fotoVorschauenLesen(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 0; i < 12; ++i) {
            QImage bild;
            bild.loadFromData(fotoVorschauBytes());
            benchmark::DoNotOptimize(bild.scaled(360, 260, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation).copy(0, 0, 360, 260));
        }
    }
}
BENCHMARK(fotoVorschauenLesen)->Unit(benchmark::kMillisecond);

struct FotoBank
{
    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung{server, container};

    bool bereit()
    {
        server.route("GET", "/api/v1/projekte/1043/unterlagen", test::FakeServer::Antwort::json(dreihundertFotos()));
        server.route("GET", "/api/v1/projekte/1043/fotos/{id}", test::FakeServer::Antwort::daten(fotoVorschauBytes(), "image/jpeg"));
        return sitzung.meldeAn(R"({"id":1,"role":"buero","rechte":["projects.view","projects.edit"]})");
    }
};

bool alleGebautenZeigenBilder(QWidget &fenster)
{
    const QList<unterlagen::FotoKachel *> kacheln = fenster.findChildren<unterlagen::FotoKachel *>();
    return !kacheln.isEmpty()
           && std::all_of(kacheln.begin(), kacheln.end(), [](const unterlagen::FotoKachel *k) { return k->vorschau() == u"bild"; });
}

// Shows the card of 300 photos in `fenster` and waits until the first screen shows its previews.
RollSeite *zeigeFotosKarte(QWidget &fenster, ProviderContainer &container)
{
    auto *layout = new QVBoxLayout(&fenster);
    auto *roll = new RollSeite(new unterlagen::FotosKarte(1043, nullptr, container));
    layout->addWidget(roll);
    fenster.resize(1100, 800);
    fenster.show();
    do
        bench::beruhige();
    while (!alleGebautenZeigenBilder(fenster));
    return roll;
}

// The card of 300 photos from its making until the first screen's tiles show their previews.
void fotosKarteErsterSchirm(benchmark::State &state)
{
    FotoBank b;
    if (!b.bereit()) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    for (auto _ : state) {
        QWidget fenster;
        zeigeFotosKarte(fenster, b.container);
        fenster.repaint();
        state.counters["kacheln"] = double(fenster.findChildren<unterlagen::FotoKachel *>().size());
    }
}
BENCHMARK(fotosKarteErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same card scrolled through from top to bottom, a screen at a time, each screen painted with
// its previews.
void fotosKarteDurchrollen(benchmark::State &state)
{
    FotoBank b;
    if (!b.bereit()) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    for (auto _ : state) {
        QWidget fenster;
        RollSeite *roll = zeigeFotosKarte(fenster, b.container);
        QScrollBar *leiste = roll->verticalScrollBar();
        while (leiste->value() < leiste->maximum()) {
            leiste->setValue(leiste->value() + roll->viewport()->height());
            do
                bench::beruhige();
            while (!alleGebautenZeigenBilder(fenster));
            fenster.repaint();
        }
    }
}
BENCHMARK(fotosKarteDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

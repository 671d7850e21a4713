#include "bench_hilfe.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"
#include "core/providers/provider.h"
#include "core/ui/zeilenstapel.h"
#include "features/postfach/models/postfach.h"
#include "features/postfach/presentation/postfach_inhalt.h"
#include "features/uebersicht/models/auswertung.h"
#include "features/uebersicht/models/protokoll.h"
#include "features/uebersicht/presentation/auswertung_inhalt.h"
#include "features/uebersicht/presentation/protokoll_inhalt.h"
#include "support/fakeserver.h"
#include "support/sitzung.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

using namespace quorvel;

namespace {

QByteArray protokollFuenfhundert()
{
    JsonListe rows;
    for (int i = 0; i < 500; ++i)
        rows.append(JsonWert::objekt({{"created_at", "2026-06-14T16:30:12Z"}, {"user_name", "Lena Berg"}, {"entity", "project"},
                                      {"entity_id", 1000 + i}, {"action", "update"}, {"details", "Status: angefragt → bestätigt"},
                                      {"ip", "10.0.0.7"}}));
    return JsonWert::objekt({{"rows", rows}, {"page", 1}, {"pages", 1}, {"total", 500}}).alsJson();
}

QByteArray auswertungTausend()
{
    JsonListe zeilen;
    for (int i = 0; i < 1000; ++i)
        zeilen.append(JsonWert::objekt({{"projekt", JsonWert::objekt({{"id", i + 1}, {"number", QStringLiteral("P-%1").arg(i)},
                                                                     {"name", "Stadtfest Kassel"}, {"status", "bestaetigt"},
                                                                     {"usage_start", "2026-07-03"}, {"usage_end", "2026-07-05"}})},
                                        {"umsatz", 5000 + i}, {"kosten", 900}, {"db", 4100 + i}, {"prozent", 80},
                                        {"nach_art", JsonWert::objekt({{"zumietung", 500}, {"personal", 400}})}}));
    JsonObjekt monate;
    for (int m = 1; m <= 12; ++m)
        monate.setze(QStringLiteral("2026-%1").arg(m, 2, 10, QLatin1Char('0')),
                     JsonWert::objekt({{"anzahl", 83}, {"umsatz", 400000}, {"kosten", 75000}, {"db", 325000}}));
    return JsonWert::objekt({{"jahr", 2026}, {"jahre", JsonListe{2025, 2026}}, {"zeilen", zeilen},
                             {"summe", JsonWert::objekt({{"umsatz", 5000000}, {"kosten", 900000}, {"db", 4100000}, {"prozent", 82}})},
                             {"monate", monate}, {"arten", JsonWert::objekt({{"zumietung", "Zumietung"}, {"personal", "Personal"}})}})
        .alsJson();
}

QByteArray postfachFuenfhundert()
{
    JsonListe mails;
    for (int i = 0; i < 500; ++i)
        mails.append(JsonWert::objekt({{"id", i + 1}, {"created_at", "2026-05-12T14:45:00Z"}, {"subject", "Dispo Freitag · Stadtfest"},
                                       {"recipients", "crew@firma.example"}, {"ok", i % 7 != 0}, {"body", "Hallo"},
                                       {"anhang", JsonListe{JsonWert::objekt({{"name", "Dispo.pdf"}, {"datei", "dispo/1.pdf"}})}}}));
    return JsonWert::objekt({{"anzahl", 500}, {"bereiche", JsonListe{JsonWert::objekt({{"titel", "Dispo"}, {"mails", mails}})}}})
        .alsJson();
}

struct SeitenBank
{
    test::FakeServer server;
    ProviderContainer container;
    test::Sitzung sitzung{server, container};

    bool bereit()
    {
        server.route("GET", "/api/v1/protokoll", test::FakeServer::Antwort::json(protokollFuenfhundert()));
        server.route("GET", "/api/v1/auswertung", test::FakeServer::Antwort::json(auswertungTausend()));
        server.route("GET", "/api/v1/projekte/1043/postfach", test::FakeServer::Antwort::json(postfachFuenfhundert()));
        return sitzung.meldeAn(R"({"id":1,"role":"admin","rechte":["projects.view","log.view"]})");
    }
};

// Waits until the page shows its rows, paints it, and (with `durch`) scrolls the
// stack's scroll view to the end a screen at a time, painting each.
template<class Seite>
void zeigeSeite(benchmark::State &state, bool durch)
{
    SeitenBank b;
    if (!b.bereit()) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    for (auto _ : state) {
        QWidget fenster;
        auto *layout = new QVBoxLayout(&fenster);
        layout->addWidget(new Seite(nullptr, b.container));
        fenster.resize(1280, 860);
        fenster.show();
        // Shown once a stack has built rows (audit log, evaluation) or the mails stand (mailbox).
        QAbstractScrollArea *roll = nullptr;
        do {
            bench::beruhige();
            for (ZeilenStapel *s : fenster.findChildren<ZeilenStapel *>()) {
                if (!s->gebauteZeilen().isEmpty())
                    roll = s->rollbereich();
            }
            if (!fenster.findChildren<PostfachEintrag *>().isEmpty())
                roll = fenster.findChild<QScrollArea *>();
        } while (!roll);
        fenster.repaint();
        if (!durch)
            continue;
        QScrollBar *leiste = roll->verticalScrollBar();
        while (leiste && leiste->value() < leiste->maximum()) {
            leiste->setValue(leiste->value() + roll->viewport()->height());
            bench::beruhige();
            fenster.repaint();
        }
    }
}

// The mailbox tab of project 1043 with the pages' constructor shape.
class PostfachSeite final : public QWidget
{
public:
    PostfachSeite(QWidget *parent, ProviderContainer &container) : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new PostfachInhalt(1043, this, container));
    }
};

// Floors: decoding and reading each answer.
void seitenblickeLesen(benchmark::State &state)
{
    const QByteArray protokoll = protokollFuenfhundert();
    const QByteArray auswertung = auswertungTausend();
    const QByteArray postfach = postfachFuenfhundert();
    for (auto _ : state) {
        benchmark::DoNotOptimize(Protokollseite::fromJson(parse::asMap(JsonWert::ausJson(protokoll))));
        benchmark::DoNotOptimize(Auswertung::fromJson(parse::asMap(JsonWert::ausJson(auswertung))));
        benchmark::DoNotOptimize(Postfach::fromJson(parse::asMap(JsonWert::ausJson(postfach))));
    }
}
BENCHMARK(seitenblickeLesen)->Unit(benchmark::kMillisecond);

void protokollErsterSchirm(benchmark::State &state) { zeigeSeite<ProtokollInhalt>(state, false); }
void protokollDurchrollen(benchmark::State &state) { zeigeSeite<ProtokollInhalt>(state, true); }
void auswertungErsterSchirm(benchmark::State &state) { zeigeSeite<AuswertungInhalt>(state, false); }
void auswertungDurchrollen(benchmark::State &state) { zeigeSeite<AuswertungInhalt>(state, true); }
void postfachErsterSchirm(benchmark::State &state) { zeigeSeite<PostfachSeite>(state, false); }
void postfachDurchrollen(benchmark::State &state) { zeigeSeite<PostfachSeite>(state, true); }
BENCHMARK(protokollErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(protokollDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(auswertungErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(auswertungDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(postfachErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(postfachDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

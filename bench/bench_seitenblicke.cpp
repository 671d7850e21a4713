/*
 * Measures how three long read-only pages (log, evaluation and mailbox) open and scroll, against
 * the cost of decoding their answers and against plain tables. Large JSON answers are built in
 * memory and served by a fake server in this process; a page is then made in its own window with a
 * signed-in container and fetches them as it would in the program. The page benchmarks share
 * templates that differ only in the page type, and setup and sign-in stay outside the timed loops.
 * The log and mailbox floors take their row height from the real page, and both pairs are
 * registered for comparison by benchmark name.
 */
#include "bench_hilfe.h"
#include "bench_verhaeltnis.h"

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

// The entries differ only in "entity_id", 1000 to 1499. "pages" 1 and "total" 500 declare the
// answer complete, so a changed loop count must change the total too.
QByteArray protokollFuenfhundert()
{
    JsonListe rows;
    for (int i = 0; i < 500; ++i)
        rows.append(JsonWert::objekt({{"created_at", "2026-06-14T16:30:12Z"}, {"user_name", "Lena Berg"}, {"entity", "project"},
                                      {"entity_id", 1000 + i}, {"action", "update"}, {"details", "Status: angefragt → bestätigt"},
                                      {"ip", "10.0.0.7"}}));
    return JsonWert::objekt({{"rows", rows}, {"page", 1}, {"pages", 1}, {"total", 500}}).alsJson();
}

// Each row agrees with itself: for i = 10, 5010 of "umsatz" less 900 of "kosten" gives the 4110 of
// "db", and the 900 is the 500 and 400 of "nach_art". The yearly and monthly totals are fixed
// figures, not summed from the rows.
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
    // The month is padded to two digits, so m = 3 gives the key "2026-03".
    for (int m = 1; m <= 12; ++m)
        monate.setze(QStringLiteral("2026-%1").arg(m, 2, 10, QLatin1Char('0')),
                     JsonWert::objekt({{"anzahl", 83}, {"umsatz", 400000}, {"kosten", 75000}, {"db", 325000}}));
    return JsonWert::objekt({{"jahr", 2026}, {"jahre", JsonListe{2025, 2026}}, {"zeilen", zeilen},
                             {"summe", JsonWert::objekt({{"umsatz", 5000000}, {"kosten", 900000}, {"db", 4100000}, {"prozent", 82}})},
                             {"monate", monate}, {"arten", JsonWert::objekt({{"zumietung", "Zumietung"}, {"personal", "Personal"}})}})
        .alsJson();
}

// All mails sit in one area, which is why the floor below reads only the first one. Every seventh
// mail, starting with the first (i = 0, 7, 14 up to 497), has "ok" false: 72 of the 500 take the
// failed path.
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
    // Declared after the server and the container because it is built from both; members are
    // initialised in this order and destroyed in reverse.
    test::Sitzung sitzung{server, container};

    // Must be called, and its result checked, before a page is made: the routes have to stand when
    // the page fetches. False means the sign-in failed. The project number in the mailbox route
    // has to match the one PostfachSeite opens.
    bool bereit()
    {
        server.route("GET", "/api/v1/protokoll", test::FakeServer::Antwort::json(protokollFuenfhundert()));
        server.route("GET", "/api/v1/auswertung", test::FakeServer::Antwort::json(auswertungTausend()));
        server.route("GET", "/api/v1/projekte/1043/postfach", test::FakeServer::Antwort::json(postfachFuenfhundert()));
        return sitzung.meldeAn(R"({"id":1,"role":"admin","rechte":["projects.view","log.view"]})");
    }
};

// A page in a window of 1280 × 860 until it shows its rows, painted.
template<class Seite>
struct GezeigteSeite
{
    QWidget fenster;
    QAbstractScrollArea *roll = nullptr;
    // Points into the page, as `roll` does, so both are valid only as long as `fenster` lives.
    ZeilenStapel *stapel = nullptr;

    explicit GezeigteSeite(ProviderContainer &container)
    {
        auto *layout = new QVBoxLayout(&fenster);
        // The layout hands the page to `fenster`, which deletes it; the container passed in must
        // therefore outlive this object.
        layout->addWidget(new Seite(nullptr, container));
        fenster.resize(1280, 860);
        fenster.show();
        // Shown once a stack has built rows.
        do {
            // The answers arrive through the event loop, so it is run again until rows exist. Only
            // built rows end the loop, so the served data must give the page at least one. If
            // several stacks have rows, the last one found is kept.
            bench::beruhige();
            for (ZeilenStapel *s : fenster.findChildren<ZeilenStapel *>()) {
                if (!s->gebauteZeilen().isEmpty()) {
                    stapel = s;
                    roll = s->rollbereich();
                }
            }
        } while (!roll);
        // Paints at once instead of queuing an update, so the painting falls within the time of
        // whoever makes this object.
        fenster.repaint();
    }

    int gebaut() const { return int(stapel->gebauteZeilen().size()); }
    // Whole pixels, rounded down: 500 rows of 20,300 px together give 40. The lower bound of 1
    // avoids dividing by zero for an empty stack.
    int zeilenHoehe() const { return stapel->gesamtHoehe() / std::max(1, stapel->anzahl()); }
};

// The page from its making until its first screen is painted.
template<class Seite>
void ersterSchirm(benchmark::State &state)
{
    SeitenBank b;
    if (!b.bereit()) {
        // This only marks the run as failed and does not leave the function, hence the return
        // before the loop.
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    // The page is destroyed at the end of each pass, so tearing it down is timed too. The
    // container is shared by the passes.
    for (auto _ : state)
        GezeigteSeite<Seite> seite(b.container);
}

// The shown page scrolled through from top to bottom in wheel steps.
template<class Seite>
void durchrollen(benchmark::State &state)
{
    SeitenBank b;
    if (!b.bereit()) {
        state.SkipWithError("Anmeldung gescheitert");
        return;
    }
    // Made before the timed loop, so opening the page does not count. It is declared after `b` so
    // that it goes first and its container is still alive.
    GezeigteSeite<Seite> seite(b.container);
    bench::rolleDurch(state, seite.roll->verticalScrollBar(), [&seite] { return seite.gebaut(); });
}

// The average height of a page's rows, for its floor.
template<class Seite>
int zeilenHoeheVon()
{
    // Uses a server and page of its own, both gone on return. Without a sign-in it falls back to
    // 40 px, so the floor can still run.
    SeitenBank b;
    if (!b.bereit())
        return 40;
    return GezeigteSeite<Seite>(b.container).zeilenHoehe();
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
    // Built once ahead of the loop, so only decoding and reading are timed. The three answers
    // share one figure.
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

// Plain functions around the templates give the benchmarks simple names; the comparisons at the
// end refer to them as strings, so a rename has to be made in both places.
void protokollErsterSchirm(benchmark::State &state) { ersterSchirm<ProtokollInhalt>(state); }
void protokollDurchrollen(benchmark::State &state) { durchrollen<ProtokollInhalt>(state); }
void auswertungErsterSchirm(benchmark::State &state) { ersterSchirm<AuswertungInhalt>(state); }
void auswertungDurchrollen(benchmark::State &state) { durchrollen<AuswertungInhalt>(state); }
void postfachErsterSchirm(benchmark::State &state) { ersterSchirm<PostfachSeite>(state); }
void postfachDurchrollen(benchmark::State &state) { durchrollen<PostfachSeite>(state); }
// A fixed three passes, instead of a count the library picks from the measured time.
BENCHMARK(protokollErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(protokollDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(auswertungErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(auswertungDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(postfachErsterSchirm)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(postfachDurchrollen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floors: plain QTableViews of the same 500 entries and columns in the same window.
void protokollBoden(benchmark::State &state)
{
    // Static, so the page is opened for measuring only once even if the library calls this
    // function repeatedly. With equal row heights, table and page have about the same distance to
    // scroll.
    static const int zeilenHoehe = zeilenHoeheVon<ProtokollInhalt>();
    const Protokollseite seite = Protokollseite::fromJson(parse::asMap(JsonWert::ausJson(protokollFuenfhundert())));
    bench::rolleBoden(
        state, int(seite.rows.size()), {"Zeitpunkt", "Benutzer", "Bereich", "Aktion", "Einzelheiten", "IP"},
        [&seite](int zeile, int spalte) -> QString {
            const Protokolleintrag &e = seite.rows.at(zeile);
            // In the order of the column titles above, since `spalte` indexes it directly; a new
            // title needs a text at the same place.
            const QString texte[] = {e.zeitpunktText(), e.userName, e.bereichText(), e.action, e.details, e.ip};
            return texte[spalte];
        },
        QSize(1280, 860), zeilenHoehe);
}
BENCHMARK(protokollBoden)->Unit(benchmark::kMillisecond)->Iterations(3);

void postfachBoden(benchmark::State &state)
{
    static const int zeilenHoehe = zeilenHoeheVon<PostfachSeite>();
    const Postfach postfach = Postfach::fromJson(parse::asMap(JsonWert::ausJson(postfachFuenfhundert())));
    // value(0) gives an empty area instead of failing if there is none. The list is kept in a
    // local because the lambda below refers to it during the whole run.
    const QList<PostfachMail> mails = postfach.bereiche.value(0).mails;
    bench::rolleBoden(
        state, int(mails.size()), {"Zeit", "Betreff", "Status"},
        [&mails](int zeile, int spalte) -> QString {
            const PostfachMail &m = mails.at(zeile);
            // The status is empty for a sent mail, so only the 72 failed ones show a text here.
            const QString texte[] = {PostfachEintrag::zeitText(m), m.subject, m.ok ? QString() : QStringLiteral("Fehler")};
            return texte[spalte];
        },
        QSize(1280, 860), zeilenHoehe);
}
BENCHMARK(postfachBoden)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs while the program's statics are initialised, before main; the variable exists only to make
// that call. The time per screen is compared, not that of the whole scroll.
[[maybe_unused]] const bool protokollVerglichen = bench::vergleiche({.was = "Protokoll (500) rollen, je Bildschirm",
                                                                     .messung = "protokollDurchrollen",
                                                                     .boden = "protokollBoden",
                                                                     .mass = "msJeSchirm",
                                                                     .ziel = 2});
[[maybe_unused]] const bool postfachVerglichen = bench::vergleiche({.was = "Postfach (500) rollen, je Bildschirm",
                                                                    .messung = "postfachDurchrollen",
                                                                    .boden = "postfachBoden",
                                                                    .mass = "msJeSchirm",
                                                                    .ziel = 2});

} // namespace

// The patch plans: two plans of P-2026-043 "Stadtfest Kassel", plans of the spring gala and the
// e-bike launch, two templates; their sheets; and the hand-over into the web portal, whose
// customs place the spring gala's server does not know yet.
#include "demo_pdf.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/formatfehler.h"
#include "core/json/jsonwert.h"

#include <QStringList>

namespace quorvel::test {

namespace {

// Serves patch plans from one constant table: the list, the detail of a plan, two PDF sheets per
// plan and the link for the hand-over. List entries are counted from the same detail that the
// single-plan route sends, so a change to a plan's wiring reaches both. The id in the path is
// looked up in the table, and one that is not there gets a 404. The handlers change no state, so
// requests can come in any order.
constexpr qint64 spGalaMitAltemPortal = 1014;

struct SpPlan
{
    qint64 plan;
    const char *name;
    qint64 projekt; // 0: a template
    const char *projektName;
    const char *benutzer;
    // Null for a plan without a date. Only the pointer is tested, so an empty string here would be
    // treated as a date.
    const char *geaendert;
};

// The list keeps this order, which is not the order of the ids. Ids have to be unique, since the
// lookup stops at the first match. The name, project and date of plan 11 stand a second time in
// spBuehneSued and have to be changed in both places.
const SpPlan spPlaene[] = {
    {11, "Bühne Süd", 1043, "Stadtfest Kassel", "Tobias Reuter", "2026-03-12T16:40:00"},
    {12, "FOH Halle 3", 1043, "Stadtfest Kassel", "Mira Vogt", "2026-03-10T09:15:00"},
    {1, "Saal 1 – Ton", 1014, "Frühjahrsgala Stadtwerke", "Tobias Reuter", "2026-02-27T11:02:00"},
    {2, "Saal 1 – Licht", 1014, "Frühjahrsgala Stadtwerke", "Mira Vogt", "2026-02-26T17:30:00"},
    {3, "Launch-Bühne", 1011, "Produktlaunch Velora E-Bike", "", "2026-01-19T08:00:00"},
    {13, "Standard-Stagebox", 0, "", "Jonas Keller", "2025-11-03T10:00:00"},
    {4, "Vorlage Kongress", 0, "", "", nullptr},
};

// One line of a device's block, seen from that device: "ein" and "aus" give the direction there,
// and gegen names the other end. Without the last two arguments the line has no hint and the
// severity "ok".
JsonWert spZeile(const char *port, const char *richtung, const char *gegen, const char *signal, const char *stecker,
                 const char *kabel, const char *laenge, const char *hinweis = "", const char *schwere = "ok")
{
    return JsonWert::objekt({{"port", port},       {"richtung", richtung}, {"gegen", gegen},   {"signal", signal},
                             {"stecker", stecker}, {"kabel", kabel},       {"laenge", laenge}, {"hinweis", hinweis},
                             {"schwere", schwere}});
}

// The stage south of the town festival: a stage box into the desk, a monitor line with a missing
// phantom power and a fog machine that nobody wired yet.
JsonWert spBuehneSued()
{
    JsonListe stagebox;
    const char *quellen[] = {"Mikro Gesang", "Mikro Gitarre", "DI Bass", "Overhead L", "Overhead R", "Kick In"};
    for (int i = 0; i < 6; ++i) {
        // For i = 2 this gives port "In 3" on cable "XLR-103" with the source "DI Bass", the one
        // line here that gets a hint and the severity "no". The loop bound has to match the number
        // of sources.
        const QByteArray port = "In " + QByteArray::number(i + 1);
        const QByteArray kabel = "XLR-" + QByteArray::number(101 + i);
        stagebox.append(spZeile(port.constData(), "ein", quellen[i], "Mic", "XLR 3-pol", kabel.constData(), "10",
                                i == 2 ? "Phantomspeisung fehlt" : "", i == 2 ? "no" : "ok"));
    }
    // The far end of this cable is the line "Stage In" of the desk below; cable and length have to
    // agree in both.
    stagebox.append(spZeile("Multicore", "aus", "FOH-Pult · Stage In", "AES50", "etherCON", "CAT-7", "50"));
    // The last block has "offen" in place of "zeilen", so whatever walks the blocks meets a device
    // without lines.
    return JsonWert::objekt({
        {"plan", 11},
        {"name", "Bühne Süd"},
        {"geaendert", demoVerlegt(u"2026-03-12T16:40:00")},
        {"projekt", 1043},
        {"projekt_name", "Stadtfest Kassel"},
        {"patchplan",
         JsonWert::liste({
             JsonWert::objekt({{"name", "Stagebox Süd"}, {"modell", "Behringer S16"}, {"zeilen", stagebox}}),
             JsonWert::objekt({{"name", "FOH-Pult"},
                               {"modell", "Midas M32"},
                               {"zeilen", JsonWert::liste({
                                              spZeile("Stage In", "ein", "Stagebox Süd · Multicore", "AES50", "etherCON",
                                                      "CAT-7", "50"),
                                              spZeile("Out 1", "aus", "Monitor Links", "Line", "XLR 3-pol", "XLR-201",
                                                      "15", "Weg über Kabelbrücke", "warn"),
                                              spZeile("Out 2", "aus", "Monitor Rechts", "Line", "XLR 3-pol", "XLR-202", "15"),
                                          })}}),
             JsonWert::objekt({{"name", "Monitor Links"},
                               {"modell", "d&b M4"},
                               {"zeilen", JsonWert::liste({spZeile("In", "ein", "FOH-Pult · Out 1", "Line", "XLR 3-pol",
                                                                   "XLR-201", "15")})}}),
             JsonWert::objekt({{"name", "Monitor Rechts"},
                               {"modell", "d&b M4"},
                               {"zeilen", JsonWert::liste({spZeile("In", "ein", "FOH-Pult · Out 2", "Line", "XLR 3-pol",
                                                                   "XLR-202", "15")})}}),
             JsonWert::objekt({{"name", "Nebelmaschine"}, {"modell", "Look Unique 2.1"}, {"offen", true}}),
         })},
    });
}

// Gives a default JsonWert for a plan without a date. Latin-1 is enough for the conversion because
// the dates are plain ASCII, unlike the plan names.
JsonWert spDatum(const SpPlan &p)
{
    return p.geaendert ? JsonWert(demoVerlegt(QString::fromLatin1(p.geaendert))) : JsonWert();
}

// Every other plan: a few devices wired in a chain.
JsonWert spDetail(const SpPlan &p)
{
    JsonListe bloecke;
    const char *geraete[] = {"Stagebox", "Pult", "Amp-Rack", "Lautsprecher L", "Lautsprecher R"};
    // A plan with a project uses all five devices, a template just the first two. The number must
    // not exceed the entries of geraete.
    const int anzahl = p.projekt ? 5 : 2;
    for (int i = 0; i < anzahl; ++i) {
        JsonListe zeilen;
        // The first device has no input and the last no output, so five devices give 1 + 2 + 2 + 2
        // + 1 = 8 lines and two devices give 2. Each link shows up twice, as "Out" on one device
        // and as "In" on the next.
        if (i > 0)
            zeilen.append(spZeile("In", "ein", geraete[i - 1], "Line", "XLR 3-pol", "XLR", "5"));
        if (i + 1 < anzahl)
            zeilen.append(spZeile("Out", "aus", geraete[i + 1], "Line", "XLR 3-pol", "XLR", "5"));
        bloecke.append(JsonWert::objekt({{"name", geraete[i]}, {"modell", ""}, {"zeilen", zeilen}}));
    }
    JsonWert d = JsonWert::objekt({{"plan", p.plan}, {"name", p.name}, {"geaendert", spDatum(p)}});
    // The detail of a template leaves both project keys out, whereas its list entry keeps them.
    if (p.projekt) {
        d.setze(QStringLiteral("projekt"), p.projekt);
        d.setze(QStringLiteral("projekt_name"), p.projektName);
    }
    d.setze(QStringLiteral("patchplan"), bloecke);
    return d;
}

// The one place that chooses between the handwritten plan 11 and a generated chain. List and
// detail both go through it.
JsonWert spDetailVon(const SpPlan &p)
{
    return p.plan == 11 ? spBuehneSued() : spDetail(p);
}

// The list's counts follow the details: devices, and every cable once.
JsonWert spEintrag(const SpPlan &p)
{
    const JsonWert d = spDetailVon(p);
    // Halving the sum undoes the double entry of a link: plan 1 has 8 lines on 5 devices and so 4
    // cables, template 13 has 2 lines and 1 cable.
    qint64 zeilen = 0;
    for (const JsonWert &b : d["patchplan"].toList())
        zeilen += b["zeilen"].size();
    JsonWert e = JsonWert::objekt({{"plan", p.plan},
                                   {"name", p.name},
                                   {"geraete", d["patchplan"].size()},
                                   {"kabel", zeilen / 2},
                                   {"benutzer", p.benutzer},
                                   {"geaendert", spDatum(p)}});
    // The 0 of a template is not sent as an id; a default JsonWert takes its place, next to an
    // empty project name.
    e.setze(QStringLiteral("projekt"), p.projekt ? JsonWert(p.projekt) : JsonWert());
    e.setze(QStringLiteral("projekt_name"), p.projektName);
    return e;
}

// Compares as text, so "abc" or "011" simply finds nothing and no parsing can fail. The result
// points into the constant table: it stays valid and must not be deleted. Null means unknown.
const SpPlan *spPlan(const QString &id)
{
    for (const SpPlan &p : spPlaene) {
        if (QString::number(p.plan) == id)
            return &p;
    }
    return nullptr;
}

// Both PDF routes end here and differ only in art, which goes into the title.
FakeServer::Antwort spBlatt(const FakeServer::Anfrage &a, const QString &art)
{
    const SpPlan *p = spPlan(a.platzhalter.value(0));
    if (!p)
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    // Without a format in the query the text after "Format: " stays empty. Only the exact value
    // "1" makes the sheet upright; anything else, or nothing, means landscape.
    const QString format = a.query.queryItemValue(QStringLiteral("format"));
    const bool hoch = a.query.queryItemValue(QStringLiteral("hoch")) == u"1";
    return FakeServer::Antwort::daten(
        demoPdf(QString::fromUtf8(p->name) + QStringLiteral(" – ") + art,
                {QStringLiteral("Format: ") + format + (hoch ? QStringLiteral(" hochkant") : QStringLiteral(" quer")),
                 QStringLiteral("Quorvel Demo")}),
        "application/pdf");
}

void demoSchaltplanRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/schaltplan", [](const FakeServer::Anfrage &) {
        JsonListe liste;
        for (const SpPlan &p : spPlaene)
            liste.append(spEintrag(p));
        const JsonWert antwort = JsonWert::objekt({{"schaltplaene", liste}, {"formate", JsonWert::liste({"A4", "A3", "A2", "A1"})}});
        return FakeServer::Antwort::json(antwort.alsJson());
    });
    server.route("GET", "/api/v1/schaltplan/{id}", [](const FakeServer::Anfrage &a) {
        const SpPlan *p = spPlan(a.platzhalter.value(0));
        return p ? FakeServer::Antwort::json(spDetailVon(*p).alsJson()) : FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    });
    server.route("GET", "/api/v1/schaltplan/{id}/blatt.pdf",
                 [](const FakeServer::Anfrage &a) { return spBlatt(a, QStringLiteral("Signalfluss")); });
    server.route("GET", "/api/v1/schaltplan/{id}/patchplan.pdf",
                 [](const FakeServer::Anfrage &a) { return spBlatt(a, QStringLiteral("Patchplan")); });
    server.route("POST", "/api/v1/uebergang", [](const FakeServer::Anfrage &a) {
        JsonWert koerper;
        try {
            // A body that cannot be parsed does not end the request: koerper keeps its default
            // value and the code below goes on with that.
            koerper = JsonWert::ausJson(a.body);
        } catch (const FormatFehler &) {
        }
        const QString ziel = koerper["ziel"].toText();
        const QString id = koerper["id"].toText();
        // Both conditions have to hold: "zoll" for project 1014 is refused with 422, while "zoll"
        // for 1043 or another target for 1014 gets a link.
        if (ziel == u"zoll" && id == QString::number(spGalaMitAltemPortal))
            return FakeServer::Antwort::fehler(422, QStringLiteral("unbekanntes_ziel"), {"Unbekanntes Ziel."});
        // Target "zoll" with id "1043" ends in "zoll/1043"; with an empty id the slash is dropped
        // too.
        const QString url = QStringLiteral("https://portal.demo.example/") + ziel + (id.isEmpty() ? QString() : u'/' + id);
        return FakeServer::Antwort::json(JsonWert::objekt({{"url", url}}).alsJson());
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoSchaltplanRouten)

} // namespace quorvel::test

// Demo projects of an event-production firm: galas, congresses, tours and dry hires with their
// customers, periods, states and a few totals; served on the routes of the project repository
// and kept in memory for the run.
#include "demo_projekte.h"

#include "demo_kunden.h"
#include "demo_zeit.h"
#include "demo_positionen.h"
#include "demo_zeitplan.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::test {

namespace {

// Builds a store of projects in memory from two tables, one written out and one generated, and
// serves it through routes that list, search, create, edit and delete. demoRoh turns a table row
// into the JSON object the store keeps, and demoDetail derives the detail answer from it on each
// request. Line items are left to one DemoPositionen, which is handed the project's object with
// each call. Registering the routes creates a fresh store; the functions at the end reach it
// through a weak pointer, while headers and starting totals come from the tables and ignore later
// changes.
struct DemoProjekt
{
    qint64 id;
    const char *nummer;
    const char *name;
    const char *status;
    // Refers to the demo's customers; 0 marks a project without one.
    qint64 kundeId;
    // May be an empty string but not null: the headers dereference it to decide whether to show
    // the city instead.
    const char *ort;
    const char *stadt;
    // First day of use, as ISO text in the story's dates; demoDatum converts it before it is sent.
    // The last day in bis counts as part of the period.
    const char *von;
    const char *bis;
    // "vodedev" makes demoRoh leave the service dates null, as it is treated as a dry hire.
    const char *abrechnung;
    // Only whether this is above 0 has an effect. The count that is sent comes from
    // DemoPositionen::anzahlAmAnfang.
    int positionen;
    int belege;
    int plaetze;
    // Above 0 it puts a warning into the project's traffic light.
    int plaetzeOffen;
};

// Dates as in the demo's story (see demo_zeit.h): the Stadtfest, the product launch and the
// tour's second leg are on; the dry hire is picked for the coming days, the gala follows, then
// the roadshow, the general meeting and the brewery's party; what lies before the story's month
// is returned or billed.
const DemoProjekt demoProjekte[] = {
    {1014, "P-2026-014", "Frühjahrsgala Stadtwerke", "bestaetigt", 501, "Kongresshalle am Zoo", "Leipzig", "2026-03-19", "2026-03-21", "beides", 48, 2, 9, 2},
    {1015, "P-2026-015", "Hauptversammlung Nordbank AG", "angebot", 502, "Messe Hamburg, Halle B6", "Hamburg", "2026-03-23", "2026-03-24", "beides", 63, 1, 14, 14},
    {1016, "P-2026-016", "Sommerfest Brauerei Kessler", "option", 503, "Brauereihof", "Bamberg", "2026-03-26", "2026-03-28", "beides", 31, 1, 6, 6},
    {1011, "P-2026-011", "Produktlaunch Velora E-Bike", "unterwegs", 504, "Kraftwerk Berlin", "Berlin", "2026-03-14", "2026-03-15", "beides", 72, 3, 11, 0},
    {1009, "P-2026-009", "Tournee Kammerphilharmonie – Leg 2", "unterwegs", 505, "", "Köln", "2026-03-11", "2026-03-18", "vodedev", 26, 2, 0, 0},
    {1004, "P-2026-004", "Neujahrsempfang IHK", "abgerechnet", 506, "Konzerthalle", "Bayreuth", "2026-01-14", "2026-01-15", "beides", 22, 4, 4, 0},
    {1006, "P-2026-006", "Fachkongress Pflege 2026", "zurueck", 507, "Congress Center", "Nürnberg", "2026-02-24", "2026-02-26", "beides", 95, 3, 18, 0},
    {1017, "P-2026-017", "Firmenjubiläum 100 Jahre Hofmann", "konzept", 508, "Werkshalle 3", "Chemnitz", "2026-05-08", "2026-05-09", "beides", 0, 0, 0, 0},
    {1018, "P-2026-018", "Kulturnacht Kassel – Parkbühne", "angebot", 509, "Stadtpark Kassel", "Kassel", "2026-07-03", "2026-07-05", "dienstleistung", 40, 1, 12, 12},
    {1012, "P-2026-012", "Roadshow Medtec – Station München", "bestaetigt", 510, "MOC Veranstaltungscenter", "München", "2026-03-25", "2026-03-26", "beides", 37, 2, 5, 1},
    {1010, "P-2026-010", "Messestand ISE Barcelona", "abgerechnet", 511, "Fira Gran Via", "Barcelona", "2026-02-03", "2026-02-06", "vodedev", 54, 5, 0, 0},
    {1008, "P-2026-008", "Abiball Gymnasium am Park", "abgesagt", 512, "Stadthalle", "Fulda", "2026-06-27", "2026-06-28", "beides", 18, 0, 3, 3},
    {1019, "P-2026-019", "Dry-Hire Tonanlage Jazzclub", "kommissioniert", 513, "", "", "2026-03-17", "2026-03-19", "vodedev", 9, 0, 0, 0},
    {1020, "P-2026-020", "Betriebsversammlung Q2", "konzept", 501, "Kantine Hauptverwaltung", "Leipzig", "2026-04-10", "2026-04-10", "dienstleistung", 6, 0, 2, 2},
    // Running on the dashboard, with its schedule and venues of its own; it takes the place of the
    // further project of that number.
    {1043, "P-2026-043", "Stadtfest Kassel", "unterwegs", 538, "Königsplatz", "Kassel", "2026-03-14", "2026-03-15", "beides", 44, 2, 10, 0},
};

// Further projects of the year, made from these parts so that the list has pages to turn. They
// keep out of the weeks around the story's day, which belong to the projects above: the earlier
// ones are billed, returned or cancelled, the later ones confirmed, offered, held or planned.
const char *const demoAnlaesse[] = {
    "Sommerfest",      "Kundentag",       "Weihnachtsfeier",   "Fachkonferenz", "Produktpräsentation",
    "Jahresauftakt",   "Preisverleihung", "Tag der offenen Tür", "Workshop-Tage", "Open-Air-Kino",
    "Betriebsfest",    "Händlertagung",
};
// Place and city, either of which may be empty. This list and demoAnlaesse both have twelve
// entries and are indexed alike, so an occasion keeps its place: projects 0, 12, 24 and 36 are
// each a "Sommerfest" in the Stadthalle in Leipzig.
const std::pair<const char *, const char *> demoOrte[] = {
    {"Stadthalle", "Leipzig"},        {"Messehalle 2", "Hannover"},      {"Kulturzentrum", "Bamberg"},
    {"Hotel am See, Ballsaal", "Potsdam"}, {"", "Dresden"},            {"Marktplatz", "Lindenau"},
    {"Congress Center", "Nürnberg"},  {"Kraftwerk", "Berlin"},         {"Schlosshof", "Weimar"},
    {"", ""},                         {"Zeche Zollverein", "Essen"},   {"Alte Oper", "Frankfurt am Main"},
};
// States for projects before the story's day. The repeated entry makes two of four consecutive
// indices billed.
const char *const demoVorher[] = {"abgerechnet", "zurueck", "abgerechnet", "abgesagt"};
// States for projects from the story's day on, with "angebot" listed twice so that it comes up
// more often.
const char *const demoNachher[] = {"bestaetigt", "angebot", "option", "konzept", "angebot"};
// Gives ids 1021 to 1068 and numbers 021 to 068. The counters for new projects are derived from
// it; at 48 the last start date falls on 5 December, so a larger value can run out of the year.
constexpr int demoWeitere = 48;

// Articles that run short when a project is confirmed.
const std::map<qint64, std::vector<std::pair<const char *, int>>> demoEngpaesse{
    {1015, {{"Moving Head Spot 350", 4}, {"LED-Wand 3,9 mm (m²)", 12}}},
    {1016, {{"Biertischgarnitur", 20}}},
    {1018, {{"Line-Array Top", 4}, {"Subwoofer 2×18\"", 2}, {"Bühnenpodest 2×1 m", 6}, {"Traverse 3 m", 8},
            {"Funkstrecke", 2}, {"Nebelmaschine", 1}}},
};

// The order is shared with demoStatusTexte, where the same index holds the label. A new status
// needs an entry at the same position in both. The list also defines which states the status route
// accepts and the order the form offers.
const char *const demoStatusCodes[] = {"konzept",   "angebot", "option",      "bestaetigt", "kommissioniert",
                                       "unterwegs", "zurueck", "abgerechnet", "abgesagt"};
const char *const demoStatusTexte[] = {"Konzept",   "Angebot",    "Option",        "Bestätigt", "Kommissioniert",
                                       "Unterwegs", "Zurück",     "Abgerechnet",   "Abgesagt"};

// What can change about a project during the run. Counts that are not part of the list object are
// held beside it and added by demoDetail.
struct DemoProjektStand
{
    JsonObjekt roh;                // the project as lists return it
    QList<JsonWert> kontakte;      // further people of the project
    // A value above 0 blocks deletion.
    int belege = 0;
    int plaetze = 0;
    int plaetzeOffen = 0;
};

// Shared by the route handlers. The map is ordered by id, so walking it backwards gives the newest
// projects first.
struct DemoProjektDaten
{
    std::map<qint64, DemoProjektStand> projekte;
    std::map<QString, QByteArray> angelegt; // idempotency key → answer
    // One object for the projects together; the handlers pass the project concerned with each
    // call.
    DemoPositionen positionen;
    // The first free id after the generated projects, 1069. It advances together with
    // naechsteNummer, so that project becomes P-2026-069.
    qint64 naechsteId = 1021 + demoWeitere;
    int naechsteNummer = 21 + demoWeitere;
};

// The further projects, made from the parts above; the same on every call.
const std::vector<DemoProjekt> &demoWeitereProjekte()
{
    // Built once, on the first call, and shared from then on.
    static const std::vector<DemoProjekt> weitere = [] {
        // The strings live for the run, like the table above.
        static std::vector<QByteArray> texte;
        // A project adds four texts, so 48 projects need 192 of the 240 places. The vector
        // therefore does not reallocate while rows hold pointers into its strings.
        texte.reserve(demoWeitere * 5);
        std::vector<DemoProjekt> liste;
        for (int i = 0; i < demoWeitere; ++i) {
            // Stores the UTF-8 bytes in texte and returns a pointer to them, because DemoProjekt
            // holds plain character pointers.
            const auto text = [](const QString &t) { return texte.emplace_back(t.toUtf8()).constData(); };
            // The customers of the projects above (501 to 513) in turn.
            const DemoKunde kunde = demoKundeMit(501 + (i * 5) % 13).value_or(DemoKunde{});
            // The structured binding refers to the table's own literals, so these two need no
            // storage in texte.
            const auto &[ort, stadt] = demoOrte[i % std::size(demoOrte)];
            // In the story's dates; the weeks of the story belong to the projects above.
            QDate von = QDate(2026, 1, 8).addDays(i * 7 + (i % 3));
            // Shifting by 35 days clears the 32-day gap from any day in it. For i = 8 the start is
            // 8 January plus 58 days, 7 March, and moves to 11 April.
            if (von >= QDate(2026, 3, 4) && von <= QDate(2026, 4, 4))
                von = von.addDays(35);
            // One to four days. Both ends count, so the end is the start plus dauer - 1.
            const int dauer = 1 + i % 4;
            // Compared after the shift, so that the state fits the date the project really gets.
            const bool vorher = von < demoStoryTag();
            // True for i = 16 and i = 33. Only the customer id is dropped; the name still uses the
            // first word of the firm.
            const bool ohneKunde = i % 17 == 16;
            // The values follow the field order of DemoProjekt. For i = 4 this gives id 1025,
            // number P-2026-025, one day on 6 February, "vodedev", no positions, one document,
            // four places and none of them open.
            const DemoProjekt p{1021 + i,
                                text(QStringLiteral("P-2026-%1").arg(21 + i, 3, 10, QLatin1Char('0'))),
                                text(QStringLiteral("%1 %2").arg(QString::fromUtf8(demoAnlaesse[i % std::size(demoAnlaesse)]),
                                                                  kunde.firma.section(u' ', 0, 0))),
                                vorher ? demoVorher[i % std::size(demoVorher)] : demoNachher[i % std::size(demoNachher)],
                                ohneKunde ? 0 : kunde.id,
                                ort,
                                stadt,
                                text(von.toString(Qt::ISODate)),
                                text(von.addDays(dauer - 1).toString(Qt::ISODate)),
                                i % 2 ? "beides" : "vodedev",
                                i % 9 == 4 ? 0 : 1,
                                i % 3,
                                i % 5,
                                i % 4 == 1 ? 1 : 0};
            // Appending in index order keeps the ids ascending.
            liste.push_back(p);
        }
        return liste;
    }();
    return weitere;
}

// Turns a table row into the object that lists return. It is built in two steps, since the totals
// are calculated from the object itself.
JsonObjekt demoRoh(const DemoProjekt &p)
{
    const std::optional<DemoKunde> k = demoKundeMit(p.kundeId);
    // The field is a C string, so == would compare addresses and not the text.
    const bool dryHire = std::strcmp(p.abrechnung, "vodedev") == 0;
    // The reservation is a day wider than the use on each side: a use from the 19th to the 21st
    // reserves the 18th to the 22nd.
    const QDate von = demoDatum(QString::fromLatin1(p.von));
    const QDate bis = demoDatum(QString::fromLatin1(p.bis));
    JsonWert roh = JsonWert::objekt({
        {"id", p.id},
        {"number", p.nummer},
        {"name", p.name},
        {"status", p.status},
        {"company", k ? JsonWert(k->firma) : JsonWert()},
        {"customer_id", p.kundeId},
        {"contact_id", p.kundeId * 10 + 1},
        {"location", p.ort},
        {"location_city", p.stadt},
        {"location_address", p.id == 1014 ? JsonWert("Pfaffendorfer Str. 31") : JsonWert()},
        {"location_zip", p.id == 1014 ? JsonWert("04105") : JsonWert()},
        {"reserve_start", von.addDays(-1).toString(Qt::ISODate)},
        {"reserve_end", bis.addDays(1).toString(Qt::ISODate)},
        {"usage_start", von.toString(Qt::ISODate)},
        {"usage_end", bis.toString(Qt::ISODate)},
        {"service_start", dryHire ? JsonWert() : JsonWert(von.toString(Qt::ISODate))},
        {"service_end", dryHire ? JsonWert() : JsonWert(bis.toString(Qt::ISODate))},
        {"billing_type", p.abrechnung},
        {"discount_percent", k ? k->rabatt : 0.0},
        {"vat_percent", 19},
        {"letterhead_id", 1},
        {"cover_new_page", 0},
        {"positionen_anzahl", p.positionen > 0 ? DemoPositionen::anzahlAmAnfang(p.id) : 0},
    });
    // The totals are those of its positions as they start.
    const double netto = parse::asDouble(DemoPositionen().antwort(roh.toMap())["summen"]["net"]).value_or(0);
    // A temporary DemoPositionen calculates the sum, so it shows the starting lines and not
    // changes made in a running store. The object must already hold its other fields, as it is the
    // input of that calculation.
    roh.setze(QStringLiteral("summe_netto"), netto);
    // Multiplying by 119 adds 19 percent and converts to cents at once; rounding there and
    // dividing by 100 leaves two decimals. A net sum of 10.55 becomes 1255.45, then 1255, then
    // 12.55.
    roh.setze(QStringLiteral("summe_brutto"), std::round(netto * 119) / 100);
    return roh.toMap();
}

// Puts together the full detail answer from the present state, so edits, status changes and a new
// customer show at the next request without being copied anywhere.
JsonWert demoDetail(const DemoProjektStand &s)
{
    const qint64 kundeId = parse::asInt(s.roh["customer_id"]).value_or(0);
    // The customer is looked up by id each time. With no match, "kunde" is null and no customer
    // contact is listed.
    const std::optional<DemoKunde> k = demoKundeMit(kundeId);
    const QString status = s.roh["status"].toText();
    const qint64 positionen = parse::asInt(s.roh["positionen_anzahl"]).value_or(0);

    // The findings are gathered first; the overall level below is then derived from them, so a new
    // finding needs no extra code there.
    JsonWert punkte = JsonWert::liste();
    if (s.plaetzeOffen > 0)
        punkte.haengeAn(JsonWert::objekt({{"stufe", "warn"},
                                          {"text", QStringLiteral("%1 Personalplätze noch offen").arg(s.plaetzeOffen)},
                                          {"ziel", "personal"}}));
    // A shortage is a finding while the project is offered or held. After confirmation it is
    // reported by the status route instead.
    if (demoEngpaesse.count(parse::asInt(s.roh["id"]).value_or(0)) && (status == u"angebot" || status == u"option"))
        punkte.haengeAn(JsonWert::objekt(
            {{"stufe", "err"}, {"text", "Technik reicht im Zeitraum nicht aus"}, {"ziel", "positionen"}}));
    if (positionen == 0)
        punkte.haengeAn(JsonWert::objekt({{"stufe", "info"}, {"text", "Noch keine Positionen"}, {"ziel", "positionen"}}));
    // The worst finding wins: "err" replaces anything, "warn" replaces only "ok", and "info"
    // leaves the level alone. P-2026-018 starts with open places and a shortage, so it ends at
    // "err"; P-2026-017 just lacks positions and stays "ok".
    QString stufe = QStringLiteral("ok");
    for (const JsonWert &punkt : punkte.toList()) {
        if (punkt["stufe"].toText() == u"err")
            stufe = QStringLiteral("err");
        else if (punkt["stufe"].toText() == u"warn" && stufe == u"ok")
            stufe = QStringLiteral("warn");
    }

    JsonWert ansprechpartner = JsonWert::liste();
    if (k)
        ansprechpartner.haengeAn(JsonWert::objekt({{"rolle", "Kunde"},
                                                   {"name", k->vorname + u' ' + k->nachname},
                                                   {"email", k->email}}));
    // Added without a condition, so the list of contacts has an entry even for a project without a
    // customer.
    ansprechpartner.haengeAn(
        JsonWert::objekt({{"rolle", "Projektleitung"}, {"name", "Jonas Berg"}, {"email", "jonas.berg@nordlicht.example"}}));

    JsonListe kontakte;
    for (const JsonWert &kontakt : s.kontakte)
        kontakte.append(kontakt);

    // The side column's next tasks and the schedule tab's count come from the schedule's tasks.
    const DemoAufgabenStand aufgaben = demoAufgabenStand(parse::asInt(s.roh["id"]).value_or(0));

    // Several values are derived here: "unterlagen" is 1 as soon as there is a document, and
    // "nachberechnen" is visible only for a billed project.
    return JsonWert::objekt({
        {"projekt", s.roh},
        {"kunde", k ? JsonWert::objekt({{"id", k->id}, {"company", k->firma}, {"number", k->nummer}}) : JsonWert()},
        {"kontakte", kontakte},
        {"seitenspalte", JsonWert::objekt({{"abrechnung", s.roh["billing_type"]},
                                           {"briefkopf", "Nordlicht Veranstaltungstechnik"},
                                           {"steuer", "Inland, 19 % Umsatzsteuer"},
                                           {"ansprechpartner", ansprechpartner},
                                           {"naechste", aufgaben.naechste}})},
        {"anzahl", JsonWert::objekt({{"positionen", positionen},
                                     {"belege", s.belege},
                                     {"plaetze", s.plaetze},
                                     {"plaetze_offen", s.plaetzeOffen},
                                     {"zeitplan", aufgaben.offen},
                                     {"zeitplan_spaet", aufgaben.spaet ? 1 : 0},
                                     {"unterlagen", s.belege > 0 ? 1 : 0}})},
        {"nachberechnen", JsonWert::objekt({{"sichtbar", status == u"abgerechnet"}})},
        {"ampel", JsonWert::objekt({{"stufe", stufe}, {"punkte", punkte}})},
    });
}

// Defined by exclusion, so a project whose status was never set counts as open.
bool demoOffen(const QString &status)
{
    return status != u"abgerechnet" && status != u"abgesagt";
}

// One matching field is enough, and case is ignored. An empty search would match each project, so
// both callers handle that case before calling.
bool demoPasst(const JsonObjekt &roh, const QString &suche)
{
    for (const char *feld : {"number", "name", "company", "location_city"}) {
        if (roh[feld].toText().contains(suche, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Hits carry the status as its label, as the server writes it for people.
JsonWert demoTreffer(const JsonObjekt &roh)
{
    QString status = roh["status"].toText();
    // No break is needed after a match: the labels are capitalised and the comparison is
    // case-sensitive, so a label is not taken for another code. An unknown status stays as it is.
    for (size_t i = 0; i < std::size(demoStatusCodes); ++i) {
        if (status == QLatin1String(demoStatusCodes[i]))
            status = QString::fromUtf8(demoStatusTexte[i]);
    }
    return JsonWert::objekt({{"id", roh["id"]},
                             {"nummer", roh["number"]},
                             {"name", roh["name"]},
                             {"kunde", roh["company"]},
                             {"status", status}});
}

FakeServer::Antwort demoJson(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

FakeServer::Antwort demoNichtGefunden()
{
    return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
}

// The keys of the project form that the demo takes over into its projects.
void demoUebernimm(JsonObjekt &roh, const JsonWert &werte)
{
    // Keys that are absent keep their old value, so the same function serves creation and partial
    // edits. The id and the number are skipped because the store assigns them.
    for (const auto &[schluessel, wert] : werte.toMap()) {
        if (schluessel == u"id" || schluessel == u"number")
            continue;
        // The firm's name is stored in the project as well, so it has to follow the customer; an
        // unknown customer makes it null.
        if (schluessel == u"customer_id") {
            const std::optional<DemoKunde> k = demoKundeMit(parse::asInt(wert).value_or(0));
            roh.setze(QStringLiteral("company"), k ? JsonWert(k->firma) : JsonWert());
        }
        roh.setze(schluessel, wert);
    }
}

// A weak pointer, so this static does not keep a store alive after its owners are gone.
// Registering the routes again makes it point to the newer store.
std::weak_ptr<DemoProjektDaten> &laufendeProjekte()
{
    static std::weak_ptr<DemoProjektDaten> daten;
    return daten;
}

void demoProjektRouten(FakeServer &server)
{
    // Captured by the handlers below and by the customer page's function, which keep the store
    // alive together.
    auto daten = std::make_shared<DemoProjektDaten>();
    laufendeProjekte() = daten;
    for (const DemoProjekt &p : demoProjekte) {
        DemoProjektStand s{demoRoh(p), {}, p.belege, p.plaetze, p.plaetzeOffen};
        // Projects with staff places also get a contact at the venue, whose company is the name of
        // the place.
        if (p.plaetze > 0)
            s.kontakte.append(JsonWert::objekt({{"first_name", "Ole"},
                                                {"name", "Brandt"},
                                                {"role", "Haustechnik"},
                                                {"company", p.ort},
                                                {"mobile", "+49 170 5550123"},
                                                {"show_portal", 0},
                                                {"show_delivery", 1}}));
        daten->projekte.emplace(p.id, std::move(s));
    }
    // emplace leaves an existing key untouched, so the order of the two loops matters: 1043 is
    // already there from the first table, and the generated project of that id is dropped.
    for (const DemoProjekt &p : demoWeitereProjekte())
        daten->projekte.emplace(p.id, DemoProjektStand{demoRoh(p), {}, p.belege, p.plaetze, p.plaetzeOffen});
    // The customer page lists a customer's projects.
    demoKundenStand()->projekteVon = [daten](qint64 kundeId) {
        // Runs on each call against the live store, so projects created, moved to another customer
        // or deleted during the run are reflected.
        JsonListe liste;
        for (const auto &[id, s] : daten->projekte) {
            if (parse::asInt(s.roh["customer_id"]).value_or(0) == kundeId)
                liste.append(JsonWert::objekt({{"id", id},
                                               {"number", s.roh["number"]},
                                               {"name", s.roh["name"]},
                                               {"status", s.roh["status"]},
                                               {"reserve_start", s.roh["reserve_start"]},
                                               {"reserve_end", s.roh["reserve_end"]}}));
        }
        return liste;
    };

    server.route("GET", "/api/v1/projekte", [daten](const FakeServer::Anfrage &a) {
        const QString suche = a.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        const QString status = a.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded);
        // A missing or unreadable number becomes 0, which is raised to page 1. The page size below
        // is limited to between 1 and 100 in the same way.
        const int seite = std::max(1, a.query.queryItemValue(QStringLiteral("seite")).toInt());
        const int anzahl = std::clamp(a.query.queryItemValue(QStringLiteral("anzahl")).toInt(), 1, 100);
        QList<JsonObjekt> passend;
        // Newest numbers first, as the list shows them.
        for (auto it = daten->projekte.rbegin(); it != daten->projekte.rend(); ++it) {
            const JsonObjekt &roh = it->second.roh;
            const QString s = roh["status"].toText();
            // "offen" is not a status of a project but a filter for the states demoOffen accepts.
            // An empty filter lets any status through.
            if (status == u"offen" ? !demoOffen(s) : (!status.isEmpty() && s != status))
                continue;
            if (!suche.isEmpty() && !demoPasst(roh, suche))
                continue;
            passend.append(roh);
        }
        JsonListe projekte;
        // Page 2 at 20 per page starts at index 20. A page past the end gives an empty list.
        for (const JsonObjekt &roh : passend.mid((seite - 1) * anzahl, anzahl))
            projekte.append(roh);
        JsonListe codes;
        for (const char *code : demoStatusCodes)
            codes.append(code);
        // Integer division rounded up: 41 hits at 20 per page give (41 + 19) / 20 = 3. No hits
        // still make one page.
        const qsizetype seiten = std::max<qsizetype>(1, (passend.size() + anzahl - 1) / anzahl);
        return demoJson(JsonWert::objekt(
            {{"projekte", projekte}, {"seite", seite}, {"seiten", seiten}, {"gesamt", passend.size()}, {"status_liste", codes}}));
    });

    // Answers three kinds of question in order of precedence: a search text, then the running
    // projects, then a list of ids. The later parameters are ignored when an earlier one applies.
    server.route("GET", "/api/v1/projekte/vorschlaege", [daten](const FakeServer::Anfrage &a) {
        JsonWert treffer = JsonWert::liste();
        const QString suche = a.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        if (!suche.isEmpty()) {
            // Stops at twelve hits, taking the newest first.
            for (auto it = daten->projekte.rbegin(); it != daten->projekte.rend() && treffer.size() < 12; ++it) {
                if (demoPasst(it->second.roh, suche))
                    treffer.haengeAn(demoTreffer(it->second.roh));
            }
        } else if (a.query.queryItemValue(QStringLiteral("laufend")) == u"1") {
            // Here the order is ascending by id and there is no limit.
            for (const auto &[id, s] : daten->projekte) {
                const QString status = s.roh["status"].toText();
                if (status == u"bestaetigt" || status == u"kommissioniert" || status == u"unterwegs")
                    treffer.haengeAn(demoTreffer(s.roh));
            }
        } else {
            // Hits come in the order of the ids asked for. Unknown ids are left out without an
            // error, so the answer may be shorter than the request.
            for (const QString &id : a.query.queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded).split(u',', Qt::SkipEmptyParts)) {
                const auto it = daten->projekte.find(id.toLongLong());
                if (it != daten->projekte.end())
                    treffer.haengeAn(demoTreffer(it->second.roh));
            }
        }
        return demoJson(JsonWert::objekt({{"treffer", treffer}}));
    });

    server.route("GET", "/api/v1/projekte/{id}", [daten](const FakeServer::Anfrage &a) {
        // Text that is not a number converts to 0, an id the store does not assign, and so ends in
        // the same 404 as an unknown project. The other project routes rely on this too.
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        return it == daten->projekte.end() ? demoNichtGefunden() : demoJson(demoDetail(it->second));
    });

    server.route("GET", "/api/v1/projekte/{id}/positionen", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        return it == daten->projekte.end() ? demoNichtGefunden() : demoJson(daten->positionen.antwort(it->second.roh));
    });

    server.route("POST", "/api/v1/projekte/{id}/positionen", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        // An empty body is read as an empty object, so the handler goes on with missing keys
        // instead of parsing nothing. The other POST routes of this store do the same.
        return daten->positionen.speichere(it->second.roh, JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body));
    });

    server.route("POST", "/api/v1/projekte/{id}/position/{pos}/schieben", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        const QString richtung = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body)["richtung"].toText();
        // The second placeholder is the id of the position; the direction is passed on as text
        // without being checked here.
        return daten->positionen.schiebe(it->second.roh, a.platzhalter.at(1).toLongLong(), richtung);
    });

    server.route("POST", "/api/v1/projekte/{id}/position", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        return daten->positionen.fuegeEin(it->second.roh, JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body));
    });

    server.route("POST", "/api/v1/projekte/{id}/zubehoer", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        return daten->positionen.fuegeZubehoerEin(it->second.roh, JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body));
    });

    server.route("POST", "/api/v1/projekte/{id}/position/{pos}/weg", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        return daten->positionen.entferne(it->second.roh, a.platzhalter.at(1).toLongLong());
    });

    server.route("POST", "/api/v1/projekte/{id}/faktoren", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        return it == daten->projekte.end() ? demoNichtGefunden() : daten->positionen.setzeFaktoren(it->second.roh);
    });

    server.route("GET", "/api/v1/projekte/{id}/vorschau/{art}", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        return it == daten->projekte.end() ? demoNichtGefunden() : daten->positionen.vorschau(it->second.roh, a.platzhalter.at(1));
    });

    // The demo's switch for a conflict: someone else changes a line meanwhile. Not a route of
    // the firm's server.
    server.route("POST", "/api/v1/demo/projekte/{id}/position/{pos}/fremd", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        return daten->positionen.aendereFremd(it->second.roh, a.platzhalter.at(1).toLongLong());
    });

    // Supplies the choices and defaults for the project form. It reads the customer list and the
    // constants, not the project store.
    server.route("GET", "/api/v1/projektformular", [](const FakeServer::Anfrage &a) {
        const qint64 kundeId = a.query.queryItemValue(QStringLiteral("kunde")).toLongLong();
        JsonWert status = JsonWert::liste();
        // Code and label are paired by index, which is where the shared order of the two arrays
        // counts.
        for (size_t i = 0; i < std::size(demoStatusCodes); ++i)
            status.haengeAn(JsonWert::objekt({{"wert", demoStatusCodes[i]}, {"text", demoStatusTexte[i]}}));
        JsonWert kunden = JsonWert::liste();
        JsonWert kontakte = JsonWert::liste();
        for (const DemoKunde &k : demoKundenListe()) {
            kunden.haengeAn(JsonWert::objekt(
                {{"id", k.id}, {"company", k.firma}, {"number", k.nummer}, {"discount_percent", k.rabatt}}));
            // Contacts are given for the customer named in the query alone. A kontaktId of 0 means
            // that the customer has none, so the list stays empty.
            if (k.id == kundeId && k.kontaktId != 0)
                kontakte.haengeAn(JsonWert::objekt({{"id", k.kontaktId},
                                                    {"first_name", k.vorname},
                                                    {"last_name", k.nachname},
                                                    {"position", k.position}}));
        }
        // The values offered for billing are those stored as "billing_type", and "vodedev" is the
        // one demoRoh tests for.
        return demoJson(JsonWert::objekt({
            {"abrechnung", JsonWert::liste({JsonWert::objekt({{"wert", "vodedev"}, {"text", "Nur Technik (Dry-Hire)"}}),
                                            JsonWert::objekt({{"wert", "dienstleistung"}, {"text", "Nur Dienstleistung"}}),
                                            JsonWert::objekt({{"wert", "beides"}, {"text", "Dienstleistung und Technik"}})})},
            {"steuer", JsonWert::liste({JsonWert::objekt({{"wert", "standard"}, {"text", "Inland, 19 %"}}),
                                        JsonWert::objekt({{"wert", "reverse_charge"}, {"text", "EU, Steuerschuldnerschaft des Leistungsempfängers"}}),
                                        JsonWert::objekt({{"wert", "drittland"}, {"text", "Drittland, steuerfrei"}})})},
            {"status", status},
            {"kunden", kunden},
            {"kontakte", kontakte},
            {"briefkoepfe", JsonWert::liste({JsonWert::objekt({{"id", 1}, {"name", "Nordlicht Veranstaltungstechnik"}}),
                                             JsonWert::objekt({{"id", 2}, {"name", "Nordlicht Verleih Süd"}})})},
            {"vorgaben", JsonWert::objekt({
                             {"vat_percent", 19},
                             {"heute", demoHeute().toString(Qt::ISODate)},
                             {"payment_terms", "Zahlbar innerhalb von 14 Tagen ohne Abzug."},
                             {"intro_text", "Vielen Dank für eure Anfrage. Gern bieten wir an:"},
                             {"outro_text", "Wir freuen uns auf die Zusammenarbeit."},
                             {"anschreiben", JsonWert::objekt({{"betreff_max", 190}, {"text_max", 8000}, {"hinweis", ""}})},
                         })},
        }));
    });

    server.route("POST", "/api/v1/projekte", [daten](const FakeServer::Anfrage &a) {
        const QString schluessel = QString::fromUtf8(a.header("Idempotency-Key"));
        // A repeated key gets the stored first answer and creates no second project, even if that
        // project was edited or deleted meanwhile. Requests without a key are not remembered, as
        // they would otherwise all share the empty one.
        if (const auto it = daten->angelegt.find(schluessel); !schluessel.isEmpty() && it != daten->angelegt.end())
            return FakeServer::Antwort::json(it->second);
        const JsonWert werte = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
        // Checked before an id or number is taken, so a refused form leaves no gap. The refusal is
        // not stored under the key either, and the corrected form may reuse it.
        if (werte["name"].toText().trimmed().isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                               {QStringLiteral("Bitte einen Projektnamen angeben.")});
        DemoProjektStand s;
        const qint64 id = daten->naechsteId++;
        // The id and number are set first and survive the form's values, because demoUebernimm
        // skips both keys.
        s.roh.setze(QStringLiteral("id"), id);
        s.roh.setze(QStringLiteral("number"), QStringLiteral("P-2026-%1").arg(daten->naechsteNummer++, 3, 10, QLatin1Char('0')));
        demoUebernimm(s.roh, werte);
        // Set after the form's values, so that a count sent by the client does not stay on a
        // project that starts without positions.
        s.roh.setze(QStringLiteral("positionen_anzahl"), 0);
        // Must come before the move below, which empties s. The bytes are kept for repeated
        // requests.
        const QByteArray antwort = demoDetail(s).alsJson();
        daten->projekte.emplace(id, std::move(s));
        if (!schluessel.isEmpty())
            daten->angelegt.emplace(schluessel, antwort);
        return FakeServer::Antwort::json(antwort, 201);
    });

    server.route("POST", "/api/v1/projekte/{id}/bearbeiten", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        const JsonWert werte = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
        // An edit without a single key is refused and not treated as a change of nothing.
        if (werte.size() == 0)
            return FakeServer::Antwort::fehler(422, QStringLiteral("nothing_to_update"));
        // The name is checked only if it was sent. An edit may leave it out, but may not blank it.
        if (werte.enthaelt("name") && werte["name"].toText().trimmed().isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                               {QStringLiteral("Bitte einen Projektnamen angeben.")});
        demoUebernimm(it->second.roh, werte);
        return demoJson(demoDetail(it->second));
    });

    server.route("POST", "/api/v1/projekte/{id}/loeschen", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        // The refusal carries the number of documents, so the client can give the reason. Nothing
        // has been removed at this point.
        if (it->second.belege > 0)
            return demoJson(JsonWert::objekt({{"error", "hat_belege"}, {"messages", JsonWert::liste()}, {"belege", it->second.belege}}),
                            409);
        // Ends the validity of the iterator, so nothing may read the project after this line.
        daten->projekte.erase(it);
        // The server answers a deletion with nothing.
        return FakeServer::Antwort::leer(200);
    });

    server.route("POST", "/api/v1/projekte/{id}/status", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        const auto it = daten->projekte.find(id);
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        const QString status = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body)["status"].toText();
        // The status is compared with the known codes before it is stored; an unknown one gives
        // 422 and leaves the project as it was.
        bool bekannt = false;
        for (const char *code : demoStatusCodes)
            bekannt = bekannt || status == QLatin1String(code);
        if (!bekannt)
            return FakeServer::Antwort::fehler(422, QStringLiteral("unknown_status"));
        it->second.roh.setze(QStringLiteral("status"), status);
        JsonWert konflikte = JsonWert::liste();
        const auto engpass = demoEngpaesse.find(id);
        // Shortages are reported but do not stop the change: the status is already set. Moving
        // project 1016 to "bestaetigt" succeeds and names "Biertischgarnitur" with 20 missing;
        // moving it to "angebot" gives an empty list.
        if (engpass != demoEngpaesse.end() && (status == u"bestaetigt" || status == u"kommissioniert")) {
            for (const auto &[name, fehlt] : engpass->second)
                konflikte.haengeAn(JsonWert::objekt({{"name", name}, {"short", fehlt}}));
        }
        return demoJson(JsonWert::objekt({{"ok", true}, {"konflikte", konflikte}}));
    });

    server.route("POST", "/api/v1/projekte/{id}/kontakte", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->projekte.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->projekte.end())
            return demoNichtGefunden();
        const JsonWert kontakte = JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body)["kontakte"];
        // The list sent replaces the old one as a whole. A client that wants to add one person has
        // to send the others again.
        it->second.kontakte.clear();
        for (const JsonWert &k : kontakte.toList())
            it->second.kontakte.append(k);
        return demoJson(JsonWert::objekt({{"kontakte", kontakte.toList()}}));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoProjektRouten)

const std::vector<DemoProjektKopf> &demoProjektKoepfe()
{
    // Built once from the tables, so renames, status changes and new projects in the running store
    // do not appear here.
    static const std::vector<DemoProjektKopf> koepfe = [] {
        std::vector<DemoProjektKopf> liste;
        const auto kopf = [&liste](const DemoProjekt &p) {
            // The first header of an id wins, as in the store: 1043 comes from the written table
            // and its generated namesake is passed over.
            for (const DemoProjektKopf &k : liste) {
                if (k.id == p.id)
                    return;
            }
            const std::optional<DemoKunde> k = demoKundeMit(p.kundeId);
            // An empty place is replaced by the city, so P-2026-009 shows "Köln". Names are read
            // as UTF-8 for their umlauts; the dates are plain digits and hyphens.
            liste.push_back({p.id, QString::fromUtf8(p.nummer), QString::fromUtf8(p.name), k ? k->firma : QString(),
                             QString::fromUtf8(p.status), QString::fromUtf8(*p.ort ? p.ort : p.stadt),
                             demoDatum(QString::fromLatin1(p.von)), demoDatum(QString::fromLatin1(p.bis)), p.positionen > 0});
        };
        for (const DemoProjekt &p : demoProjekte)
            kopf(p);
        for (const DemoProjekt &p : demoWeitereProjekte())
            kopf(p);
        return liste;
    }();
    return koepfe;
}

// Searches the starting headers and returns a copy; an id created during the run is not found.
std::optional<DemoProjektKopf> demoProjektKopf(qint64 id)
{
    for (const DemoProjektKopf &k : demoProjektKoepfe()) {
        if (k.id == id)
            return k;
    }
    return std::nullopt;
}

// The project's object as it stands in the running store, returned by value, so changing the
// result does not change the project. Empty if no store is alive or the id is unknown.
std::optional<JsonObjekt> demoLaufendesProjekt(qint64 id)
{
    // Locking keeps the store alive until the function returns, even if its other owners let go of
    // it meanwhile.
    const std::shared_ptr<DemoProjektDaten> daten = laufendeProjekte().lock();
    if (!daten)
        return std::nullopt;
    const auto it = daten->projekte.find(id);
    return it == daten->projekte.end() ? std::nullopt : std::optional<JsonObjekt>(it->second.roh);
}

// Gives the same content as the positions route, calculated from the current state, without going
// through the server.
std::optional<JsonWert> demoProjektPositionen(qint64 id)
{
    const std::shared_ptr<DemoProjektDaten> daten = laufendeProjekte().lock();
    if (!daten)
        return std::nullopt;
    const auto it = daten->projekte.find(id);
    return it == daten->projekte.end() ? std::nullopt : std::optional<JsonWert>(daten->positionen.antwort(it->second.roh));
}

// Changes the running store directly, so the routes show the result at once. False if there is no
// store, no such project, or setzeZumietung reports failure.
bool demoProjektZumietung(qint64 projektId, qint64 positionId, qint64 menge)
{
    const std::shared_ptr<DemoProjektDaten> daten = laufendeProjekte().lock();
    if (!daten)
        return false;
    const auto it = daten->projekte.find(projektId);
    return it != daten->projekte.end() && daten->positionen.setzeZumietung(it->second.roh, positionId, menge);
}

// Recalculates the net sum from the table row, not from the store, so it stays the same however
// the positions are edited. The written table is searched first, which gives 1043 its own sum; an
// unknown id gives 0.
double demoProjektNettoAmAnfang(qint64 id)
{
    for (const DemoProjekt &p : demoProjekte) {
        if (p.id == id)
            return parse::asDouble(demoRoh(p)["summe_netto"]).value_or(0);
    }
    for (const DemoProjekt &p : demoWeitereProjekte()) {
        if (p.id == id)
            return parse::asDouble(demoRoh(p)["summe_netto"]).value_or(0);
    }
    return 0;
}

} // namespace quorvel::test

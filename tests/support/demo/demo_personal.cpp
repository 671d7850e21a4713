// The crew of the spring gala (project 1014): its demands with their GET and writes, the dispatch
// grid over ten days with a weekend, today, three groups, a clash, a cancelled bar and links, the
// sheet as a small PDF, the recipients of the mailing and the mailing itself. Other projects have
// no demands and an empty grid.
#include "demo_pdf.h"
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QDate>

#include <map>
#include <memory>

namespace quorvel::test {

namespace {

// The handlers for the list of demands and for the grid compare the id in the path with this one,
// and demoBedarf writes it into each demand as its project_id.
constexpr qint64 personalGalaId = 1014;

// The state that the handlers share and change. A write through one route is seen by the next read
// through another, for example a demand staffed by hand and then fetched again.
struct DemoPersonalDaten
{
    // The map keeps the demands sorted by id, so the list route returns them in a stable order and
    // a new one comes last.
    std::map<qint64, JsonObjekt> bedarfe; // by id, for the gala
    // Starts above the ids set up by demoPersonalAnlegen (931 to 935), so a created demand cannot
    // meet an existing key; emplace would silently keep the old entry then.
    qint64 naechsteId = 940;
};

FakeServer::Antwort demoPersonalJson(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

// Gives a demand the fields that the samples have in common, three days from 19 to 21 March;
// callers overwrite what differs through setze. The empty bezug and zeiten are there from the
// start, so a demand without a binding or times still carries both keys.
JsonObjekt demoBedarf(qint64 id, const char *titel, const char *status, std::optional<qint64> gewerk,
                      const char *gewerkName)
{
    JsonObjekt b{{"id", id},
                 {"title", titel},
                 {"status", status},
                 {"date_from", demoVerlegt(u"2026-03-19")},
                 {"date_to", demoVerlegt(u"2026-03-21")},
                 {"days", 3},
                 {"project_id", personalGalaId},
                 {"project_number", "P-2026-014"},
                 {"project_name", "Frühjahrsgala Stadtwerke"},
                 {"location", "Kongresshalle am Zoo"},
                 {"project_zip", "04105"},
                 {"bezug", JsonListe{}},
                 {"zeiten", JsonObjekt{}}};
    // Without a trade both keys are left out altogether instead of being sent as null or 0, which
    // is how "Aufbauhelfer" and "Hallentechnik" look to a client.
    if (gewerk) {
        b.setze(QStringLiteral("trade_id"), *gewerk);
        b.setze(QStringLiteral("trade_name"), gewerkName);
    }
    return b;
}

// Fills the state with five demands that differ in what a client has to show: staffed by a
// freelancer, asked for, open without a trade, staffed by an outside person, and open without a
// title. The ids are used again as plain numbers in demoDispo and in the request handlers, so they
// must change together.
void demoPersonalAnlegen(DemoPersonalDaten &d)
{
    JsonObjekt selvaro = demoBedarf(931, "Operating Selvaro", "besetzt", 1, "Licht");
    selvaro.setze(QStringLiteral("crew_id"), 113);
    selvaro.setze(QStringLiteral("crew_name"), "Jana Berger");
    selvaro.setze(QStringLiteral("crew_email"), "jana.berger@mail.example");
    selvaro.setze(QStringLiteral("agreed_rate"), 460);
    selvaro.setze(QStringLiteral("bezug"), JsonListe{"phase:10142"});
    // The times are keyed by day, and the last of the three days has no entry on purpose of the
    // data: not every day of a demand needs times. The second shift ends at 02:00 after a start at
    // 18:00, so an end earlier than the start means the following day.
    selvaro.setze(QStringLiteral("zeiten"), JsonObjekt{{demoVerlegt(u"2026-03-19"), JsonObjekt{{"start", "14:00"}, {"end", "23:00"}, {"note", "Probe ab 16 Uhr"}}},
                                                       {demoVerlegt(u"2026-03-20"), JsonObjekt{{"start", "18:00"}, {"end", "02:00"}, {"note", "Nachtschicht"}}}});
    d.bedarfe.emplace(931, selvaro);
    // This demand must keep the id 932: the requests set up further down carry no demand id, and
    // the handlers tie them to it by comparing with that number.
    JsonObjekt rigging = demoBedarf(932, "Rigging", "angefragt", 4, "Rigging");
    rigging.setze(QStringLiteral("bezug"), JsonListe{"phase:10141", "phase:10143"});
    rigging.setze(QStringLiteral("date_from"), demoVerlegt(u"2026-03-18"));
    rigging.setze(QStringLiteral("date_to"), demoVerlegt(u"2026-03-22"));
    // The number of days is independent of the span: 18 to 22 March covers five days, yet only two
    // are needed. A client must therefore take days as sent and not compute it from the dates.
    rigging.setze(QStringLiteral("days"), 2);
    d.bedarfe.emplace(932, rigging);
    d.bedarfe.emplace(933, demoBedarf(933, "Aufbauhelfer", "offen", std::nullopt, ""));
    // Staffed without a crew_id: the person is described by the ext_ fields alone. The routes for
    // staffing and for outside persons keep these two groups of fields apart.
    JsonObjekt keller = demoBedarf(934, "Hallentechnik", "besetzt", std::nullopt, "");
    keller.setze(QStringLiteral("ext_first_name"), "Tom");
    keller.setze(QStringLiteral("ext_name"), "Keller");
    keller.setze(QStringLiteral("ext_company"), "Kongresshalle Technik GmbH");
    keller.setze(QStringLiteral("ext_phone"), "+49 341 5550188");
    d.bedarfe.emplace(934, keller);
    // The empty title can come only from this setup, as the route that creates demands refuses
    // one. In the grid the same demand appears as "(ohne Bezeichnung)".
    d.bedarfe.emplace(935, demoBedarf(935, "", "offen", 2, "Ton"));
}

JsonObjekt demoKandidat(qint64 id, const char *vorname, const char *nachname, const char *ort, double km, double satz,
                       bool gewerkPasst)
{
    return {{"id", id},
            {"first_name", vorname},
            {"last_name", nachname},
            {"city", ort},
            {"email", QString::fromUtf8(vorname).toLower() + u'.' + QString::fromUtf8(nachname).toLower() + QStringLiteral("@mail.example")},
            {"distance_km", km},
            {"day_rate", satz},
            {"gewerk_passt", gewerkPasst},
            {"belegt", JsonListe{}},
            {"abwesend", JsonListe{}},
            {"ohne_zugang", false}};
}

// Jonas Becker was asked already; Murat Yilmaz does video, Clara Neumann is on holiday, Anna
// Schmidt has not signed in yet (her mail bounces), Jana Berger works on the summer party then.
std::map<qint64, JsonObjekt> demoKandidaten()
{
    std::map<qint64, JsonObjekt> k;
    // The id 101 is also the crew_id of request 71, and that match is what makes this candidate
    // show up as already asked for demand 932.
    k.emplace(101, demoKandidat(101, "Jonas", "Becker", "Hamburg", 294, 380, true));
    JsonObjekt yilmaz = demoKandidat(103, "Murat", "Yilmaz", "Köln", 481, 500, false);
    yilmaz.setze(QStringLiteral("trade_note"), "Video, hilft beim Rigging");
    k.emplace(103, yilmaz);
    JsonObjekt neumann = demoKandidat(109, "Clara", "Neumann", "Nürnberg", 276, 480, true);
    // The absence from 16 to 22 March covers the whole span of "Rigging", 18 to 22 March. The
    // asking route looks only at whether this list is empty, not at the dates in it.
    neumann.setze(QStringLiteral("abwesend"), JsonListe{JsonObjekt{{"date_from", demoVerlegt(u"2026-03-16")}, {"date_to", demoVerlegt(u"2026-03-22")}}});
    k.emplace(109, neumann);
    JsonObjekt schmidt = demoKandidat(106, "Anna", "Schmidt", "München", 430, 360, true);
    schmidt.setze(QStringLiteral("ohne_zugang"), true);
    schmidt.setze(QStringLiteral("trade_note"), "nur Wochenende");
    k.emplace(106, schmidt);
    JsonObjekt berger = demoKandidat(113, "Jana", "Berger", "Kassel", 12, 350, true);
    // The booking on 21 and 22 March touches the last day of a demand from 19 to 21 March. It is
    // only a hint for the client: unlike abwesend, a filled belegt does not make the asking route
    // refuse.
    berger.setze(QStringLiteral("belegt"), JsonListe{JsonObjekt{{"number", "P-2026-016"}, {"name", "Sommerfest"},
                                                                {"date_from", demoVerlegt(u"2026-03-21")}, {"date_to", demoVerlegt(u"2026-03-22")}}});
    k.emplace(113, berger);
    return k;
}

// The demand without the given keys.
void demoOhne(JsonObjekt &bedarf, std::initializer_list<const char *> schluessel)
{
    JsonObjekt rest;
    for (const auto &[name, wert] : bedarf) {
        bool weg = false;
        for (const char *s : schluessel)
            weg = weg || name == QLatin1String(s);
        if (!weg)
            rest.setze(name, wert);
    }
    bedarf = rest;
}

// Takes the person entered by hand and the freelancer off a demand.
void demoOhneExtern(JsonObjekt &bedarf)
{
    demoOhne(bedarf, {"ext_first_name", "ext_name", "ext_company", "ext_email", "ext_phone", "crew_id", "crew_name",
                      "crew_email", "agreed_rate"});
}

JsonObjekt demoTag(const QDate &tag, bool heute)
{
    // Qt counts Monday as 1 to Sunday as 7; the remainder turns Sunday into 0 and leaves Saturday
    // at 6. The weekend flag below tests for just these two values.
    const int wt = tag.dayOfWeek() % 7;
    return {{"datum", tag.toString(Qt::ISODate)}, {"wt", wt}, {"we", wt == 0 || wt == 6}, {"heute", heute}};
}

// A bar in the grid. von and bis are positions in the list of days, counted from 0 and both
// included: with 17 March as day 0, the bar from 2 to 4 covers 19 to 21 March, the dates of
// "Operating Selvaro". spur is the track within the row, also counted from 0.
JsonObjekt demoBalken(int von, int bis, const char *art, const char *titel, const char *zeit, const char *link,
                      int spur = 0, bool kollision = false)
{
    return {{"von", von}, {"bis", bis}, {"art", art}, {"titel", titel}, {"zeit", zeit},
            {"kollision", kollision}, {"spur", spur}, {"link", link}};
}

// A row of the grid with its bars. spuren has to be greater than the highest spur among the bars,
// and nothing here checks that: a row with a bar on track 1 needs the value 2.
JsonObjekt demoZeile(qint64 id, const char *name, const char *rolle, const char *link, JsonListe bloecke, int spuren = 1)
{
    return {{"id", id}, {"name", name}, {"rolle", rolle}, {"link", link}, {"spuren", spuren}, {"bloecke", std::move(bloecke)}};
}

// Ten days around the gala, from two days before its set-up.
JsonWert demoDispo()
{
    JsonListe tage;
    for (int i = 0; i < 10; ++i) {
        const QDate tag = demoDatum(u"2026-03-17").addDays(i);
        tage.append(demoTag(tag, tag == demoHeute()));
    }
    // The grid is written by hand and does not read the stored demands, so staffing or deleting
    // one leaves these rows as they are. Links such as personal/933 point to the ids from
    // demoPersonalAnlegen.
    JsonListe offen{demoZeile(933, "Aufbauhelfer", "ohne Gewerk", "personal/933",
                              JsonListe{demoBalken(1, 2, "offen", "Aufbauhelfer", "07:00–16:00", "")}),
                    demoZeile(935, "(ohne Bezeichnung)", "Ton", "personal/935",
                              JsonListe{demoBalken(2, 4, "offen", "Ton", "ganztags", "")})};
    JsonListe crew{
        demoZeile(113, "Jana Berger", "Licht", "freelancer/113",
                  JsonListe{demoBalken(2, 4, "besetzt", "Operating Selvaro", "14:00–23:30", "personal/931", 0, true),
                            demoBalken(4, 5, "fremd", "P-2026-016 Sommerfest", "ganztags", "projekte/1016", 1, true),
                            demoBalken(7, 8, "abgesagt", "Abbau Messe", "", "personal/931")},
                  2),
        demoZeile(101, "Jonas Becker", "Rigging", "freelancer/101",
                  JsonListe{demoBalken(1, 3, "angefragt", "Rigging", "08:00–18:00", "personal/932"),
                            demoBalken(6, 9, "gesperrt", "Urlaub", "", "")})};
    // The name ends in an underscore because extern is a keyword in C++.
    JsonListe extern_{demoZeile(2, "Tom Keller", "Hallentechnik", "",
                                JsonListe{demoBalken(0, 5, "extern", "vor Ort", "ab 07:00", "")})};
    // The count under zahlen is a fixed number that has to agree with the two rows of offen above.
    return JsonWert::objekt({{"dispo", JsonObjekt{{"tage", tage},
                                                  {"offen", offen},
                                                  {"crew", crew},
                                                  {"extern", extern_},
                                                  {"zahlen", JsonObjekt{{"offen", 2}}}}}});
}

// The first two entries have the same key, crew-113: one person with two functions, which a client
// can recognise by the key but not by the row. Tom Keller has an empty address, so the list also
// holds somebody who cannot be reached by mail.
JsonWert demoBeteiligte()
{
    return JsonWert::objekt(
        {{"beteiligte",
          JsonListe{JsonObjekt{{"art", "crew"}, {"key", "crew-113"}, {"funktion", "Licht"}, {"name", "Jana Berger"},
                               {"email", "jana.berger@mail.example"}},
                    JsonObjekt{{"art", "crew"}, {"key", "crew-113"}, {"funktion", "Operating"}, {"name", "Jana Berger"},
                               {"email", "jana.berger@mail.example"}},
                    JsonObjekt{{"art", "crew"}, {"key", "crew-101"}, {"funktion", "Rigging"}, {"name", "Jonas Becker"},
                               {"email", "jonas.becker@mail.example"}},
                    JsonObjekt{{"art", "hand"}, {"key", "hand-934"}, {"funktion", "Hallentechnik"}, {"name", "Tom Keller"},
                               {"firma", "Kongresshalle Technik GmbH"}, {"email", ""}},
                    JsonObjekt{{"art", "extern"}, {"key", "kontakt-1"}, {"funktion", "Haustechnik"}, {"name", "Ole Brandt"},
                               {"firma", "Kongresshalle am Zoo"}, {"email", "o.brandt@kongresshalle.example"}}}}});
}

// Registers the handlers on the server. Demands, requests and candidates live in shared pointers
// that the lambdas copy, so the data outlives this function and lasts as long as a handler holds
// it. Each call builds fresh data, so two servers do not see each other's changes.
void demoPersonalRouten(FakeServer &server)
{
    auto daten = std::make_shared<DemoPersonalDaten>();
    demoPersonalAnlegen(*daten);

    server.route("GET", "/api/v1/projekte/{id}/personal", [daten](const FakeServer::Anfrage &a) {
        JsonListe liste;
        if (a.platzhalter.at(0).toLongLong() == personalGalaId) {
            for (const auto &[id, b] : daten->bedarfe)
                liste.append(b);
        }
        return demoPersonalJson(JsonWert::objekt({{"plaetze", liste}}));
    });
    server.route("POST", "/api/v1/projekte/{id}/personal", [daten](const FakeServer::Anfrage &a) {
        const JsonWert body = JsonWert::ausJson(a.body);
        // Trimming comes before the check, so a title of blanks alone is refused like a missing
        // one. The check also comes before the id is drawn, and a refused request therefore uses
        // up no number.
        const QString titel = parse::asText(body["title"]).value_or(QString()).trimmed();
        if (titel.isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Titel fehlt.")});
        const qint64 id = daten->naechsteId++;
        // demoBedarf takes its title as a C string, so it gets an empty one here and the text from
        // the body is set right after.
        JsonObjekt neu = demoBedarf(id, "", "offen", std::nullopt, "");
        neu.setze(QStringLiteral("title"), titel);
        if (const auto gewerk = parse::asInt(body["trade_id"])) {
            // An id outside 1 to 6 is still stored, but with an empty name. The handler for
            // editing has its own copy of this table, and both need the same change when a trade
            // is added.
            static const std::map<qint64, const char *> namen{{1, "Licht"}, {2, "Ton"}, {3, "Video"},
                                                              {4, "Rigging"}, {5, "Pyro"}, {6, "Bühnenbau"}};
            neu.setze(QStringLiteral("trade_id"), *gewerk);
            const auto name = namen.find(*gewerk);
            neu.setze(QStringLiteral("trade_name"), name != namen.end() ? name->second : "");
        }
        // Like an older server, the demo takes the binding only through its own call.
        daten->bedarfe.emplace(id, neu);
        return demoPersonalJson(JsonWert::objekt({{"ok", true}, {"platz", neu}}), 201);
    });
    server.route("GET", "/api/v1/personal/{id}", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return demoPersonalJson(JsonWert::objekt({{"platz", it->second}}));
    });
    server.route("POST", "/api/v1/personal/{id}/zeitbezug", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonWert bezug = JsonWert::ausJson(a.body)["bezug"];
        // The new binding replaces the old list as a whole; it is not merged.
        it->second.setze(QStringLiteral("bezug"), bezug.toList());
        // The count of days is a fixed reply and not computed from the phases: 0 for an empty
        // binding, otherwise 3.
        return demoPersonalJson(JsonWert::objekt({{"platz", it->second}, {"tage", bezug.toList().isEmpty() ? 0 : 3}}));
    });

    // The requests of "Rigging": one accepted with a message and an offer, one waiting, one declined.
    auto anfragen = std::make_shared<std::map<qint64, JsonObjekt>>();
    anfragen->emplace(71, JsonObjekt{{"id", 71}, {"crew_id", 101}, {"name", "Jonas Becker"}, {"status", "zugesagt"},
                                     {"status_text", "hat zugesagt"}, {"city", "Hamburg"}, {"day_rate", 380},
                                     {"distance_km", 294}, {"angefragt_am", demoVerlegt(u"2026-03-02")},
                                     {"nachricht", "Gern – ich bringe meinen eigenen Gurt mit. Angebot anbei."},
                                     {"hat_angebot", true}, {"angebot_name", "Angebot Rigging Becker.pdf"}});
    anfragen->emplace(72, JsonObjekt{{"id", 72}, {"crew_id", 111}, {"name", "Marie Fischer"}, {"status", "angefragt"},
                                     {"status_text", "angefragt"}, {"city", "Bremen"}, {"day_rate", 390},
                                     {"distance_km", 362}, {"angefragt_am", demoVerlegt(u"2026-03-03")}});
    anfragen->emplace(73, JsonObjekt{{"id", 73}, {"crew_id", 105}, {"name", "Tobias Krüger"}, {"status", "abgesagt"},
                                     {"status_text", "hat abgesagt"}, {"city", "Dresden"}, {"angefragt_am", demoVerlegt(u"2026-03-02")},
                                     {"nachricht", "Leider schon auf einer Messe."}});
    server.route("GET", "/api/v1/personal/{id}/anfragen", [anfragen](const FakeServer::Anfrage &a) {
        JsonListe liste;
        qint64 offen = 0, zugesagt = 0, bestaetigt = 0;
        // Any other demand gets an empty list and zeros in the counters, with status 200, even if
        // its id does not exist.
        if (a.platzhalter.at(0).toLongLong() == 932) {
            for (const auto &[id, anfrage] : *anfragen) {
                liste.append(anfrage);
                const QString status = anfrage["status"].toText();
                // An accepted request still counts as open, since it waits for the confirmation.
                // The data at the start thus gives gesamt 3, offen 2, zugesagt 1 and bestaetigt 0:
                // request 71 counts in two counters, 73 only in the total.
                offen += status == u"angefragt" || status == u"zugesagt";
                zugesagt += status == u"zugesagt";
                bestaetigt += status == u"bestaetigt";
            }
        }
        return demoPersonalJson(JsonWert::objekt(
            {{"anfragen", liste},
             {"zaehler", JsonObjekt{{"gesamt", liste.size()}, {"offen", offen}, {"zugesagt", zugesagt}, {"bestaetigt", bestaetigt}}}}));
    });
    server.route("POST", "/api/v1/personal/anfrage/{id}", [daten, anfragen](const FakeServer::Anfrage &a) {
        const auto it = anfragen->find(a.platzhalter.at(0).toLongLong());
        if (it == anfragen->end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const QString was = JsonWert::ausJson(a.body)["was"].toText();
        // Only two words are recognised; everything else, a missing one included, withdraws the
        // request.
        const QString status = was == u"bestaetigen" ? QStringLiteral("bestaetigt")
                               : was == u"absagen"   ? QStringLiteral("abgesagt")
                                                     : QStringLiteral("zurueckgezogen");
        it->second.setze(QStringLiteral("status"), status);
        it->second.setze(QStringLiteral("status_text"), status);
        JsonObjekt &bedarf = daten->bedarfe.at(932);
        // Only a confirmation touches the demand, which takes over the person from the request.
        // After a refusal or a withdrawal the reply carries the demand unchanged.
        if (was == u"bestaetigen") {
            bedarf.setze(QStringLiteral("status"), "besetzt");
            bedarf.setze(QStringLiteral("crew_id"), it->second["crew_id"]);
            bedarf.setze(QStringLiteral("crew_name"), it->second["name"]);
        }
        return demoPersonalJson(JsonWert::objekt({{"platz", bedarf}}));
    });
    // The offer is the same for every id, and the id is not looked up. Its text uses "–", "€" and
    // "·", characters that pdfText can write.
    server.route("GET", "/api/v1/personal/anfrage/{id}/angebot", [](const FakeServer::Anfrage &) {
        return FakeServer::Antwort::daten(demoPdf(QStringLiteral("Angebot Rigging · Jonas Becker"),
                                                  {demoTexteVerlegt(QStringLiteral("Frühjahrsgala Stadtwerke, 18.–20.03.2026")),
                                                   QStringLiteral("3 Tage Rigging à 380,00 €"),
                                                   QStringLiteral("Anreise Hamburg–Leipzig inklusive")}),
                                          "application/pdf");
    });

    // Whom to ask: five freelancers for every demand, each with what speaks against them. Asking
    // records a request per person (one mail fails, the absent one is refused); staffing directly
    // or by hand changes the demand.
    auto kandidaten = std::make_shared<std::map<qint64, JsonObjekt>>(demoKandidaten());
    server.route("GET", "/api/v1/personal/{id}/kandidaten", [daten, kandidaten, anfragen](const FakeServer::Anfrage &a) {
        const qint64 bedarfId = a.platzhalter.at(0).toLongLong();
        const auto bedarf = daten->bedarfe.find(bedarfId);
        if (bedarf == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonListe liste;
        for (const auto &[id, kandidat] : *kandidaten) {
            // Works on a copy, because the flag set below depends on the demand in question and
            // must not stick to the shared candidate.
            JsonObjekt k = kandidat;
            bool gefragt = false;
            if (bedarfId == 932) {
                // The comparison goes over the crew_id and ignores the status, so a person who
                // declined or whose request was withdrawn also counts as asked.
                for (const auto &[anfrageId, anfrage] : *anfragen)
                    gefragt = gefragt || parse::asInt(anfrage["crew_id"]) == id;
            }
            k.setze(QStringLiteral("schon_gefragt"), gefragt);
            liste.append(k);
        }
        // Tells whether the demand has working times, true for 931 at the start and false for the
        // others until times are saved.
        const bool hatZeiten = !bedarf->second["zeiten"].toMap().isEmpty();
        return demoPersonalJson(JsonWert::objekt({{"kandidaten", liste}, {"hat_zeiten", hatZeiten}}));
    });
    server.route("POST", "/api/v1/personal/{id}/anfragen", [daten, kandidaten, anfragen](const FakeServer::Anfrage &a) {
        const qint64 bedarfId = a.platzhalter.at(0).toLongLong();
        const auto bedarf = daten->bedarfe.find(bedarfId);
        if (bedarf == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonListe ergebnisse;
        // Each id gets its own result, so one refusal does not stop the rest. With 101, 109, 106
        // and 103 for demand 932, the first is already asked, the second is absent, the third is
        // asked with a failed mail and the fourth is asked normally.
        for (const JsonWert &wert : JsonWert::ausJson(a.body)["crew_ids"].toList()) {
            // A value that is no number becomes 0, which is no candidate's id, and ends as
            // "nicht_verfuegbar".
            const qint64 crewId = parse::asInt(wert).value_or(0);
            JsonObjekt ergebnis{{"crew_id", crewId}};
            bool schon = false;
            // Searched anew for each id, so an id that stands twice in the body is asked the first
            // time and reported as "bereits_angefragt" the second time.
            for (const auto &[anfrageId, anfrage] : *anfragen)
                schon = schon || parse::asInt(anfrage["crew_id"]) == crewId;
            const auto kandidat = kandidaten->find(crewId);
            if (schon || bedarfId != 932 || kandidat == kandidaten->end()) {
                ergebnis.setze(QStringLiteral("angefragt"), false);
                ergebnis.setze(QStringLiteral("grund"), schon ? "bereits_angefragt" : "nicht_verfuegbar");
            } else if (!kandidat->second["abwesend"].toList().isEmpty()) {
                ergebnis.setze(QStringLiteral("angefragt"), false);
                ergebnis.setze(QStringLiteral("grund"), "nicht_verfuegbar");
            } else {
                const bool mailKaputt = kandidat->second["ohne_zugang"].toBool();
                ergebnis.setze(QStringLiteral("angefragt"), true);
                // A failed mail does not undo the request: angefragt stays true and the request is
                // recorded below, only mail_versendet turns false and the reason is added.
                ergebnis.setze(QStringLiteral("mail_versendet"), !mailKaputt);
                if (mailKaputt)
                    ergebnis.setze(QStringLiteral("mail_fehler"), "SMTP 550 Postfach unbekannt");
                // Three requests at the start give 83, the next one 84. The ids stay unique
                // because the map only grows, and they lie above 71 to 73.
                const qint64 neueId = 70 + qint64(anfragen->size()) + 10;
                const QString name = kandidat->second["first_name"].toText() + u' ' + kandidat->second["last_name"].toText();
                anfragen->emplace(neueId, JsonObjekt{{"id", neueId}, {"crew_id", crewId}, {"name", name},
                                                     {"status", "angefragt"}, {"status_text", "angefragt"},
                                                     {"city", kandidat->second["city"]},
                                                     {"day_rate", kandidat->second["day_rate"]},
                                                     {"distance_km", kandidat->second["distance_km"]},
                                                     {"angefragt_am", demoHeute().toString(Qt::ISODate)}});
            }
            ergebnisse.append(ergebnis);
        }
        return demoPersonalJson(JsonWert::objekt({{"platz", bedarf->second}, {"ergebnisse", ergebnisse}}));
    });
    server.route("POST", "/api/v1/personal/{id}/besetzen", [daten, kandidaten](const FakeServer::Anfrage &a) {
        const auto bedarf = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        // A missing crew_id becomes 0, finds no candidate and leads to the same 404 as an unknown
        // demand.
        const auto kandidat = kandidaten->find(parse::asInt(JsonWert::ausJson(a.body)["crew_id"]).value_or(0));
        if (bedarf == daten->bedarfe.end() || kandidat == kandidaten->end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonObjekt &b = bedarf->second;
        // Must run before the new fields are set, as it also removes the crew fields. Without it,
        // Tom Keller's ext_ fields would stay in demand 934 next to the freelancer.
        demoOhneExtern(b);
        b.setze(QStringLiteral("status"), "besetzt");
        b.setze(QStringLiteral("crew_id"), kandidat->first);
        b.setze(QStringLiteral("crew_name"), kandidat->second["first_name"].toText() + u' ' + kandidat->second["last_name"].toText());
        b.setze(QStringLiteral("crew_email"), kandidat->second["email"]);
        b.setze(QStringLiteral("agreed_rate"), kandidat->second["day_rate"]);
        return demoPersonalJson(JsonWert::objekt({{"platz", b}}));
    });
    server.route("POST", "/api/v1/personal/{id}/extern", [daten](const FakeServer::Anfrage &a) {
        const auto bedarf = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        if (bedarf == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonWert body = JsonWert::ausJson(a.body);
        // The last name is the one required field, and it is checked before the demand is touched,
        // so a refused call leaves the earlier staffing in place.
        if (body["ext_name"].toText().trimmed().isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Der Nachname fehlt.")});
        JsonObjekt &b = bedarf->second;
        // Only the freelancer's fields need removing here; the five ext_ fields are overwritten by
        // the loop, so nothing of a previous outside person remains.
        demoOhne(b, {"crew_id", "crew_name", "crew_email", "agreed_rate"});
        for (const char *schluessel : {"ext_first_name", "ext_name", "ext_company", "ext_email", "ext_phone"})
            b.setze(QLatin1String(schluessel), body[QLatin1String(schluessel)]);
        b.setze(QStringLiteral("status"), "besetzt");
        return demoPersonalJson(JsonWert::objekt({{"platz", b}}));
    });
    server.route("POST", "/api/v1/personal/{id}/extern/weg", [daten](const FakeServer::Anfrage &a) {
        const auto bedarf = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        if (bedarf == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Takes off a freelancer as well, so that the status "offen" set next fits a demand with
        // nobody in it.
        demoOhneExtern(bedarf->second);
        bedarf->second.setze(QStringLiteral("status"), "offen");
        return demoPersonalJson(JsonWert::objekt({{"platz", bedarf->second}}));
    });

    // The writes of the demand's own cards: its data, its deletion (refused once while requests
    // run, unless forced), its working times.
    server.route("POST", "/api/v1/personal/{id}/bearbeiten", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonWert body = JsonWert::ausJson(a.body);
        // Overwrites just the fields that were sent and keeps the others. The steps after the loop
        // derive further fields, so they have to come later to win over what the body holds.
        for (const auto &[schluessel, wert] : body.toMap())
            it->second.setze(schluessel, wert);
        // The name always follows the id, even if the body brings a trade_name. A trade_id without
        // a number counts as 0 and empties the name.
        if (body.toMap().enthaelt(QStringLiteral("trade_id"))) {
            static const std::map<qint64, const char *> namen{{1, "Licht"}, {2, "Ton"}, {3, "Video"},
                                                              {4, "Rigging"}, {5, "Pyro"}, {6, "Bühnenbau"}};
            const auto name = namen.find(parse::asInt(body["trade_id"]).value_or(0));
            it->second.setze(QStringLiteral("trade_name"), name != namen.end() ? name->second : "");
        }
        // A number of days in the body takes precedence; it is derived only when missing. Both
        // ends count, so 19 to 21 March gives 2 + 1 = 3. If date_to is absent or unreadable, the
        // old number stays.
        if (body.toMap().enthaelt(QStringLiteral("date_from")) && !body.toMap().enthaelt(QStringLiteral("days"))) {
            const auto von = QDate::fromString(body["date_from"].toText(), Qt::ISODate);
            const auto bis = QDate::fromString(body["date_to"].toText(), Qt::ISODate);
            if (von.isValid() && bis.isValid())
                it->second.setze(QStringLiteral("days"), von.daysTo(bis) + 1);
        }
        return demoPersonalJson(JsonWert::objekt({{"platz", it->second}}));
    });
    server.route("POST", "/api/v1/personal/{id}/weg", [daten, anfragen](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        const auto it = daten->bedarfe.find(id);
        if (it == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        qint64 offen = 0;
        // With the requests as set up, 71 (accepted) and 72 (waiting) count and 73 (declined) does
        // not, so the first attempt is answered with 409 and offen 2. Demands other than 932 have
        // no requests and go at once.
        if (id == 932) {
            for (const auto &[anfrageId, anfrage] : *anfragen) {
                const QString status = anfrage["status"].toText();
                offen += status == u"angefragt" || status == u"zugesagt";
            }
        }
        if (offen > 0 && JsonWert::ausJson(a.body)["trotzdem"].toText() != u"1")
            return FakeServer::Antwort::json(
                JsonWert::objekt({{"error", "open_requests"},
                                  {"messages", JsonListe{"Zu diesem Bedarf laufen noch Anfragen."}},
                                  {"offen", offen}})
                    .alsJson(),
                409);
        // The iterator is invalid from here on, so the reply cannot contain the demand any more.
        // The requests themselves remain in their map.
        daten->bedarfe.erase(it);
        return demoPersonalJson(JsonWert::objekt({{"ok", true}}));
    });
    server.route("POST", "/api/v1/personal/{id}/zeiten", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->bedarfe.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->bedarfe.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonObjekt tage = JsonWert::ausJson(a.body)["tage"].toMap();
        // Replaces the times of all days together. A day missing from the body loses its times,
        // and an empty object clears them, after which the candidates route reports hat_zeiten as
        // false.
        it->second.setze(QStringLiteral("zeiten"), tage);
        return demoPersonalJson(JsonWert::objekt({{"platz", it->second}, {"tage", tage.size()}}));
    });

    server.route("GET", "/api/v1/projekte/{id}/dispo", [](const FakeServer::Anfrage &a) {
        // For another project the reply has only the empty list of days; the rows and the counts
        // are left out, and a client must cope with their absence.
        if (a.platzhalter.at(0).toLongLong() != personalGalaId)
            return demoPersonalJson(JsonWert::objekt({{"dispo", JsonObjekt{{"tage", JsonListe{}}}}}));
        return demoPersonalJson(demoDispo());
    });
    server.route("GET", "/api/v1/projekte/{id}/dispo/blatt", [](const FakeServer::Anfrage &) {
        return FakeServer::Antwort::daten(
            demoPdf(QStringLiteral("Dispo P-2026-014 · Frühjahrsgala Stadtwerke"),
                    {demoTexteVerlegt(QStringLiteral("17.03.–26.03.2026 · Kongresshalle am Zoo, Leipzig")),
                     QStringLiteral("Noch zu besetzen: Aufbauhelfer, Ton"),
                     QStringLiteral("Jana Berger · Licht · Operating Selvaro %1 14:00–23:30").arg(demoSpanneText(u"2026-03-19", u"2026-03-21").left(10)),
                     QStringLiteral("Jonas Becker · Rigging · angefragt %1").arg(demoSpanneText(u"2026-03-18", u"2026-03-20").left(10)),
                     QStringLiteral("Tom Keller · Hallentechnik · vor Ort ab %1 07:00").arg(demoDatumText(u"2026-03-17").left(6))}),
            "application/pdf");
    });
    server.route("GET", "/api/v1/projekte/{id}/dispo/beteiligte", [](const FakeServer::Anfrage &) {
        return demoPersonalJson(demoBeteiligte());
    });
    server.route("POST", "/api/v1/projekte/{id}/dispo/senden", [](const FakeServer::Anfrage &a) {
        const JsonWert body = JsonWert::ausJson(a.body);
        // Nothing is mailed or stored: the reply counts the recipients in the body and reports no
        // failed delivery, whatever addresses were chosen.
        return demoPersonalJson(JsonWert::objekt({{"verschickt", body["empfaenger"].toList().size()},
                                                  {"nicht_zugestellt", JsonListe{}}}));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoPersonalRouten)

} // namespace quorvel::test

// The venues of the demo's projects, changed in memory by every project-venue action: P-2026-043
// "Stadtfest Kassel" (id 1043) with its main place, one more venue on the dispatch sheet and one
// hidden whose copy is older than the venue, a phase and a milestone bound to them; a few
// projects with only their main place; P-2026-018 with the hand-typed location "Stadtpark Kassel"
// and no venue, whose first venue the server takes in only with "ersetzen".
#include "demo_venues.h"
#include "demo_zeit.h"

#include "core/json/jsonwert.h"
#include "core/parse.h"

#include <QDateTime>
#include <QHash>
#include <QList>

#include <memory>

namespace quorvel::test {

namespace {

// Simulates the server's handling of venues in projects, with one DemoOrteStand shared by the
// route handlers. A project's entry is created from demoOrteAmAnfang at its first request and then
// changed in place. The handlers turn a POST into a change of that entry and answer with the
// project's whole state from demoOrteJson, so a client can replace what it shows. Venue details
// come from the shared DemoVenueDaten and are copied into the assignment, not looked up again when
// answering.
constexpr qint64 demoProjektMitVenues = 1043;
constexpr qint64 demoProjektStadtpark = 1018;

// One venue within one project. The routes address it by its own id, sent as "pv", not by the
// venue's id: assignment 502 stands for venue 1062.
struct DemoZuordnung
{
    qint64 id = 0;
    qint64 venueId = 0;
    bool hauptort = false;
    bool inDispo = false;
    // The venue's fields as they were when taken in. Later changes to the venue do not reach this
    // copy until "aktualisieren" fetches it anew.
    JsonObjekt kopie;
    QString kopiertAm;
    // Stored, not computed: the list is filled for one starting assignment and emptied by
    // "aktualisieren".
    JsonListe unterschiede;
};

// A phase or milestone of the project. The "eintrag" route finds it by typ and id together.
struct DemoOrtEintrag
{
    const char *typ;
    qint64 id;
    const char *name;
    QString von;
    QString bis;
    // Holds the id of an assignment, such as 502, although it is sent as "venue_id"; 0 means no
    // place is bound.
    qint64 venueId;
};

struct DemoProjektOrte
{
    QList<DemoZuordnung> venues;
    // This and the next field hold the assignment chosen through "waehle"; 0 means none is chosen.
    qint64 zoll = 0;
    qint64 mail = 0;
    QList<DemoOrtEintrag> eintraege;
};

struct DemoOrteStand
{
    QHash<qint64, DemoProjektOrte> projekte;
    // One counter for the whole store. It starts above the ids given at the start, which are 501
    // to 503 and 400 plus at most 99, so new assignments do not collide with them.
    qint64 naechsteId = 601;
};

// Picks seven fields of the venue by a linear search. An unknown id gives an empty object, not an
// error.
JsonObjekt demoKopie(const DemoVenueDaten &daten, qint64 venueId)
{
    for (const JsonObjekt &roh : daten.venues) {
        if (roh["id"].toInt() == venueId)
            return JsonObjekt{{"name", roh["name"]},     {"street", roh["street"]}, {"zip", roh["zip"]},
                              {"city", roh["city"]},     {"country", roh["country"]}, {"phone", roh["phone"]},
                              {"access_info", roh["access_info"]}};
    }
    return JsonObjekt{};
}

QString demoJetzt()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

DemoProjektOrte demoOrteAmAnfang(qint64 projektId, const DemoVenueDaten &daten)
{
    DemoProjektOrte orte;
    if (projektId == demoProjektMitVenues) {
        // The outdated copy starts from the venue's present data, so the fields not overwritten
        // below agree with it.
        JsonObjekt alt = demoKopie(daten, 1028);
        // Must be read before the phone is overwritten, because the list of differences shows the
        // venue's own number beside the old one.
        const QString telefon = alt["phone"].toText();
        alt.setze(QStringLiteral("city"), QStringLiteral("Dresden-Klotzsche"));
        alt.setze(QStringLiteral("phone"), QStringLiteral("+49 351 000000"));
        // The values follow the field order of DemoZuordnung. The differences listed for 503 have
        // to name the same fields and old values as set on the copy above.
        orte.venues = {
            {501, 1001, true, true, demoKopie(daten, 1001), demoVerlegt(u"2026-02-10T09:30:00Z"), {}},
            {502, 1062, false, true, demoKopie(daten, 1062), demoVerlegt(u"2026-02-10T09:31:00Z"), {}},
            {503, 1028, false, false, alt, demoVerlegt(u"2025-09-01T14:00:00Z"),
             JsonListe{JsonObjekt{{"feld", "city"}, {"kopie", "Dresden-Klotzsche"}, {"venue", "Dresden"}, {"bezeichnung", "Ort"}},
                       JsonObjekt{{"feld", "phone"}, {"kopie", "+49 351 000000"}, {"venue", telefon}, {"bezeichnung", "Telefon"}}}},
        };
        // The last value is an assignment from the list above: "Aufbau" is at 502, "Generalprobe"
        // at 503 and "Veranstaltung" at none.
        orte.eintraege = {{"phase", 71, "Aufbau", demoVerlegt(u"2026-06-02"), demoVerlegt(u"2026-06-03"), 502},
                          {"phase", 72, "Veranstaltung", demoVerlegt(u"2026-06-04"), demoVerlegt(u"2026-06-05"), 0},
                          {"meilenstein", 73, "Generalprobe", demoVerlegt(u"2026-06-03"), demoVerlegt(u"2026-06-03"), 503}};
        return orte;
    }
    // Pairs of project and venue. A project found neither here nor above starts without venues.
    const std::pair<qint64, qint64> hauptorte[] = {{1014, 1004}, {1015, 1008}, {1011, 1007}, {1012, 1013}};
    for (const auto &[projekt, venue] : hauptorte) {
        // The assignment id comes from the venue's last two digits: venue 1013 gives 400 + 13 =
        // 413. The time of the copy stays empty.
        if (projekt == projektId)
            orte.venues.append({400 + venue % 100, venue, true, true, demoKopie(daten, venue), QString(), {}});
    }
    return orte;
}

// Writes the complete state of one project. "venue_status" is the same for each venue and is not
// read from the venue data.
JsonWert demoOrteJson(qint64 projektId, const DemoProjektOrte &orte)
{
    JsonListe venues;
    for (const DemoZuordnung &z : orte.venues)
        venues.append(JsonObjekt{{"id", z.id},
                                 {"venue_id", z.venueId},
                                 {"hauptort", z.hauptort},
                                 {"in_dispo", z.inDispo},
                                 {"kopie", z.kopie},
                                 {"kopiert_am", z.kopiertAm},
                                 {"unterschiede", z.unterschiede},
                                 {"venue_status", "aktiv"}});
    JsonListe eintraege;
    for (const DemoOrtEintrag &e : orte.eintraege)
        eintraege.append(JsonObjekt{{"typ", e.typ}, {"id", e.id}, {"name", e.name}, {"von", e.von}, {"bis", e.bis},
                                    {"venue_id", e.venueId}});
    return JsonWert::objekt({{"projekt_id", projektId},
                             {"venues", venues},
                             {"zoll_id", orte.zoll},
                             {"mail_id", orte.mail},
                             {"eintraege", eintraege}});
}

// Takes a venue in: the first becomes the main place. The hand-typed location of P-2026-018 is
// replaced only with the user's consent.
FakeServer::Antwort demoAufnehmen(DemoOrteStand &stand, DemoProjektOrte &orte, qint64 projektId, const JsonWert &koerper,
                                  const DemoVenueDaten &daten)
{
    const qint64 venueId = parse::asInt(koerper["venue_id"]).value_or(0);
    // The question arises only while the project has no venue. Without the text "1" in "ersetzen"
    // the answer is 409 and nothing has changed, so the client can ask the user and send the
    // request again.
    if (orte.venues.isEmpty() && projektId == demoProjektStadtpark && koerper["ersetzen"].toText() != u"1")
        return FakeServer::Antwort::json(JsonWert::objekt({{"error", "konflikt"},
                                                           {"code", "ersetzen"},
                                                           {"messages", JsonListe{"Im Projekt steht ein Veranstaltungsort."}}})
                                             .alsJson(),
                                         409);
    // Runs before the append, so a refused duplicate neither enters the list nor uses up an id.
    for (const DemoZuordnung &z : orte.venues) {
        if (z.venueId == venueId)
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Diese Venue ist schon im Projekt.")});
    }
    // isEmpty() is evaluated before the new element is added, which makes it true for the first
    // venue alone. New venues start off the dispatch sheet.
    orte.venues.append({stand.naechsteId++, venueId, orte.venues.isEmpty(), false, demoKopie(daten, venueId), demoJetzt(), {}});
    return FakeServer::Antwort::json(demoOrteJson(projektId, orte).alsJson());
}

// One action on an assignment ("weg", "haupt", "aktualisieren", "dispo").
FakeServer::Antwort demoZuordnungAendern(DemoProjektOrte &orte, qint64 projektId, qint64 pv, const QString &was,
                                         const JsonWert &koerper, const DemoVenueDaten &daten)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < orte.venues.size(); ++i) {
        if (orte.venues.at(i).id == pv)
            index = i;
    }
    if (index < 0)
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    // A reference into the list. Removing the element ends its validity, so nothing may use it
    // after the "weg" branch.
    DemoZuordnung &z = orte.venues[index];
    if (was == u"weg") {
        orte.venues.removeAt(index);
    } else if (was == u"haupt") {
        // Sets the flag on each assignment, not just the chosen one, so the former main place
        // loses it in the same pass.
        for (DemoZuordnung &andere : orte.venues)
            andere.hauptort = andere.id == pv;
    } else if (was == u"aktualisieren") {
        // Copy, time and differences change together; a fresh copy with the old differences would
        // still be shown as outdated.
        z.kopie = demoKopie(daten, z.venueId);
        z.kopiertAm = demoJetzt();
        z.unterschiede = {};
    } else if (was == u"dispo") {
        // Any text other than "1", as well as a missing key, takes the venue off the sheet.
        z.inDispo = koerper["in_dispo"].toText() == u"1";
    }
    return FakeServer::Antwort::json(demoOrteJson(projektId, orte).alsJson());
}

} // namespace

void demoProjektVenuenRouten(FakeServer &server, std::shared_ptr<DemoVenueDaten> daten)
{
    using Antwort = FakeServer::Antwort;
    using Anfrage = FakeServer::Anfrage;
    auto stand = std::make_shared<DemoOrteStand>();
    // The explicit reference return type matters: a plain auto would return a copy and the
    // handlers' changes would be lost. The reference is meant for one request, since inserting
    // another project can move the entries of the hash.
    const auto orteVon = [stand, daten](qint64 projektId) -> DemoProjektOrte & {
        if (!stand->projekte.contains(projektId))
            stand->projekte.insert(projektId, demoOrteAmAnfang(projektId, *daten));
        return stand->projekte[projektId];
    };
    const auto projekt = [](const Anfrage &a) { return a.platzhalter.at(0).toLongLong(); };

    server.route("GET", "/api/v1/projekte/{id}/venues", [orteVon, projekt](const Anfrage &a) {
        return Antwort::json(demoOrteJson(projekt(a), orteVon(projekt(a))).alsJson());
    });
    server.route("POST", "/api/v1/projekte/{id}/venues", [orteVon, projekt, stand, daten](const Anfrage &a) {
        return demoAufnehmen(*stand, orteVon(projekt(a)), projekt(a), JsonWert::ausJson(a.body), *daten);
    });
    // Registers one route per action. The name is captured by value, so each handler keeps its
    // own.
    for (const char *was : {"weg", "haupt", "aktualisieren", "dispo"}) {
        const QString aktion = QString::fromLatin1(was);
        server.route("POST", QStringLiteral("/api/v1/projekte/{id}/venues/{pv}/") + aktion,
                     [orteVon, projekt, aktion, daten](const Anfrage &a) {
                         return demoZuordnungAendern(orteVon(projekt(a)), projekt(a), a.platzhalter.at(1).toLongLong(),
                                                     aktion, JsonWert::ausJson(a.body), *daten);
                     });
    }
    server.route("POST", "/api/v1/projekte/{id}/venues/waehle", [orteVon, projekt](const Anfrage &a) {
        const JsonWert koerper = JsonWert::ausJson(a.body);
        DemoProjektOrte &orte = orteVon(projekt(a));
        // "zoll" selects the one field and any other "art" the other; 0 clears the choice.
        const qint64 pv = parse::asInt(koerper["pv"]).value_or(0);
        (koerper["art"].toText() == u"zoll" ? orte.zoll : orte.mail) = pv;
        return Antwort::json(demoOrteJson(projekt(a), orte).alsJson());
    });
    server.route("POST", "/api/v1/projekte/{id}/venues/eintrag", [orteVon, projekt](const Anfrage &a) {
        const JsonWert koerper = JsonWert::ausJson(a.body);
        DemoProjektOrte &orte = orteVon(projekt(a));
        for (DemoOrtEintrag &e : orte.eintraege) {
            // Both the id and the type must match. If no entry does, the unchanged state is still
            // returned as a success.
            if (e.id == parse::asInt(koerper["sid"]).value_or(0) && koerper["typ"].toText() == QLatin1String(e.typ))
                e.venueId = parse::asInt(koerper["pv"]).value_or(0);
        }
        return Antwort::json(demoOrteJson(projekt(a), orte).alsJson());
    });
}

} // namespace quorvel::test

// The demo firm's freelancers: twelve people in every status (two waiting for approval, one
// who registered without a name, one of whom the server does not say whether he has a
// password), with trades and day rates set by him or by the office, the firm's skill ratings on
// all four levels and absences (his own ones, the office's, one with a reason the client does
// not know); the list answers search words, status and trade, the page its portal view, and
// the form's and the page's writes change the freelancers for the run (a repeated creation with
// the same key gives the same freelancer; an e-mail address that another freelancer has is
// refused). The switch "/demo/freelancer" ({"gewerke_ablehnen": true}) refuses the next write
// of a freelancer's trades, so that the demo walk can show a save that got only half through.
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/format.h"
#include "core/json/jsonwert.h"
#include "core/parse.h"
#include "features/freelancer/models/freelancer.h"

#include <QDate>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel::test {

namespace {

// The trade and skill names the demo's freelancers carry (ids as the trades page lists them).
const std::map<qint64, const char *> demoGewerkNamen{{1, "Licht"}, {2, "Ton"},       {3, "Video"},
                                                     {4, "Rigging"}, {5, "Pyro"}, {6, "Bühnenbau"}};
// Setting up the freelancers reads names with at(), which throws for an unknown id, so a skill
// used in the list below needs an entry here. The route that saves skills checks first and writes
// "?" instead.
const std::map<qint64, const char *> demoSkillNamen{{11, "EVS"}, {12, "Englisch"}, {13, "Stapler"}, {14, "Motorsäge"}};

// A trade of a seeded freelancer with its day rate. Where the rate is 0, the record gets null for
// the rate, for who set it and for when.
struct DemoSatz
{
    // Must be a key of demoGewerkNamen, since the name is looked up with at() when the record is
    // built.
    qint64 gewerk;
    double satz; // 0: none entered
    bool vomBuero = false;
};

// A seeded absence, tied to its person by id and kept apart from the freelancers;
// demoFreelancerRoh gathers those that belong to one person.
struct DemoAbwesenheit
{
    qint64 freelancer;
    QString von;
    QString bis; // empty: one open day
    const char *grund;
    const char *notiz;
    bool selbst; // entered by him in the portal
};

// Built on the first call and kept from then on. A local static puts off the calls of demoVerlegt
// until the list is needed instead of running them while the program's globals are set up.
const QList<DemoAbwesenheit> &demoAbwesenheiten()
{
    static const QList<DemoAbwesenheit> liste{
        {101, demoVerlegt(u"2026-03-23"), demoVerlegt(u"2026-03-27"), "urlaub", "Ostsee", true},
        {103, demoVerlegt(u"2026-04-06"), demoVerlegt(u"2026-04-08"), "anderer_job", "Messe Frankfurt", false},
        {109, demoVerlegt(u"2026-05-04"), demoVerlegt(u"2026-05-15"), "kur", "", false},
        {110, demoVerlegt(u"2026-03-03"), {}, "krank", "", true},
        {111, demoVerlegt(u"2026-06-01"), demoVerlegt(u"2026-06-30"), "sonstiges", "Elternzeit", false},
    };
    return liste;
}

// A row of the starting list, turned into a JSON record once when the routes are set up. The texts
// must be empty rather than null, because the code looks at their first character.
struct DemoFreelancer
{
    qint64 id;
    const char *vorname;
    const char *nachname;
    const char *status;
    const char *firma;
    const char *ort;
    QList<DemoSatz> gewerke;
    // Skill id and level, in that order; the id must be a key of demoSkillNamen.
    QList<std::pair<qint64, int>> skills;
    const char *notiz = "";
};

// Only the starting point: the routes change the records made from these rows, not the rows, so a
// new set of routes begins with the same people. The odd cases are intended, such as the empty
// names and the rates of 0.
const QList<DemoFreelancer> &demoFreelancerListe()
{
    static const QList<DemoFreelancer> liste{
        {101, "Jonas", "Becker", "aktiv", "", "Hamburg", {{1, 450}, {4, 380}}, {{11, 4}}, "Macht auch Nachtschichten."},
        {102, "Lena", "Hoffmann", "aktiv", "", "Leipzig", {{2, 420, true}}, {{12, 3}, {13, 1}}},
        {103, "Murat", "Yilmaz", "aktiv", "Yilmaz Medientechnik", "Köln", {{3, 500}, {1, 430}}, {{13, 2}}},
        {104, "Sophie", "Wagner", "wartet", "", "Berlin", {{1, 0}}, {}},
        {105, "Tobias", "Krüger", "wartet", "", "Dresden", {{4, 400}, {5, 600}}, {}},
        {106, "Anna", "Schmidt", "eingeladen", "", "München", {}, {}},
        {107, "Felix", "Braun", "gesperrt", "", "Hannover", {{2, 350}}, {}, "Zweimal kurzfristig abgesagt."},
        {108, "", "", "eingeladen", "", "", {}, {}},
        {109, "Clara", "Neumann", "aktiv", "", "Nürnberg", {{3, 480}, {2, 400}}, {{12, 4}}},
        {110, "David", "Klein", "aktiv", "Klein Lichtdesign", "Hamburg", {{1, 1250, true}}, {{11, 3}, {12, 2}}},
        {111, "Marie", "Fischer", "aktiv", "", "Bremen", {{4, 390}}, {{13, 3}}},
        {112, "Paul", "Richter", "eingeladen", "", "Stuttgart", {{2, 0}}, {}},
        {113, "Jana", "Berger", "aktiv", "", "Kassel", {{1, 460}}, {{11, 3}}},
    };
    return liste;
}

QString demoMail(const DemoFreelancer &f)
{
    // Without a name the id makes the address, which keeps it different from the others, as the
    // check for taken addresses expects.
    if (!*f.vorname)
        return QStringLiteral("anmeldung-%1@mail.example").arg(f.id);
    // Lower case comes first, so that a capital Ü would be replaced too. Only ü is handled; a
    // seeded name with another umlaut would need its own replacement.
    return (QString::fromUtf8(f.vorname) + u'.' + QString::fromUtf8(f.nachname)).toLower().replace(u'ü', QStringLiteral("ue"))
        + QStringLiteral("@mail.example");
}

// Builds the record as the server would answer it: trades and skills with their names, the
// absences of this person, and fields that follow from the status, such as the last login and the
// password flag.
JsonObjekt demoFreelancerRoh(const DemoFreelancer &f)
{
    JsonListe gewerke;
    for (const DemoSatz &s : f.gewerke)
        gewerke.append(JsonWert::objekt({{"trade_id", s.gewerk},
                                         {"name", demoGewerkNamen.at(s.gewerk)},
                                         {"day_rate", s.satz > 0 ? JsonWert(s.satz) : JsonWert()},
                                         {"note", ""},
                                         {"rate_by", s.satz > 0 ? JsonWert(s.vomBuero ? "buero" : "freelancer") : JsonWert()},
                                         {"rate_at", s.satz > 0 ? JsonWert(s.vomBuero ? demoVerlegt(u"2026-02-20") : demoVerlegt(u"2026-01-12")) : JsonWert()}}));
    JsonListe skills;
    for (const auto &[skill, stufe] : f.skills)
        skills.append(JsonWert::objekt({{"skill_id", skill}, {"name", demoSkillNamen.at(skill)}, {"level", stufe}}));
    // An absence id is ten times the freelancer's id plus the number collected so far, so the
    // first one of 101 gets 1010. The ranges of two people stay apart for up to ten absences each.
    JsonListe abwesend;
    for (const DemoAbwesenheit &a : demoAbwesenheiten()) {
        if (a.freelancer == f.id)
            abwesend.append(JsonWert::objekt({{"id", f.id * 10 + abwesend.size()},
                                              {"date_from", a.von},
                                              {"date_to", a.bis},
                                              {"reason", a.grund},
                                              {"note", a.notiz},
                                              {"source", a.selbst ? "freelancer" : "buero"}}));
    }
    // The view compares the text; a plain == between two char pointers would compare addresses.
    const bool wartet = QByteArrayView(f.status) == "wartet";
    const bool aktiv = QByteArrayView(f.status) == "aktiv";
    // The phone number ends in the id times 37, padded to five digits: 101 gives 3737 and so
    // "03737". The person without a name gets null instead. Blocked people count as having a
    // password, just like active ones, since they once had access.
    JsonObjekt roh = JsonWert::objekt({
                                {"id", f.id},
                                {"first_name", f.vorname},
                                {"last_name", f.nachname},
                                {"status", f.status},
                                {"company", f.firma},
                                {"email", demoMail(f)},
                                {"phone", *f.vorname ? JsonWert(QStringLiteral("0170 55%1").arg(f.id * 37, 5, 10, QLatin1Char('0')))
                                                     : JsonWert()},
                                {"city", f.ort},
                                {"country", "Deutschland"},
                                {"licence", aktiv ? "B, BE" : ""},
                                {"vehicles", f.id == 101 ? "sprinter" : ""},
                                {"notes", f.notiz},
                                {"last_login_at", aktiv ? JsonWert(demoVerlegt(u"2026-02-26 18:04:00")) : JsonWert()},
                                {"created_at", wartet ? JsonWert(demoVerlegt(u"2026-02-27 10:12:00")) : JsonWert(demoVerlegt(u"2025-11-03 09:00:00"))},
                                {"hat_passwort", aktiv || QByteArrayView(f.status) == "gesperrt"},
                                {"gewerke", gewerke},
                                {"skills", skills},
                                {"abwesenheiten", abwesend},
                            })
                         .toMap();
    if (f.id != 112)
        return roh;
    // An older server's answer: nothing on the password.
    JsonObjekt ohne;
    // Copies the record without the one key, so that the answer lacks it altogether instead of
    // carrying false or null.
    for (const auto &[schluessel, wert] : roh) {
        if (schluessel != u"hat_passwort")
            ohne.setze(schluessel, wert);
    }
    return ohne;
}

// The state shared by the freelancer routes. It lives as long as the handlers that hold it, so
// writes last for the run.
struct DemoFreelancerDaten
{
    // The full JSON records, which the write routes change in place and the read routes give out
    // directly.
    std::map<qint64, JsonObjekt> freelancer;
    std::map<QString, QByteArray> angelegt; // idempotency key → answer
    qint64 naechsteId = 113;
    // Ids for absences entered during the run. The seeded ones are ten times a freelancer's id and
    // end at 1110, so the two cannot meet.
    qint64 naechsteAbwesenheit = 2000;
    // Works once: the next write of trades takes it back.
    bool gewerkeAblehnen = false;
};

FakeServer::Antwort demoFreelancerJson(const JsonWert &wert, int status = 200)
{
    return FakeServer::Antwort::json(wert.alsJson(), status);
}

// An empty text is not valid JSON, so a request without a body is read as an empty object and its
// fields count as missing.
JsonWert demoKoerper(const FakeServer::Anfrage &a)
{
    return JsonWert::ausJson(a.body.isEmpty() ? QByteArray("{}") : a.body);
}

// Looks for the whole search text inside one field at a time, ignoring case: "köln" finds 103 by
// the city. A first and last name typed together match nobody, because the two are separate
// fields.
bool demoFreelancerPasst(const JsonObjekt &f, const QString &suche)
{
    for (const char *feld : {"first_name", "last_name", "company", "city"}) {
        if (f[feld].toText().contains(suche, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The parsed id is an optional, and an empty one equals no number, so an entry without a readable
// id is simply no match.
bool demoHatGewerk(const JsonObjekt &f, qint64 gewerk)
{
    for (const JsonWert &g : f["gewerke"].toList()) {
        if (parse::asInt(g["trade_id"]) == gewerk)
            return true;
    }
    return false;
}

// The record's keys as the form sends them; the licence classes and vehicles come as lists.
void demoUebernimmFelder(JsonObjekt &f, const JsonWert &werte)
{
    // Keys that the body lacks keep their old value, so a form may send only some of the fields.
    // id and status are passed over: the id is also the key in the map, and the status has a route
    // of its own.
    for (const auto &[schluessel, wert] : werte.toMap()) {
        if (schluessel == u"id" || schluessel == u"status")
            continue;
        // The record holds such fields as one text: ["B", "BE"] becomes "B,BE". An empty list
        // gives an empty text and so clears the field.
        if (wert.isList()) {
            QStringList codes;
            for (const JsonWert &code : wert.toList())
                codes.append(code.alsText());
            f.setze(schluessel, codes.join(u','));
        } else {
            f.setze(schluessel, wert);
        }
    }
}

// The refusal of an e-mail address that another freelancer than `selbst` has, or none.
std::optional<FakeServer::Antwort> demoMailVergeben(const DemoFreelancerDaten &daten, const JsonWert &werte, qint64 selbst)
{
    const QString mail = werte["email"].toText().trimmed();
    // An empty address can collide with nobody; whether one is required is for the caller to
    // decide.
    if (mail.isEmpty())
        return std::nullopt;
    for (const auto &[id, f] : daten.freelancer) {
        // Leaving out the person himself lets a form be saved with its address unchanged. Case is
        // ignored, so another spelling of the same address is refused as well.
        if (id != selbst && f["email"].toText().compare(mail, Qt::CaseInsensitive) == 0)
            return FakeServer::Antwort::fehler(
                422, QStringLiteral("validation"),
                {QStringLiteral("Die E-Mail-Adresse %1 gehört schon zu %2.").arg(mail, Freelancer::fromJson(f).name())});
    }
    return std::nullopt;
}

// Runs `aendere` on the freelancer of the path and answers with him, or 404 when there is none.
template<class F>
FakeServer::Antwort demoAmFreelancer(DemoFreelancerDaten &daten, const FakeServer::Anfrage &a, F aendere)
{
    // A path part that is not a number becomes 0 and leads to the 404, as no record has that id.
    const auto it = daten.freelancer.find(a.platzhalter.at(0).toLongLong());
    if (it == daten.freelancer.end())
        return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
    // The change gets a reference to the stored record and runs before the answer is built, so the
    // client receives the new state.
    aendere(it->second);
    return demoFreelancerJson(JsonWert::objekt({{"freelancer", it->second}}));
}

void demoFreelancerRouten(FakeServer &server)
{
    // Made anew for each call, so two servers do not see each other's changes.
    auto daten = std::make_shared<DemoFreelancerDaten>();
    for (const DemoFreelancer &f : demoFreelancerListe())
        daten->freelancer.emplace(f.id, demoFreelancerRoh(f));

    server.route("GET", "/api/v1/freelancer", [daten](const FakeServer::Anfrage &a) {
        // Fully decoded, because the default form keeps some escapes: a typed percent sign would
        // stay "%25" and match nothing.
        const QString suche = a.query.queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded).trimmed();
        const QString status = a.query.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded);
        // A missing or unreadable trade gives 0, which the filter below takes as no trade chosen.
        const qint64 gewerk = a.query.queryItemValue(QStringLiteral("gewerk")).toLongLong();
        JsonListe treffer;
        qint64 wartend = 0;
        for (const auto &[id, f] : daten->freelancer) {
            // Counted before the filter, so the number covers all who wait for approval and not
            // only those listed: two at the start, whatever is searched for.
            wartend += f["status"].toText() == u"wartet";
            if ((!status.isEmpty() && f["status"].toText() != status) || (gewerk && !demoHatGewerk(f, gewerk))
                || (!suche.isEmpty() && !demoFreelancerPasst(f, suche)))
                continue;
            treffer.append(f);
        }
        // The trades to choose from. Freelancer 105 still has the one left out here, so a client
        // meets a trade in a record that is not on offer.
        JsonListe gewerke;
        for (const auto &[id, name] : demoGewerkNamen) {
            if (id != 5) // Pyro is no longer offered
                gewerke.append(JsonWert::objekt({{"id", id}, {"name", name}}));
        }
        return demoFreelancerJson(JsonWert::objekt({{"freelancer", treffer}, {"gewerke", gewerke}, {"wartend", wartend}}));
    });

    server.route("GET", "/api/v1/freelancer/{id}", [daten](const FakeServer::Anfrage &a) {
        // Reading uses the same helper with a change that does nothing, which brings the lookup
        // and the 404 along.
        return demoAmFreelancer(*daten, a, [](JsonObjekt &) {});
    });

    server.route("POST", "/api/v1/freelancer/{id}/ansicht", [daten](const FakeServer::Anfrage &a) {
        const qint64 id = a.platzhalter.at(0).toLongLong();
        // Only checks that the person exists; the link is made from the id and nothing is stored.
        if (!daten->freelancer.count(id))
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        return demoFreelancerJson(
            JsonWert::objekt({{"url", QStringLiteral("https://portal.quorvel-demo.example/ansicht/%1?zugang=demo").arg(id)}}));
    });

    server.route("POST", "/api/v1/freelancer", [daten](const FakeServer::Anfrage &a) {
        const QString schluessel = QString::fromUtf8(a.header("Idempotency-Key"));
        // Comes before the checks and before an id is taken: a repeat gets the stored answer and
        // uses up nothing. An empty key never counts as a repeat, otherwise requests without one
        // would all be taken for the same.
        if (const auto it = daten->angelegt.find(schluessel); !schluessel.isEmpty() && it != daten->angelegt.end())
            return FakeServer::Antwort::json(it->second);
        const JsonWert werte = demoKoerper(a);
        // Both checks run before the refusal, so one answer names everything that is missing.
        QStringList fehlt;
        if (werte["last_name"].toText().trimmed().isEmpty())
            fehlt.append(QStringLiteral("Der Nachname fehlt."));
        if (werte["email"].toText().trimmed().isEmpty())
            fehlt.append(QStringLiteral("Die E-Mail-Adresse fehlt."));
        if (!fehlt.isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), fehlt);
        // 0 stands for nobody, since the person has no id yet, so the address is compared with all
        // records.
        if (const auto vergeben = demoMailVergeben(*daten, werte, 0))
            return *vergeben;
        const qint64 id = daten->naechsteId++;
        // The fields that the form does not supply, with empty lists so that the routes for
        // trades, skills and absences find something to replace or extend.
        JsonObjekt f{{QStringLiteral("id"), id}, {QStringLiteral("status"), QStringLiteral("eingeladen")},
                     {QStringLiteral("hat_passwort"), false}, {QStringLiteral("gewerke"), JsonListe()},
                     {QStringLiteral("skills"), JsonListe()}, {QStringLiteral("abwesenheiten"), JsonListe()}};
        // Cannot replace the id or the status set just before, because both keys are passed over
        // there.
        demoUebernimmFelder(f, werte);
        // Set after the form's values, so that a created_at in the body has no effect.
        f.setze(QStringLiteral("created_at"), demoHeute().toString(Qt::ISODate));
        daten->freelancer.emplace(id, f);
        // Turned into bytes once: the same bytes go out now and for a repeat with the same key,
        // even if the person has been edited in between.
        const QByteArray antwort =
            JsonWert::objekt({{"freelancer", f},
                              {"einladung", JsonWert::objekt({{"meldung", QStringLiteral("Einladung an ")
                                                                              + werte["email"].toText().trimmed()
                                                                              + QStringLiteral(" ist unterwegs.")}})}})
                .alsJson();
        // A request without a key leaves nothing behind, which fits the lookup at the top that
        // ignores empty keys.
        if (!schluessel.isEmpty())
            daten->angelegt.emplace(schluessel, antwort);
        return FakeServer::Antwort::json(antwort, 201);
    });

    server.route("POST", "/api/v1/freelancer/{id}/bearbeiten", [daten](const FakeServer::Anfrage &a) {
        // The address is checked first, with the person's own id left out, so a refused form
        // changes no field at all.
        if (const auto vergeben = demoMailVergeben(*daten, demoKoerper(a), a.platzhalter.at(0).toLongLong()))
            return *vergeben;
        return demoAmFreelancer(*daten, a, [&a](JsonObjekt &f) { demoUebernimmFelder(f, demoKoerper(a)); });
    });

    server.route("POST", "/api/v1/demo/freelancer", [daten](const FakeServer::Anfrage &a) {
        // The value holds until the next write of trades; sending false, or a request without the
        // key, takes the refusal back.
        daten->gewerkeAblehnen = demoKoerper(a)["gewerke_ablehnen"].toBool();
        return FakeServer::Antwort::leer();
    });

    server.route("POST", "/api/v1/freelancer/{id}/gewerke", [daten](const FakeServer::Anfrage &a) {
        // Reads the switch and resets it in one step, so this request fails and the next attempt
        // goes through. It returns before the record is touched, so the trades stay as they were.
        if (std::exchange(daten->gewerkeAblehnen, false))
            return FakeServer::Antwort::fehler(
                409, QStringLiteral("gesperrt"),
                {QStringLiteral("Die Gewerke werden gerade im Portal bearbeitet – versucht es gleich noch einmal.")});
        return demoAmFreelancer(*daten, a, [&a](JsonObjekt &f) {
            // The list in the body replaces the old one completely: a trade not sent along is gone
            // afterwards.
            JsonListe gewerke;
            for (const JsonWert &g : demoKoerper(a)["gewerke"].toList()) {
                const qint64 id = parse::asInt(g["trade_id"]).value_or(0);
                // Any rate sent here counts as set by the office today, also one that the
                // freelancer had entered and that comes back unchanged. Without a rate, rate_by
                // and rate_at become null.
                const std::optional<double> satz = format::deutscheZahl(g["satz"].toText());
                gewerke.append(JsonWert::objekt({{"trade_id", id},
                                                 {"name", demoGewerkNamen.count(id) ? demoGewerkNamen.at(id) : "?"},
                                                 {"day_rate", satz},
                                                 {"note", g["note"]},
                                                 {"rate_by", satz ? JsonWert("buero") : JsonWert()},
                                                 {"rate_at", satz ? JsonWert(demoHeute().toString(Qt::ISODate)) : JsonWert()}}));
            }
            f.setze(QStringLiteral("gewerke"), gewerke);
        });
    });

    server.route("POST", "/api/v1/freelancer/{id}/abwesend", [daten](const FakeServer::Anfrage &a) {
        const JsonWert werte = demoKoerper(a);
        const QString von = werte["date_from"].toText();
        const QString bis = werte["date_to"].toText();
        // The end may be empty, which means one open day. Comparing the texts is enough because
        // ISO dates sort like the days they name: "2026-03-09" comes before "2026-03-10".
        if (!QDate::fromString(von, Qt::ISODate).isValid() || (!bis.isEmpty() && bis < von))
            return FakeServer::Antwort::fehler(422, QStringLiteral("invalid_date"));
        // Taken before the person is looked up, so a request for an unknown one leaves a gap in
        // the numbers, which nothing depends on.
        const qint64 id = daten->naechsteAbwesenheit++;
        return demoAmFreelancer(*daten, a, [&](JsonObjekt &f) {
            // The list is extended outside the record and takes effect only when it is set back.
            JsonListe liste = f["abwesenheiten"].toList();
            liste.append(JsonWert::objekt({{"id", id}, {"date_from", von}, {"date_to", bis}, {"reason", werte["reason"]},
                                           {"note", werte["note"]}, {"source", "buero"}}));
            f.setze(QStringLiteral("abwesenheiten"), liste);
        });
    });

    server.route("POST", "/api/v1/freelancer/{id}/abwesend/{abwesenheit}/weg", [daten](const FakeServer::Anfrage &a) {
        // Does its own lookup instead of using the helper, because here a second 404 is possible
        // after the person was found, when the absence is not his.
        const auto it = daten->freelancer.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->freelancer.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        // Collects the entries that stay. The record is only written once the absence was found,
        // so a 404 leaves it unchanged.
        JsonListe bleiben;
        bool gefunden = false;
        for (const JsonWert &eintrag : it->second["abwesenheiten"].toList()) {
            // The first placeholder is the freelancer and the second the absence; the ids are
            // compared as numbers.
            const bool diese = parse::asInt(eintrag["id"]) == a.platzhalter.at(1).toLongLong();
            gefunden = gefunden || diese;
            if (!diese)
                bleiben.append(eintrag);
        }
        if (!gefunden)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        it->second.setze(QStringLiteral("abwesenheiten"), bleiben);
        return demoFreelancerJson(JsonWert::objekt({{"freelancer", it->second}}));
    });

    // Setting "aktiv" for someone without a password sends his invitation on the way.
    server.route("POST", "/api/v1/freelancer/{id}/status", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->freelancer.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->freelancer.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        JsonObjekt &f = it->second;
        const QString status = demoKoerper(a)["status"].toText();
        // Has to be worked out before the status is overwritten, since it needs the old one. Going
        // from "eingeladen" to "aktiv" without a password brings an invitation; setting "aktiv" a
        // second time does not, nor does lifting the block of 107, who has a password.
        const bool einladen = status == u"aktiv" && f["status"].toText() != u"aktiv" && !f["hat_passwort"].toBool();
        f.setze(QStringLiteral("status"), status);
        // Built after the status was set, so the answer shows the new one. The key "einladung" is
        // only there when a message went out.
        JsonObjekt antwort{{QStringLiteral("freelancer"), f}};
        if (einladen)
            antwort.setze(QStringLiteral("einladung"),
                          JsonWert::objekt({{"meldung", QStringLiteral("Einladung an ") + f["email"].toText()
                                                            + QStringLiteral(" ist unterwegs.")}}));
        return demoFreelancerJson(antwort);
    });

    server.route("POST", "/api/v1/freelancer/{id}/einladen", [daten](const FakeServer::Anfrage &a) {
        const auto it = daten->freelancer.find(a.platzhalter.at(0).toLongLong());
        if (it == daten->freelancer.end())
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const JsonObjekt &f = it->second;
        // Only the wording depends on the password: a new access link for someone who has one, the
        // invitation otherwise. The record is not changed, so this can be repeated.
        const QString was = f["hat_passwort"].toBool() ? QStringLiteral("Ein neuer Zugangslink ging an ")
                                                       : QStringLiteral("Die Einladung ging an ");
        return demoFreelancerJson(JsonWert::objekt({{"meldung", was + f["email"].toText() + QStringLiteral(".")}}));
    });

    server.route("POST", "/api/v1/freelancer/{id}/skills", [daten](const FakeServer::Anfrage &a) {
        return demoAmFreelancer(*daten, a, [&a](JsonObjekt &f) {
            // As with the trades, the list sent replaces the old one, and a skill left out is
            // removed.
            JsonListe skills;
            for (const JsonWert &s : demoKoerper(a)["skills"].toList()) {
                const qint64 id = parse::asInt(s["skill_id"]).value_or(0);
                // An id without a name is kept and shown as "?" instead of failing the save, and a
                // level that is missing or unreadable becomes 2.
                skills.append(JsonWert::objekt({{"skill_id", id},
                                                {"name", demoSkillNamen.count(id) ? demoSkillNamen.at(id) : "?"},
                                                {"level", parse::asInt(s["level"]).value_or(2)},
                                                {"note", s["note"]}}));
            }
            f.setze(QStringLiteral("skills"), skills);
        });
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoFreelancerRouten)

} // namespace quorvel::test

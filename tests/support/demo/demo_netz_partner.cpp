// The partner network's partners in the demo: two invitations to the firm, four connected
// partners (one blocked, one with a customer record, one with two suggested records), one open
// invitation of the firm's own and one blocked firm; three visibility levels and a copy of the
// list that is out of date. Every action moves the stored firm on and answers a message
// ("sichtstufe" answers none). The directory finds three firms for most words and twenty with
// more held back for "Licht"; the matching finds two own suppliers.
// QUORVEL_DEMO_NETZ=nicht-beigetreten: a firm that has not joined; QUORVEL_DEMO_NETZ=unbekannt:
// a server without the network (404).
#include "demo_netz.h"
#include "demorouten.h"

#include "core/parse.h"

#include <QList>

namespace quorvel::test::netz_partner_demo {

namespace {

// Filled by position in demoPartner() and in the "einladen" branch, so the field order is part of
// the contract. Lists that stop after status take the defaults below: light only, not blocked, no
// customer record.
struct DemoFirma
{
    qint64 id; // the partner record
    qint64 firma; // in the network
    QString name;
    QString ort;
    QString plz;
    QString ustId;
    QString status;
    QString stufe = QStringLiteral("ampel");
    // Kept apart from status, so a connected partner that gets blocked is still "verbunden" and is
    // whole again once the block is lifted.
    bool gesperrt = false;
    qint64 kunde = 0; // the customer record linked to the partner, 0 for none
    QString kundeNummer = {};
    QString kundeName = {};
};

struct DemoPartner
{
    QList<DemoFirma> firmen;
    // The id for the next invited firm. It starts above the seeded ids 41 to 48 and only counts
    // up, so the id of a removed record is not given out again.
    qint64 naechste = 60;
};

// Holds the one list that the routes below read and change. It is built on the first call and
// lives until the process ends, so an action shows in the next GET.
DemoPartner &demoPartner()
{
    // The seeds fill each list of stand(): 41 to 44 are connected (44 blocked), 45 and 46 invited
    // us, 47 was invited by us, and 48 is blocked without a connection.
    static DemoPartner p{{
        {41, 301, QStringLiteral("Bühnenbau Nord GmbH"), QStringLiteral("Kiel"), QStringLiteral("24103"),
         QStringLiteral("DE281234567"), QStringLiteral("verbunden"), QStringLiteral("preis"), false, 88,
         QStringLiteral("K-1042"), QStringLiteral("Bühnenbau Nord")},
        {42, 302, QStringLiteral("Licht & Ton Meier"), QStringLiteral("Kassel"), QStringLiteral("34117"),
         QStringLiteral("DE190000001"), QStringLiteral("verbunden")},
        {43, 303, QStringLiteral("Eventtechnik Süd"), QStringLiteral("Augsburg"), QString(), QString(),
         QStringLiteral("verbunden"), QStringLiteral("menge")},
        {44, 304, QStringLiteral("Rigging Ost"), QStringLiteral("Dresden"), QStringLiteral("01067"), QString(),
         QStringLiteral("verbunden"), QStringLiteral("ampel"), true},
        {45, 305, QStringLiteral("Tonwerk Bremen"), QStringLiteral("Bremen"), QString(), QString(),
         QStringLiteral("eingeladen_von_ihnen")},
        {46, 306, QStringLiteral("Stage & Screen Köln"), QStringLiteral("Köln"), QString(), QString(),
         QStringLiteral("eingeladen_von_ihnen")},
        {47, 307, QStringLiteral("Lichtblick Verleih"), QStringLiteral("Münster"), QString(), QString(),
         QStringLiteral("eingeladen_von_uns")},
        {48, 308, QStringLiteral("Billig-Bühnen24"), QStringLiteral("Hagen"), QStringLiteral("58095"), QString(),
         QStringLiteral("abgelehnt"), QStringLiteral("ampel"), true},
    }};
    return p;
}

// Turns one record into the shape the lists carry. The three customer keys are left out altogether
// when no record is linked, rather than sent as 0 or empty text.
JsonWert alsJson(const DemoFirma &f)
{
    JsonObjekt z = JsonWert::objekt({{"id", f.id},
                                     {"netz_firma_id", f.firma},
                                     {"name", f.name},
                                     {"ort", f.ort},
                                     {"plz", f.plz},
                                     {"ust_id", f.ustId},
                                     {"status", f.status},
                                     {"sichtstufe", f.stufe},
                                     {"gesperrt", f.gesperrt}})
                       .toMap();
    // Tests the id alone: "karte-loesen" clears only kunde, and the number and name left behind
    // must not go out any more.
    if (f.kunde) {
        z.setze(QStringLiteral("customer_id"), f.kunde);
        z.setze(QStringLiteral("kunde_nummer"), f.kundeNummer);
        z.setze(QStringLiteral("kunde_name"), f.kundeName);
    }
    return z;
}

// Blocked connected partners stay among the connected; other blocked firms stand apart.
JsonWert stand()
{
    JsonListe verbunden, anUns, vonUns, gesperrt;
    for (const DemoFirma &f : demoPartner().firmen) {
        // The order of the tests decides the list. Firm 44 is caught here before its block is
        // looked at, while blocking the invitation 45 moves it from an_uns to gesperrt. A firm
        // that is "abgelehnt" and not blocked would land in no list.
        if (f.status == u"verbunden")
            verbunden.append(alsJson(f));
        else if (f.gesperrt)
            gesperrt.append(alsJson(f));
        else if (f.status == u"eingeladen_von_ihnen")
            anUns.append(alsJson(f));
        else if (f.status == u"eingeladen_von_uns")
            vonUns.append(alsJson(f));
    }
    // The suggested records hang under the partner id as text, here "42" for Licht & Ton Meier.
    // They are fixed, as are the levels and the error sentence; the four lists are built anew on
    // each call.
    return JsonWert::objekt(
        {{"sichtstufen", JsonWert::objekt({{"ampel", "Nur Ampel"}, {"menge", "Ampel und Menge"}, {"preis", "Ampel, Menge und Preis"}})},
         {"karten", JsonWert::objekt({{"42", JsonWert::liste({JsonWert::objekt({{"id", 91}, {"company", "Licht & Ton Meier"}}),
                                                              JsonWert::objekt({{"id", 92}, {"company", "Meier Licht"}})})}})},
         {"beigetreten", demoNetzBeigetreten()},
         {"darf_manage", true},
         {"listen", JsonWert::objekt({{"verbunden", verbunden}, {"an_uns", anUns}, {"von_uns", vonUns}, {"gesperrt", gesperrt}})},
         {"spiegel_fehler", "Der Netz-Server war um 08:05 Uhr nicht erreichbar."}});
}

// Finds a firm by its network id or its partner record id, whichever the request gave; the first
// match in list order wins. The pointer leads into the list itself, so writes through it are
// stored, but it must not be used after an append or a removal.
DemoFirma *firmaMit(qint64 firma, qint64 partner)
{
    for (DemoFirma &f : demoPartner().firmen) {
        // An id of 0 stands for "not given" and must not match, hence the test of each id before
        // its comparison.
        if ((firma && f.firma == firma) || (partner && f.id == partner))
            return &f;
    }
    return nullptr;
}

// Directory hits: a few firms of the network, some of them known to us already.
JsonWert treffer(const QString &wort)
{
    JsonListe liste;
    // Matches anywhere in the word and in either case, so "licht" and "Blaulicht" both get the
    // long list.
    if (wort.contains(QStringLiteral("Licht"), Qt::CaseInsensitive)) {
        for (int i = 1; i <= 20; ++i) {
            // Gives the ids 401 to 420, odd ones in Hamburg and even ones in Berlin. Only 403 is
            // shown as connected, so the long list has one hit of another kind.
            liste.append(JsonWert::objekt({{"firma_id", 400 + i},
                                           {"name", QStringLiteral("Licht-Verleih %1").arg(i)},
                                           {"ort", i % 2 ? "Hamburg" : "Berlin"},
                                           {"status", i == 3 ? "verbunden" : "keine"}}));
        }
        return JsonWert::objekt({{"treffer", liste}, {"mehr", true}});
    }
    // This hit carries no status key at all, unlike the next two. 302 and 308 are the network ids
    // of the seeded partners 42 and 48, with their status written out here and not read from the
    // stored list.
    liste.append(JsonWert::objekt({{"firma_id", 501}, {"name", "Audio Rent Hannover"}, {"ort", "Hannover"}}));
    liste.append(JsonWert::objekt({{"firma_id", 302}, {"name", "Licht & Ton Meier"}, {"ort", "Kassel"}, {"status", "verbunden"}}));
    liste.append(JsonWert::objekt({{"firma_id", 308}, {"name", "Billig-Bühnen24"}, {"ort", "Hagen"}, {"status", "abgelehnt"}, {"gesperrt", true}}));
    return JsonWert::objekt({{"treffer", liste}, {"mehr", false}});
}

FakeServer::Antwort meldung(const QString &text)
{
    return FakeServer::Antwort::json(JsonWert::objekt({{"ok", true}, {"meldung", text}}).alsJson());
}

// Carries out one action for the POST routes below. The firm is looked up once at the top, and
// "einladen" comes before the check for an unknown firm because it alone may create a record.
FakeServer::Antwort handle(const QString &aktion, const JsonWert &daten)
{
    // A missing or unreadable id becomes 0, which firmaMit() skips.
    const qint64 firmaId = parse::asInt(daten["firma_id"]).value_or(0);
    const qint64 partnerId = parse::asInt(daten["partner_id"]).value_or(0);
    DemoFirma *f = firmaMit(firmaId, partnerId);
    if (aktion == u"einladen") {
        if (!f) {
            DemoPartner &p = demoPartner();
            // Inviting 501 on a fresh start stores id 60 with the name "Firma 501" and leaves 61
            // for the next. The name is made from the id because the request's firm is looked up
            // by number only.
            p.firmen.append({p.naechste++, firmaId, QStringLiteral("Firma %1").arg(firmaId), QString(), QString(), QString(),
                             QStringLiteral("eingeladen_von_uns")});
        } else {
            // A known firm keeps its record id, level, block and customer link; a second record
            // with the same network id would hide behind the first in firmaMit().
            f->status = QStringLiteral("eingeladen_von_uns");
        }
        return meldung(QStringLiteral("Die Einladung ist unterwegs."));
    }
    // From here on f points to a stored firm, and the branches below rely on that without testing
    // again.
    if (!f)
        return FakeServer::Antwort::json(R"({"error":"not_found","messages":["Dieses Unternehmen ist nicht bekannt."]})", 404);
    if (aktion == u"annehmen") {
        f->status = QStringLiteral("verbunden");
        return meldung(f->name + QStringLiteral(" ist jetzt Partner."));
    }
    if (aktion == u"ablehnen" || aktion == u"loesen") {
        demoPartner().firmen.removeIf([f](const DemoFirma &x) { return x.id == f->id; });
        // The record is gone by now, so the sentence is chosen from the action alone and does not
        // touch f.
        return meldung(aktion == u"ablehnen" ? QStringLiteral("Einladung abgelehnt.") : QStringLiteral("Verbindung gelöst."));
    }
    if (aktion == u"sperren" || aktion == u"entsperren") {
        f->gesperrt = aktion == u"sperren";
        // Lifting the block on 44 leaves an ordinary connected partner. For 48, which is not
        // connected, the whole record goes, as it would fit none of the lists in stand().
        if (!f->gesperrt && f->status != u"verbunden")
            demoPartner().firmen.removeIf([f](const DemoFirma &x) { return x.id == f->id; });
        return meldung(aktion == u"sperren" ? QStringLiteral("Gesperrt.") : QStringLiteral("Sperre zurückgenommen."));
    }
    if (aktion == u"sichtstufe") {
        // Without a readable level in the request the old one stays.
        f->stufe = parse::asText(daten["sichtstufe"]).value_or(f->stufe);
        return FakeServer::Antwort::json(R"({"ok":true})");
    }
    if (aktion == u"karte-anlegen" || aktion == u"karte-verknuepfen") {
        // Without a customer id one is made from the partner id: partner 42 gets 132 and the
        // number K-1132. With kunde_id 91 it becomes K-1091. The name is the partner's own,
        // whichever record was picked.
        f->kunde = parse::asInt(daten["kunde_id"]).value_or(90 + f->id);
        f->kundeNummer = QStringLiteral("K-%1").arg(1000 + f->kunde);
        f->kundeName = f->name;
        return meldung(QStringLiteral("Kundenkarte verknüpft."));
    }
    if (aktion == u"karte-loesen") {
        // Number and name may stay, since alsJson() sends them only while kunde is set.
        f->kunde = 0;
        return meldung(QStringLiteral("Kundenkarte gelöst."));
    }
    // The ten names registered below all have a branch above, so this answers only a name added
    // there without one here.
    return FakeServer::Antwort::json(R"({"error":"not_found"})", 404);
}

void demoNetzPartnerRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/netz/partner", [](const FakeServer::Anfrage &) {
        // Read on each request, so the variable can change while the server runs. Only this route
        // looks at it; the actions answer regardless.
        if (qgetenv("QUORVEL_DEMO_NETZ") == "unbekannt")
            return FakeServer::Antwort::json(R"({"error":"not_found"})", 404);
        return FakeServer::Antwort::json(stand().alsJson());
    });
    server.route("POST", "/api/v1/netz/partner/suche", [](const FakeServer::Anfrage &anfrage) {
        const JsonWert daten = JsonWert::ausJson(anfrage.body);
        // A body without "wort" searches for an empty text and gets the three general hits.
        return FakeServer::Antwort::json(treffer(parse::asText(daten["wort"]).value_or(QString())).alsJson());
    });
    server.route("POST", "/api/v1/netz/partner/lieferanten", [](const FakeServer::Anfrage &) {
        return FakeServer::Antwort::json(
            JsonWert::objekt({{"treffer", JsonWert::liste({JsonWert::objekt({{"firma_id", 601},
                                                                              {"name", "Traversen Schmidt"},
                                                                              {"ort", "Bielefeld"},
                                                                              {"kunde_nummer", "L-2031"},
                                                                              {"kunde_name", "Schmidt Traversen KG"}}),
                                                             JsonWert::objekt({{"firma_id", 602},
                                                                              {"name", "Kabelwerk Rhein"},
                                                                              {"ort", "Bonn"},
                                                                              {"kunde_nummer", "L-2087"},
                                                                              {"kunde_name", "Kabelwerk Rhein GmbH"}})})}})
                .alsJson());
    });
    // Each name is both the end of the path and the text handle() compares, so a new action needs
    // an entry here and a branch there.
    for (const char *aktion : {"einladen", "annehmen", "ablehnen", "loesen", "sperren", "entsperren", "sichtstufe",
                               "karte-anlegen", "karte-verknuepfen", "karte-loesen"}) {
        // The handler captures its own copy of the name, because it runs long after this loop has
        // ended.
        const QString name = QString::fromLatin1(aktion);
        server.route("POST", QStringLiteral("/api/v1/netz/partner/") + name, [name](const FakeServer::Anfrage &anfrage) {
            return handle(name, JsonWert::ausJson(anfrage.body));
        });
    }
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoNetzPartnerRouten)

} // namespace quorvel::test::netz_partner_demo

// The firm's participation in the network in the demo: set up and not yet joined, draft terms of
// about forty lines in the light markup (headings and bold runs, so that their box scrolls), two
// items missing before joining (one without a place to enter it), three users to choose as
// contact person, how the index lists the firm and when it was last reached.
// "/netz/einstellungen" refuses a lapse time outside 1 to 720 hours and stores the rest; joining
// lists the firm with the index, a confirmation marks the terms as confirmed by the demo user.
// "/netz/pruefen" answers two sentences and the state it found (the missing items are entered by
// then). QUORVEL_DEMO_NETZ=unbekannt: a server without the network (404).
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/parse.h"

#include <QDateTime>
#include <QStringList>

namespace quorvel::test::netz_teilnahme_demo {

namespace {

// Joins eleven fixed lines and six generated sections of six lines each (a blank, a heading, four
// rules), 47 lines in all, with no line break after the last.
QString bedingungenText()
{
    QStringList zeilen{
        QStringLiteral("## 1. Zweck des Netzes"),
        QStringLiteral("Das Quorvel-Netz verbindet Unternehmen, die Veranstaltungstechnik vermieten, als"),
        QStringLiteral("**Marktplatz für Zumietungen**. Jede Firma entscheidet selbst, was sie freigibt."),
        QString(),
        QStringLiteral("## 2. Teilnahme"),
        QStringLiteral("Teilnehmen kann jede Firma, deren Server beim Index eingetragen ist. Die Teilnahme ist"),
        QStringLiteral("**freiwillig** und lässt sich **jederzeit beenden**; offene Anfragen laufen dann aus."),
        QString(),
        QStringLiteral("## 3. Anfragen und Zusagen"),
        QStringLiteral("Eine Anfrage bindet niemanden. Erst der **Zuschlag** der anfragenden Firma auf eine"),
        QStringLiteral("Zusage macht daraus eine Zumietung zu den Bedingungen der Zusage."),
    };
    // Starts at 4 to carry on the numbering of the three written sections.
    for (int i = 4; i <= 9; ++i) {
        // One arg() fills both places, giving "## 4. Abschnitt 4"; the rules below it run from
        // "Regel 4.1" to "Regel 4.4".
        zeilen << QString() << QStringLiteral("## %1. Abschnitt %1").arg(i);
        for (int z = 1; z <= 4; ++z)
            zeilen << QStringLiteral("Regel %1.%2: Die Firmen halten sich an die **vereinbarten Fristen** und melden "
                                     "Schäden sofort.")
                          .arg(i)
                          .arg(z);
    }
    return zeilen.join(u'\n');
}

// What the saves and checks change. stand() derives the rest of the answer from these fields, so
// the missing items and the index state are not stored on their own.
struct DemoTeilnahme
{
    bool dabei = false;
    // Cleared by joining or by a check, and not set again: a firm that leaves afterwards has
    // nothing missing.
    bool fehltNoch = true;
    bool bestaetigt = false;
    QString bestaetigtZeit;
    QString beigetreten;
    // A user id from the list in stand(), here Jonas Berg; 0 after a save that names nobody.
    qint64 ansprechpartner = 2;
    // Stays within 1 to 720, as speichern() refuses other values before it writes.
    qint64 stunden = 48;
    bool mail = false;
    QString indexZeit = demoVerlegt(u"2026-02-10 09:05:33");
};

// The single state behind the three routes, made on first use and kept until the process ends.
DemoTeilnahme &teilnahme()
{
    static DemoTeilnahme t;
    return t;
}

// Local time in the same pattern as the start value of indexZeit, so that seeded and new times
// read alike.
QString jetzt()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Builds the full state for the GET, for a save and, under "netz", for a check, so the caller gets
// the same shape each time.
JsonWert stand()
{
    const DemoTeilnahme &t = teilnahme();
    // Begins as an empty list, so the key is a list even when nothing is missing.
    JsonWert fehlt = JsonWert::liste();
    if (!t.dabei && t.fehltNoch) {
        fehlt.haengeAn(JsonWert::objekt({{"feld", "Firmenname"}, {"wo", "Einstellungen › Firma"}}));
        fehlt.haengeAn(JsonWert::objekt({{"feld", "USt-IdNr."}, {"wo", ""}}));
    }
    JsonWert bedingungen = JsonWert::objekt({{"titel", "Bedingungen des Quorvel-Netzes"},
                                             {"fassung", "0.9"},
                                             {"geprueft", false},
                                             {"text", bedingungenText()},
                                             {"offen", !t.bestaetigt}});
    // The key is absent until the terms are confirmed. Its "fassung" has to match the one above,
    // which is written out separately.
    if (t.bestaetigt)
        bedingungen.setze(QStringLiteral("bestaetigt"), JsonWert::objekt({{"fassung", "0.9"},
                                                                          {"zeit", t.bestaetigtZeit},
                                                                          {"benutzer", "Katrin Lehmann"}}));
    JsonWert indexStand = JsonWert::objekt({{"stand", "gelistet"}, {"teilnahme", t.dabei ? "aktiv" : "keine"}});
    // Sent only while joined: the stored time outlasts leaving and would otherwise still show.
    if (t.dabei)
        indexStand.setze(QStringLiteral("beigetreten"), t.beigetreten);
    return JsonWert::objekt({
        {"eingerichtet", true},
        {"kennung", "q-nordlicht-kassel"},
        {"index", "https://index.quorvel.example"},
        {"dabei", t.dabei},
        {"abweichung", ""},
        {"fehlt", fehlt},
        {"bedingungen", bedingungen},
        {"einstellungen", JsonWert::objekt({{"netz_ansprechpartner", t.ansprechpartner},
                                            {"netz_verfall_stunden", t.stunden},
                                            {"netz_mail_bei_anfrage", t.mail}})},
        {"benutzer", JsonWert::liste({JsonWert::objekt({{"id", 1}, {"name", "Katrin Lehmann"}, {"email", "demo@quorvel.example"}}),
                                      JsonWert::objekt({{"id", 2}, {"name", "Jonas Berg"}, {"email", "jonas.berg@nordlicht.example"}}),
                                      JsonWert::objekt({{"id", 4}, {"name", "Tom Weber"}, {"email", "lager@nordlicht.example"}})})},
        {"index_stand", indexStand},
        {"index_zeit", t.indexZeit},
    });
}

// Checks the hours before the first write, so a refused save changes nothing at all, not even the
// confirmation or the joining sent with it.
FakeServer::Antwort speichern(const JsonWert &felder)
{
    const std::optional<qint64> stunden = parse::asInt(felder["netz_verfall_stunden"]);
    // A missing or unreadable number is refused just like 0 or 721; 1 and 720 pass.
    if (!stunden || *stunden < 1 || *stunden > 720)
        return FakeServer::Antwort::json(
            R"({"error":"validation","messages":["Die Verfallszeit muss zwischen 1 und 720 Stunden liegen."]})", 422);
    DemoTeilnahme &t = teilnahme();
    t.stunden = *stunden;
    t.mail = parse::asBool(felder["netz_mail_bei_anfrage"]);
    t.ansprechpartner = parse::asInt(felder["netz_ansprechpartner"]).value_or(0);
    // Works one way: a later save without the tick does not withdraw the confirmation, and one
    // with it keeps the first time.
    if (parse::asBool(felder["netz_bedingungen"]) && !t.bestaetigt) {
        t.bestaetigt = true;
        t.bestaetigtZeit = jetzt();
    }
    const bool dabei = parse::asBool(felder["netz_aktiv"]);
    // Only the step from outside to joined sets the time, so saving again while joined keeps it,
    // and leaving and joining anew replaces it. The old value in t.dabei is needed here, which is
    // why it is overwritten only afterwards.
    if (dabei && !t.dabei) {
        t.fehltNoch = false;
        t.beigetreten = jetzt();
    }
    t.dabei = dabei;
    return FakeServer::Antwort::json(stand().alsJson());
}

void demoNetzTeilnahmeRouten(FakeServer &server)
{
    server.route("GET", "/api/v1/netz", [](const FakeServer::Anfrage &) {
        if (qgetenv("QUORVEL_DEMO_NETZ") == "unbekannt")
            return FakeServer::Antwort::json(R"({"error":"not_found"})", 404);
        return FakeServer::Antwort::json(stand().alsJson());
    });
    server.route("POST", "/api/v1/netz/einstellungen",
                 [](const FakeServer::Anfrage &anfrage) { return speichern(JsonWert::ausJson(anfrage.body)); });
    server.route("POST", "/api/v1/netz/pruefen", [](const FakeServer::Anfrage &) {
        // Both changes must come before stand() is called below, so that the answer already shows
        // the new index time and no missing items.
        DemoTeilnahme &t = teilnahme();
        t.fehltNoch = false;
        t.indexZeit = jetzt();
        const JsonWert antwort =
            JsonWert::objekt({{"saetze", JsonWert::liste({"Der Index ist erreichbar (Antwort in 84 ms).",
                                                          "Firmenname und USt-IdNr. sind jetzt eingetragen."})},
                              {"netz", stand()}});
        return FakeServer::Antwort::json(antwort.alsJson());
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoNetzTeilnahmeRouten)

} // namespace quorvel::test::netz_teilnahme_demo

// The version answer of the demo server and the product website's changelog. By default a
// newer version is available; the switch "/demo/update" ({"modus": …}) changes that for the
// demo walk: "noetig" (the minimum above this build, a demonstration server), "vorfuehrung"
// (this build is current, a demonstration server) and "verfuegbar" again.
#include "demo_zeit.h"
#include "demorouten.h"

#include "core/json/jsonwert.h"
#include "features/update/models/appversion.h"
#include "main.h"

#include <memory>

namespace quorvel::test {

namespace {

// Serves a version answer that depends on a mode kept in memory, and a fixed changelog. The mode
// is one string shared by two routes: the switch checks and replaces it, and the next version
// request has versionsAntwort build its answer from the new value. This helper wraps both JSON
// answers, while a successful switch replies with an empty one.
FakeServer::Antwort alsJsonAntwort(const JsonWert &json)
{
    return FakeServer::Antwort::json(json.alsJson());
}

// Derives a newer version from the build's own by raising the minor part, so 0.3.2 leads to 0.4.0;
// an unreadable own version counts as 0.1.0. "noetig" puts the newer one into both aktuell and
// mindestens, "vorfuehrung" the own one into aktuell, and both set demo. The downloads name the
// newer version in every mode.
JsonWert versionsAntwort(const QString &modus)
{
    const AppVersion eigene = AppVersion::lesen(App::version()).value_or(AppVersion(0, 1, 0));
    const QString neuer = AppVersion(eigene.major(), eigene.minor() + 1, 0).kurz();
    const JsonWert downloads = JsonWert::objekt(
        {{QStringLiteral("macos"), QStringLiteral("https://download.quorvel.app/quorvel-") + neuer + QStringLiteral(".dmg")},
         {QStringLiteral("linux"),
          QStringLiteral("https://download.quorvel.app/quorvel-") + neuer + QStringLiteral(".tar.gz")}});
    const bool noetig = modus == u"noetig";
    const bool vorfuehrung = modus == u"vorfuehrung";
    return JsonWert::objekt(
        {{QStringLiteral("aktuell"), vorfuehrung ? eigene.kurz() : neuer},
         {QStringLiteral("mindestens"), noetig ? neuer : QStringLiteral("0.1.0")},
         {QStringLiteral("hinweis"),
          noetig ? QStringLiteral("Seit dem Server-Update am Montag arbeitet nur noch die neue Fassung mit ihm.")
                 : QStringLiteral("Neu: Geräteliste und eigene Antwort-Adresse.")},
         {QStringLiteral("downloads"), downloads},
         {QStringLiteral("demo"), noetig || vorfuehrung}});
}

// An empty title is sent as it is, which 0.1.1 makes use of.
JsonWert fassung(const char *version, const char *titel, const QString &datum, std::initializer_list<const char *> punkte)
{
    JsonListe liste;
    for (const char *punkt : punkte)
        liste.append(JsonWert(punkt));
    return JsonWert::objekt({{QStringLiteral("version"), version},
                             {QStringLiteral("titel"), titel},
                             {QStringLiteral("datum"), datum},
                             {QStringLiteral("punkte"), JsonWert(std::move(liste))}});
}

void demoUpdateRouten(FakeServer &server)
{
    // Held by both handlers, so a switch lasts until the next one.
    auto modus = std::make_shared<QString>(QStringLiteral("verfuegbar"));

    server.route("GET", QStringLiteral("/api/v1/version"),
                 [modus](const FakeServer::Anfrage &) { return alsJsonAntwort(versionsAntwort(*modus)); });

    server.route("POST", QStringLiteral("/api/v1/demo/update"), [modus](const FakeServer::Anfrage &a) {
        const QString neu = a.json[QStringLiteral("modus")].toString();
        // Tested before the assignment, so the stored mode is one of these three; an empty or
        // misspelt one gets 422 and the old mode stays in force.
        if (neu != u"verfuegbar" && neu != u"noetig" && neu != u"vorfuehrung")
            return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {QStringLiteral("Unbekannter Modus.")});
        *modus = neu;
        return FakeServer::Antwort::leer();
    });

    // The product website's changelog (the demo points the website at this server).
    server.route("GET", QStringLiteral("/api/changelog"), [](const FakeServer::Anfrage &) {
        // The newest version comes first. The list is fixed and follows neither the mode nor the
        // build, unlike the version answer.
        JsonListe fassungen;
        fassungen.append(fassung("0.2.0", "Geräte und Absender", demoVerlegt(u"2026-03-05"),
                                 {"Angemeldete Geräte sehen und einzeln abmelden.",
                                  "Eigene Antwort-Adresse: Antworten auf Mails kommen direkt bei euch an.",
                                  "Die Seitenleiste zeigt, wenn eine neue Version bereitsteht."}));
        fassungen.append(fassung("0.1.1", "", demoVerlegt(u"2026-02-12"),
                                 {"Anmeldung merkt sich den zuletzt gewählten Server.",
                                  "Projektreiter lassen sich mit Strg+W schließen."}));
        fassungen.append(fassung("0.1.0", "Erste Fassung", demoVerlegt(u"2026-01-20"),
                                 {"Projekte, Positionen und Speichern im Hintergrund."}));
        return alsJsonAntwort(JsonWert::objekt({{QStringLiteral("fassungen"), JsonWert(std::move(fassungen))}}));
    });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoUpdateRouten)

} // namespace quorvel::test

// Sign-in and account of the demo: one user of a demo firm with three signed-in devices and a
// sender setting, tokens kept for the run. The credentials are test data of the demo only.
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QUuid>

#include <memory>
#include <optional>

namespace quorvel::test {

namespace {

// Ages and terms are kept as distances from now instead of fixed dates, so geraetJson can work out
// the timestamps on each request and the list looks equally fresh whenever the demo runs.
struct DemoGeraet
{
    qint64 id;
    QString label;
    bool aktuell;
    qint64 angemeldetVorTagen;
    qint64 benutztVorStunden;
    std::optional<qint64> laeuftAbInTagen; // none: without expiry
};

// The whole changeable state of the sign-in demo. The handlers that need it share one instance, so
// a changed password or a removed device shows in the next request, and a new registration of the
// routes starts again from these defaults.
struct DemoKonto
{
    QString email = QStringLiteral("demo@quorvel.example");
    QString passwort = QStringLiteral("demo");
    // Being in this set is what makes a request signed in: login inserts a token, logout removes
    // it, and nothing here lets one expire.
    QSet<QByteArray> tokens;
    // One device is marked aktuell, which the abmelden route refuses to remove. The tablet was
    // last used 24 * 45 = 1080 hours ago, that is 45 days, and has no expiry, which covers the
    // case without a date.
    QList<DemoGeraet> geraete{
        {3, QStringLiteral("Quorvel auf diesem Rechner"), true, 12, 0, 90},
        {5, QStringLiteral("Handy Katrin"), false, 40, 26, 89},
        {8, QStringLiteral("Lager-Tablet am Ausgabetresen"), false, 200, 24 * 45, std::nullopt},
    };
    // Empty means no own reply address; absenderJson then falls back to the sign-in address.
    QString antwortAdresse;
    QString vorgabe = QStringLiteral("firma");
};

QString zeitpunkt(const QDateTime &zeit)
{
    return zeit.toString(Qt::ISODate);
}

// The handset with id 5 gives a created_at 40 days back, a last_used_at 26 * 3600 = 93600 seconds
// back and an expires_at 89 days ahead. The clock is read once, so the three times of one device
// fit together.
JsonWert geraetJson(const DemoGeraet &g)
{
    const QDateTime jetzt = QDateTime::currentDateTimeUtc();
    return JsonWert::objekt(
        {{QStringLiteral("id"), g.id},
         {QStringLiteral("label"), g.label},
         {QStringLiteral("aktuell"), g.aktuell},
         {QStringLiteral("created_at"), zeitpunkt(jetzt.addDays(-g.angemeldetVorTagen))},
         {QStringLiteral("last_used_at"), zeitpunkt(jetzt.addSecs(-g.benutztVorStunden * 3600))},
         {QStringLiteral("expires_at"),
          g.laeuftAbInTagen ? JsonWert(zeitpunkt(jetzt.addDays(*g.laeuftAbInTagen))) : JsonWert()}});
}

JsonWert absenderJson(const DemoKonto &konto)
{
    // The address in effect is worked out here and not stored, so clearing the reply address
    // brings the sign-in address back at once.
    const QString wirksam = konto.antwortAdresse.isEmpty() ? konto.email : konto.antwortAdresse;
    return JsonWert::objekt({{QStringLiteral("anmelde_adresse"), konto.email},
                             {QStringLiteral("antwort_adresse"), konto.antwortAdresse},
                             {QStringLiteral("wirksam"), wirksam},
                             {QStringLiteral("vorgabe"), konto.vorgabe},
                             {QStringLiteral("firma_adresse"), QStringLiteral("info@nordlicht.example")}});
}

// Builds the user afresh for login, for the me route and for demoNutzerJson, so the three agree.
// It holds its own copy of the mail address; a change to the one in DemoKonto has to be made here
// as well.
JsonWert demoNutzer()
{
    JsonListe rechte;
    for (const char *recht :
         {"availability.view", "crew.edit", "crew.view", "customers.delete", "customers.edit", "customers.view",
          "dashboard.view", "documents.create", "documents.send", "finance.manage", "finance.view", "items.delete",
          "items.edit", "items.pruefen", "items.stock", "items.view", "lieferanten.view", "log.view", "nachtraege.view",
          "netz.view", "projects.delete", "projects.edit", "projects.view", "schaltplan.view", "settings.manage",
          "users.manage", "venues.delete", "venues.edit", "venues.view"})
        rechte.append(JsonWert(recht));
    return JsonWert::objekt({{QStringLiteral("id"), 1},
                             {QStringLiteral("name"), QStringLiteral("Katrin Lehmann")},
                             {QStringLiteral("email"), QStringLiteral("demo@quorvel.example")},
                             {QStringLiteral("role"), QStringLiteral("admin")},
                             {QStringLiteral("rechte"), JsonWert(std::move(rechte))}});
}

FakeServer::Antwort alsAntwort(const JsonWert &json, int status = 200)
{
    return FakeServer::Antwort::json(json.alsJson(), status);
}

FakeServer::Antwort ungueltig(const QString &meldung)
{
    return FakeServer::Antwort::fehler(422, QStringLiteral("validation"), {meldung});
}

// The prefix "Bearer " has seven characters, so mid(7) leaves the bare token. Without the header
// or with another scheme the result is empty, which is never in the token set, since each token
// stored by login starts with "demo-".
QByteArray tokenVon(const FakeServer::Anfrage &a)
{
    const QByteArray kopf = a.header("Authorization");
    return kopf.startsWith("Bearer ") ? kopf.mid(7) : QByteArray();
}

void demoAuthRouten(FakeServer &server)
{
    // Captured by value in the handlers, so the account lives on after this function returns, for
    // as long as a handler holds it.
    auto konto = std::make_shared<DemoKonto>();
    const auto angemeldet = [konto](const FakeServer::Anfrage &a) { return konto->tokens.contains(tokenVon(a)); };
    const auto abgelehnt = [] { return FakeServer::Antwort::fehler(401, QStringLiteral("unauthorized")); };

    server.route("POST", QStringLiteral("/api/v1/auth/login"), [konto](const FakeServer::Anfrage &a) {
        // Spaces around the address are dropped, but the password is taken exactly as typed.
        const QString email = a.json[QStringLiteral("email")].toString().trimmed();
        const QString passwort = a.json[QStringLiteral("password")].toString();
        // Checked before the comparison, so that an empty field answers missing_credentials and
        // not the message about wrong data.
        if (email.isEmpty() || passwort.isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("missing_credentials"));
        if (email.compare(konto->email, Qt::CaseInsensitive) != 0 || passwort != konto->passwort)
            return ungueltig(QStringLiteral("E-Mail-Adresse oder Passwort stimmen nicht."));
        // A fresh UUID for each login, so several clients can be signed in side by side and a
        // logout ends just one of them.
        const QByteArray token = "demo-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        konto->tokens.insert(token);
        return alsAntwort(JsonWert::objekt({{QStringLiteral("token"), QString::fromLatin1(token)},
                                            {QStringLiteral("user"), demoNutzer()}}));
    });

    server.route("GET", QStringLiteral("/api/v1/auth/me"), [angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
        if (!angemeldet(a))
            return abgelehnt();
        return alsAntwort(JsonWert::objekt({{QStringLiteral("user"), demoNutzer()}}));
    });

    server.route("POST", QStringLiteral("/api/v1/auth/logout"), [konto](const FakeServer::Anfrage &a) {
        // Removing an unknown or empty token does nothing, so logging out twice gets the same
        // empty answer and needs no sign-in check.
        konto->tokens.remove(tokenVon(a));
        return FakeServer::Antwort::leer();
    });

    server.route("POST", QStringLiteral("/api/v1/auth/passwort"),
                 [konto, angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
                     if (!angemeldet(a))
                         return abgelehnt();
                     // The current password is checked first; with both fields wrong the caller
                     // sees this message and not the one about the length.
                     if (a.json[QStringLiteral("aktuell")].toString() != konto->passwort)
                         return ungueltig(QStringLiteral("Das aktuelle Passwort stimmt nicht."));
                     const QString neu = a.json[QStringLiteral("neu")].toString();
                     // Six characters pass, five do not. The starting password "demo" has four and
                     // so could not be set again through this route.
                     if (neu.size() < 6)
                         return ungueltig(QStringLiteral("Das neue Passwort braucht mindestens 6 Zeichen."));
                     konto->passwort = neu;
                     return FakeServer::Antwort::leer();
                 });

    server.route("GET", QStringLiteral("/api/v1/auth/geraete"), [konto, angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
        if (!angemeldet(a))
            return abgelehnt();
        JsonListe liste;
        for (const DemoGeraet &g : std::as_const(konto->geraete))
            liste.append(geraetJson(g));
        return alsAntwort(JsonWert::objekt({{QStringLiteral("geraete"), JsonWert(std::move(liste))}}));
    });

    server.route("POST", QStringLiteral("/api/v1/auth/geraete/{id}/abmelden"),
                 [konto, angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
                     if (!angemeldet(a))
                         return abgelehnt();
                     // Text that is not a number becomes 0, which no device has as its id, so it
                     // ends in the 404 below.
                     const qint64 id = a.platzhalter.at(0).toLongLong();
                     const auto vorher = konto->geraete.size();
                     // The current device never matches, so id 3 leaves the list unchanged and is
                     // answered like an unknown id. Comparing the size before and after tells
                     // whether something was removed.
                     konto->geraete.removeIf([id](const DemoGeraet &g) { return g.id == id && !g.aktuell; });
                     if (konto->geraete.size() == vorher)
                         return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
                     return FakeServer::Antwort::leer();
                 });

    server.route("GET", QStringLiteral("/api/v1/auth/absender"), [konto, angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
        if (!angemeldet(a))
            return abgelehnt();
        return alsAntwort(absenderJson(*konto));
    });

    server.route("POST", QStringLiteral("/api/v1/auth/absender"), [konto, angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
        if (!angemeldet(a))
            return abgelehnt();
        const QString adresse = a.json[QStringLiteral("antwort_adresse")].toString().trimmed();
        // An empty address passes on purpose, as it clears the reply address; otherwise an @ is
        // the whole test.
        if (!adresse.isEmpty() && !adresse.contains(QLatin1Char('@')))
            return ungueltig(QStringLiteral("Die Antwort-Adresse ist keine E-Mail-Adresse."));
        konto->antwortAdresse = adresse;
        // Whatever is not exactly "ich", a missing value included, is stored as "firma", so
        // vorgabe holds one of these two words.
        konto->vorgabe = a.json[QStringLiteral("vorgabe")].toString() == u"ich" ? QStringLiteral("ich") : QStringLiteral("firma");
        return alsAntwort(absenderJson(*konto));
    });

    // Says the same whether the address has an account or not.
    server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"),
                 [](const FakeServer::Anfrage &) { return FakeServer::Antwort::json("{}"); });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoAuthRouten)

QByteArray demoNutzerJson()
{
    // The same user as in the login answer, as bytes for callers outside this namespace block.
    return demoNutzer().alsJson();
}

} // namespace quorvel::test

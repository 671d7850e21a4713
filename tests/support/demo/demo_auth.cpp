// Sign-in and account of the demo: one user of a demo firm, tokens kept for the run, the
// version answer of a demonstration server. The credentials are test data of the demo only.
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QSet>
#include <QUuid>

#include <memory>

namespace quorvel::test {

namespace {

struct DemoKonto
{
    QString email = QStringLiteral("demo@quorvel.example");
    QString passwort = QStringLiteral("demo");
    QSet<QByteArray> tokens;
};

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

QByteArray tokenVon(const FakeServer::Anfrage &a)
{
    const QByteArray kopf = a.header("Authorization");
    return kopf.startsWith("Bearer ") ? kopf.mid(7) : QByteArray();
}

void demoAuthRouten(FakeServer &server)
{
    auto konto = std::make_shared<DemoKonto>();
    const auto angemeldet = [konto](const FakeServer::Anfrage &a) { return konto->tokens.contains(tokenVon(a)); };
    const auto abgelehnt = [] { return FakeServer::Antwort::fehler(401, QStringLiteral("unauthorized")); };

    server.route("GET", QStringLiteral("/api/v1/version"), [](const FakeServer::Anfrage &) {
        return alsAntwort(JsonWert::objekt({{QStringLiteral("aktuell"), QStringLiteral("0.1.0")},
                                            {QStringLiteral("mindestens"), QStringLiteral("0.1.0")},
                                            {QStringLiteral("hinweis"), QString()},
                                            {QStringLiteral("downloads"), JsonWert::objekt()},
                                            {QStringLiteral("demo"), true}}));
    });

    server.route("POST", QStringLiteral("/api/v1/auth/login"), [konto](const FakeServer::Anfrage &a) {
        const QString email = a.json[QStringLiteral("email")].toString().trimmed();
        const QString passwort = a.json[QStringLiteral("password")].toString();
        if (email.isEmpty() || passwort.isEmpty())
            return FakeServer::Antwort::fehler(422, QStringLiteral("missing_credentials"));
        if (email.compare(konto->email, Qt::CaseInsensitive) != 0 || passwort != konto->passwort)
            return ungueltig(QStringLiteral("E-Mail-Adresse oder Passwort stimmen nicht."));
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
        konto->tokens.remove(tokenVon(a));
        return FakeServer::Antwort::leer();
    });

    server.route("POST", QStringLiteral("/api/v1/auth/passwort"),
                 [konto, angemeldet, abgelehnt](const FakeServer::Anfrage &a) {
                     if (!angemeldet(a))
                         return abgelehnt();
                     if (a.json[QStringLiteral("aktuell")].toString() != konto->passwort)
                         return ungueltig(QStringLiteral("Das aktuelle Passwort stimmt nicht."));
                     const QString neu = a.json[QStringLiteral("neu")].toString();
                     if (neu.size() < 6)
                         return ungueltig(QStringLiteral("Das neue Passwort braucht mindestens 6 Zeichen."));
                     konto->passwort = neu;
                     return FakeServer::Antwort::leer();
                 });

    // Says the same whether the address has an account or not.
    server.route("POST", QStringLiteral("/api/v1/auth/passwort-vergessen"),
                 [](const FakeServer::Anfrage &) { return FakeServer::Antwort::json("{}"); });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoAuthRouten)

} // namespace quorvel::test

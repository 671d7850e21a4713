// The demo firm's trades and skills: the coarse kinds of work and the fine abilities it rates,
// with the number of demo freelancers who have each; Pyro is kept but no longer offered. The
// tables change them in memory: an empty name is refused ("missing_name"), a name that exists
// ("duplicate_name") too, and an entry that freelancers have cannot go ("in_use" with "anzahl").
// "Motorsäge" shows no freelancer, but one entered it in the portal a moment ago: deleting it
// is refused.
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QJsonDocument>
#include <QJsonValue>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace quorvel::test {

namespace {

struct DemoEintrag
{
    qint64 id;
    QString name;
    qint64 reihenfolge;
    bool aktiv;
    qint64 gezeigt; // the "anzahl" the list tells
    qint64 belegt;  // how many freelancers really have it
};

// Ids and names as the demo freelancers carry them.
struct DemoStammListe
{
    const char *schluessel;
    std::vector<DemoEintrag> eintraege;
    qint64 naechsteId;
};

DemoStammListe demoGewerke()
{
    return {"gewerke",
            {{1, QStringLiteral("Licht"), 1, true, 4, 4},
             {2, QStringLiteral("Ton"), 2, true, 4, 4},
             {3, QStringLiteral("Video"), 3, true, 2, 2},
             {4, QStringLiteral("Rigging"), 4, true, 3, 3},
             {6, QStringLiteral("Bühnenbau"), 5, true, 0, 0},
             {5, QStringLiteral("Pyro"), 9, false, 1, 1}},
            7};
}

DemoStammListe demoSkills()
{
    return {"skills",
            {{11, QStringLiteral("EVS"), 1, true, 2, 2},
             {12, QStringLiteral("Englisch"), 2, true, 2, 2},
             {13, QStringLiteral("Stapler"), 3, true, 2, 2},
             {14, QStringLiteral("Motorsäge"), 4, true, 0, 1}},
            15};
}

FakeServer::Antwort demoStammAntwort(const DemoStammListe &liste)
{
    JsonListe eintraege;
    for (const DemoEintrag &e : liste.eintraege)
        eintraege.append(JsonWert::objekt({{"id", e.id},
                                           {"name", e.name},
                                           {"sort_order", e.reihenfolge},
                                           {"is_active", e.aktiv ? 1 : 0},
                                           {"anzahl", e.gezeigt}}));
    return FakeServer::Antwort::json(JsonWert::objekt({{QString::fromLatin1(liste.schluessel), eintraege}}).alsJson());
}

// The refusal of a name, or none.
std::optional<FakeServer::Antwort> demoNamePruefen(const DemoStammListe &liste, const QString &name, qint64 selbst)
{
    if (name.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("missing_name"), {QStringLiteral("Der Name fehlt.")});
    for (const DemoEintrag &e : liste.eintraege) {
        if (e.id != selbst && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return FakeServer::Antwort::fehler(409, QStringLiteral("duplicate_name"));
    }
    return std::nullopt;
}

DemoEintrag *demoEintrag(DemoStammListe &liste, const FakeServer::Anfrage &a)
{
    const qint64 id = a.platzhalter.at(0).toLongLong();
    for (DemoEintrag &e : liste.eintraege) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

void demoStammRouten(FakeServer &server, std::shared_ptr<DemoStammListe> liste)
{
    const QString pfad = QStringLiteral("/api/v1/") + QString::fromLatin1(liste->schluessel);
    server.route("GET", pfad, [liste](const FakeServer::Anfrage &) { return demoStammAntwort(*liste); });

    server.route("POST", pfad, [liste](const FakeServer::Anfrage &a) {
        const QString name = a.json[QStringLiteral("name")].toString().trimmed();
        if (const auto abgelehnt = demoNamePruefen(*liste, name, 0))
            return *abgelehnt;
        qint64 reihenfolge = 0;
        for (const DemoEintrag &e : liste->eintraege)
            reihenfolge = std::max(reihenfolge, e.reihenfolge);
        liste->eintraege.push_back({liste->naechsteId++, name, reihenfolge + 1, true, 0, 0});
        return demoStammAntwort(*liste);
    });

    server.route("POST", pfad + QStringLiteral("/{id}"), [liste](const FakeServer::Anfrage &a) {
        DemoEintrag *e = demoEintrag(*liste, a);
        if (!e)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        const QString name = a.json[QStringLiteral("name")].toString().trimmed();
        if (const auto abgelehnt = demoNamePruefen(*liste, name, e->id))
            return *abgelehnt;
        e->name = name;
        e->reihenfolge = a.json[QStringLiteral("sort_order")].toString().toLongLong();
        e->aktiv = a.json[QStringLiteral("is_active")].toString() == u"1";
        return demoStammAntwort(*liste);
    });

    server.route("POST", pfad + QStringLiteral("/{id}/weg"), [liste](const FakeServer::Anfrage &a) {
        DemoEintrag *e = demoEintrag(*liste, a);
        if (!e)
            return FakeServer::Antwort::fehler(404, QStringLiteral("not_found"));
        if (e->belegt > 0) {
            e->gezeigt = e->belegt;
            const JsonWert fehler = JsonWert::objekt({{"error", "in_use"}, {"messages", JsonListe()}, {"anzahl", e->belegt}});
            return FakeServer::Antwort::json(fehler.alsJson(), 409);
        }
        const qint64 id = e->id;
        std::erase_if(liste->eintraege, [id](const DemoEintrag &x) { return x.id == id; });
        return demoStammAntwort(*liste);
    });
}

void demoStammdatenRouten(FakeServer &server)
{
    demoStammRouten(server, std::make_shared<DemoStammListe>(demoGewerke()));
    demoStammRouten(server, std::make_shared<DemoStammListe>(demoSkills()));
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoStammdatenRouten)

} // namespace quorvel::test

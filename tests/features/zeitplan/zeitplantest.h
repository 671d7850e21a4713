/*
 * Gives the schedule card tests a signed-in user, a fake server with the GET routes of project
 * 1043 and shortcuts to find widgets and read the message bar. Tasks and calendar are answered
 * from shared byte arrays read at each request, so a change shows with the next load; the other
 * routes have fixed answers.
 */
#pragma once

#include "core/ui/meldungsleiste.h"
#include "support/jsontest.h"
#include "support/seitenumgebung.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace quorvel::test {

inline const QByteArray zeitplanPlaner = R"({"id":1,"role":"planer","rechte":["projects.view","projects.edit"]})";
inline const QByteArray zeitplanLeser = R"({"id":2,"role":"lager","rechte":["projects.view"]})";

// A card of project 1043's schedule against a fake server whose answers the test changes.
struct ZeitplanKartenTest : SeitenUmgebung
{
    explicit ZeitplanKartenTest(const QByteArray &nutzer = zeitplanPlaner)
    {
        // A constructor cannot fail a test, so the result of signing in is kept for the test to
        // check.
        ok = meldeAn(nutzer);
        // The handlers capture this, so the object has to stay where it was built while the server
        // may answer.
        server.route("GET", "/api/v1/projekte/1043/aufgaben", [this](const FakeServer::Anfrage &) {
            return FakeServer::Antwort::json(*aufgaben);
        });
        server.route("GET", "/api/v1/projekte/1043/zeitplan/kalender", [this](const FakeServer::Anfrage &) {
            return FakeServer::Antwort::json(*kalender);
        });
        for (const char *pfad : {"/api/v1/projekte/1043", "/api/v1/projekte/1043/zeitplan"})
            server.route("GET", QString::fromLatin1(pfad), FakeServer::Antwort::json(R"({"id":1043})"));
        server.route("GET", "/api/v1/projekte/1043/positionen", FakeServer::Antwort::json(R"({"positionen":[]})"));
        server.route("GET", "/api/v1/projekte/1043/personal", FakeServer::Antwort::json("[]"));
    }

    void setzeAufgaben(const char *json) { *aufgaben = ausHochkomma(json); }
    // A card already shown keeps its old data until its provider is invalidated or asks again.
    void setzeKalender(const char *json) { *kalender = ausHochkomma(json); }

    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    QWidget *w(const QString &schluessel) { return finde(schluessel, fenster.get()); }

    bool ok = false;
    std::shared_ptr<QByteArray> aufgaben = std::make_shared<QByteArray>(R"({"aufgaben":[],"punkte":[]})");
    std::shared_ptr<QByteArray> kalender = std::make_shared<QByteArray>(R"({"projekt":{}})");
};

} // namespace quorvel::test

/*
 * Sets up the catalogue side of page tests: user records with different rights, a builder for
 * article list replies, and an environment whose constructor registers the routes for rights and
 * categories. The article routes are left to the test, and meldeAn signs in with the editing user
 * by default.
 */
#pragma once

#include "support/fakeserver.h"
#include "support/seitenumgebung.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QList>

namespace quorvel::test {

inline const QByteArray katalogNutzer = R"({"id":1,"name":"Katrin","role":"lager","rechte":["items.view","items.edit","items.stock","items.delete"]})";
inline const QByteArray katalogNurLesen = R"({"id":1,"name":"Katrin","role":"lager","rechte":["items.view"]})";

// A page of articles as the server sends it.
inline QByteArray artikelSeiteJson(const QList<QByteArray> &artikel, int seite = 1, int seiten = 1, int gesamt = -1,
                                   bool netzSehen = false)
{
    QByteArray json = "{\"items\":[";
    for (int i = 0; i < artikel.size(); ++i)
        json += (i ? "," : "") + artikel.at(i);
    // A negative gesamt stands for the number of articles passed in: two articles with the default
    // -1 give 2, while an explicit 0 stays 0.
    json += "],\"seite\":" + QByteArray::number(seite) + ",\"seiten\":" + QByteArray::number(seiten)
            + ",\"gesamt\":" + QByteArray::number(gesamt < 0 ? artikel.size() : gesamt)
            + ",\"netz_sehen\":" + (netzSehen ? "true" : "false") + "}";
    return json;
}

// A signed-in session against a fake server with the catalogue's rights and categories (see
// SeitenUmgebung).
struct KatalogUmgebung : SeitenUmgebung
{
    KatalogUmgebung()
    {
        // These rights are independent of the user's own list, so katalogNurLesen still gets all
        // four here.
        server.route("GET", "/api/v1/technik/stand",
                     FakeServer::Antwort::json(R"({"rechte":{"bearbeiten":1,"bestand":1,"loeschen":1,"pruefen":1}})"));
        server.route("GET", "/api/v1/kategorien",
                     FakeServer::Antwort::json(R"({"kategorien":[{"id":1,"name":"Ton"},{"id":11,"name":"Mischpulte","depth":1,"parent_id":1},{"id":2,"name":"Licht"}]})"));
    }

    bool meldeAn(const QByteArray &nutzer = katalogNutzer) { return sitzung.meldeAn(nutzer); }
};

} // namespace quorvel::test

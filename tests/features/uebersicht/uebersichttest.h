/*
 * Gives dashboard tests the page in a window, fed by a fake server with one canned answer. The
 * constructor sets the route before it signs in, zeigeSeite() then builds the page and waits until
 * it is past loading. After that, abrufe() counts the dashboard requests the server saw, and
 * ziel() tells where navigation stands.
 */
#pragma once

#include "core/ui/asyncview.h"
#include "features/uebersicht/presentation/uebersicht_inhalt.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QByteArray>
#include <QSize>

namespace quorvel::test {

inline const QByteArray uebersichtLena =
    R"({"id":1,"name":"Lena Berg","role":"lager","rechte":["dashboard.view","projects.view","projects.edit"]})";

// The dashboard in a window against a fake server that answers "/uebersicht" with `antwort`
// (JSON written with single quotes).
struct UebersichtSeitenTest : SeitenTest
{
    explicit UebersichtSeitenTest(const char *antwort, const QByteArray &nutzer = uebersichtLena)
    {
        server.route("GET", "/api/v1/uebersicht", FakeServer::Antwort::json(ausHochkomma(antwort)));
        // A constructor can't return a result, so the outcome of the sign-in stays in ok for the
        // test to check.
        ok = sitzung.meldeAn(nutzer);
    }

    UebersichtInhalt *zeigeSeite(int breite = 1280, int hoehe = 820)
    {
        seite = zeige<UebersichtInhalt>([this] { return new UebersichtInhalt(nullptr, container); },
                                        QSize(breite, hoehe));
        warteBis([this] { return seite && seite->ansicht()->zeigt() != AsyncViewBasis::Zeigt::laden; });
        return seite;
    }

    int abrufe() const
    {
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.pfad == u"/api/v1/uebersicht" ? 1 : 0;
        return n;
    }

    NavigationsStand stand() { return container.read(navigationProvider); }
    QString ziel() { return zielText(stand().aktuell); }

    bool ok = false;
    UebersichtInhalt *seite = nullptr;
};

} // namespace quorvel::test

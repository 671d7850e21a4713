/*
 * Common ground for the crew planning page tests: a fake server that already knows two trades, a
 * login with selectable rights, and helpers that read the message bar, the request log and the
 * current navigation target. Tests log in through meldeAn() and open their page after that.
 */
#pragma once

#include "core/ui/meldungsleiste.h"
#include "navigation/navigationcontroller.h"
#include "support/jsontest.h"
#include "support/seitentest.h"

#include <QByteArray>

#include <optional>

namespace quorvel::test {

// The rights are pasted in as raw JSON, so the argument must be a complete array like the two
// constants below.
inline QByteArray planerMit(const QByteArray &rechte)
{
    return "{\"id\":1,\"role\":\"disposition\",\"rechte\":" + rechte + "}";
}

inline const QByteArray mitBearbeiten = R"(["projects.view","projects.edit"])";
inline const QByteArray nurLesen = R"(["projects.view"])";

// A page of crew planning against the fake server, for project 7.
struct PersonalUmgebung : SeitenTest
{
    PersonalUmgebung()
    {
        server.route("GET", "/api/v1/gewerke",
                     FakeServer::Antwort::json(ausHochkomma("{'gewerke':[{'id':3,'name':'Rigging','is_active':1},"
                                                            "{'id':2,'name':'Licht','is_active':1}]}")));
    }

    bool meldeAn(const QByteArray &rechte = mitBearbeiten) { return sitzung.meldeAn(planerMit(rechte)); }

    // Lets the event loop run until nothing moves any more.
    static void ruhe(int ms = 60) { QTest::qWait(ms); }
    QString meldung() { return Meldungsleiste::von(fenster.get())->text(); }
    int anfragenAn(const QString &pfad) const
    {
        // Counts exact path matches; each comparison adds 0 or 1.
        int n = 0;
        for (const auto &a : server.anfragen())
            n += a.pfad == pfad;
        return n;
    }
    template<class Z>
    std::optional<Z> ziel()
    {
        // Gives a copy of the target if it is of kind Z, otherwise no value.
        const auto &aktuell = container.read(navigationProvider).aktuell;
        if (const Z *z = std::get_if<Z>(&aktuell))
            return *z;
        return std::nullopt;
    }
};

} // namespace quorvel::test

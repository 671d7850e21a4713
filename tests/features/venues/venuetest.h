#pragma once

#include "support/fakeserver.h"
#include "support/seitentest.h"
#include "support/warte.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace quorvel::test {

inline const QByteArray venueNutzer = R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view","venues.edit"]})";
inline const QByteArray venueNurLesen = R"({"id":1,"name":"Vera","role":"buero","rechte":["venues.view"]})";

// A signed-in session for the venue screens and providers against a fake server; the clock
// stands still until the test moves it.
struct VenueUmgebung : SeitenTest
{
    explicit VenueUmgebung(const QByteArray &nutzer = venueNutzer) { angemeldet = sitzung.meldeAn(nutzer); }

    // Watches `p` (keeping it alive) until it holds a value or an error; its state then.
    template<class P>
    typename P::Wert zustand(const P &p)
    {
        abos.push_back(std::make_unique<Abo>(container.listen(p, [](const auto &) {})));
        if (!warteBis([&] { return !container.read(p).isLoading(); }))
            haengt("Provider");
        return container.read(p);
    }

    int anfragenAn(const QByteArray &methode, const QString &pfad) const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.methode == methode && a.pfad == pfad ? 1 : 0;
        return n;
    }

    bool angemeldet = false;
    std::vector<std::unique_ptr<Abo>> abos;
};

} // namespace quorvel::test

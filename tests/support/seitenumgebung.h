#pragma once

#include "core/providers/provider.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/warte.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <memory>
#include <vector>

namespace quorvel::test {

// A signed-in session against a fake server for tests of a feature's providers and pages, and a
// window of a laptop's size for a page. The clock stands still, so that searches and retries
// wait until the test moves it.
//
//     SeitenUmgebung u;
//     QVERIFY(u.meldeAn(R"({"id":1,"role":"admin","rechte":["customers.view"]})"));
//     u.server.route("GET", "/api/v1/kunden", FakeServer::Antwort::json(R"({"kunden":[]})"));
//     const KundenSeite seite = u.wert(kundenListeProvider);
struct SeitenUmgebung
{
    SeitenUmgebung() : sitzung(server, container) {}

    bool meldeAn(const QByteArray &nutzer) { return sitzung.meldeAn(nutzer); }

    // Watches `p` (keeping it alive) until it holds a value or an error; its state then.
    template<class P>
    typename P::Wert zustand(const P &p)
    {
        abos.push_back(std::make_unique<Abo>(container.listen(p, [](const auto &) {})));
        if (!warteBis([&] { return !container.read(p).isLoading(); }))
            haengt("Provider");
        return container.read(p);
    }

    // The same; its value (or the error, thrown).
    template<class P>
    typename P::Wert::ValueType wert(const P &p)
    {
        return zustand(p).requireValue();
    }

    // Shows `seite` alone in a window.
    template<class W>
    W *zeige(W *seite, QSize groesse = {1100, 720})
    {
        fenster = std::make_unique<QWidget>();
        fenster->resize(groesse);
        auto *layout = new QVBoxLayout(fenster.get());
        layout->setContentsMargins(0, 0, 0, 0);
        seite->setParent(fenster.get());
        layout->addWidget(seite);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
        return seite;
    }

    // The requests that reached `pfad`, in order.
    QList<FakeServer::Anfrage> anfragenNach(const QString &pfad) const { return server.anfragenNach(pfad); }
    int anfragenAn(const QString &pfad) const { return int(anfragenNach(pfad).size()); }
    // The last request to `pfad`, an empty one when none came.
    FakeServer::Anfrage letzteNach(const QString &pfad) const { return server.letzteAnfrage(pfad); }

    // Lets the event loop run until nothing moves any more.
    static void ruhe(int ms = 60) { QTest::qWait(ms); }

    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
    std::vector<std::unique_ptr<Abo>> abos;
    std::unique_ptr<QWidget> fenster;
};

} // namespace quorvel::test

#pragma once

#include "core/json/jsonwert.h"
#include "core/providers/provider.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QStringList>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>
#include <vector>

namespace quorvel::test {

inline const QByteArray katalogNutzer = R"({"id":1,"name":"Katrin","role":"lager","rechte":["items.view","items.edit","items.stock","items.delete"]})";
inline const QByteArray katalogNurLesen = R"({"id":1,"name":"Katrin","role":"lager","rechte":["items.view"]})";

// The texts a widget shows, in the order its parts were made: painted cells, labels, badges and
// buttons.
QStringList gezeigteTexte(QWidget *w);

// A page of articles as the server sends it.
inline QByteArray artikelSeiteJson(const QList<QByteArray> &artikel, int seite = 1, int seiten = 1, int gesamt = -1,
                                   bool netzSehen = false)
{
    QByteArray json = "{\"items\":[";
    for (int i = 0; i < artikel.size(); ++i)
        json += (i ? "," : "") + artikel.at(i);
    json += "],\"seite\":" + QByteArray::number(seite) + ",\"seiten\":" + QByteArray::number(seiten)
            + ",\"gesamt\":" + QByteArray::number(gesamt < 0 ? artikel.size() : gesamt)
            + ",\"netz_sehen\":" + (netzSehen ? "true" : "false") + "}";
    return json;
}

// A signed-in session against a fake server with the catalogue's rights and categories, and a
// window of a laptop's size for pages; the clock stands still, so that searches and retries
// wait until the test moves it.
struct KatalogUmgebung
{
    KatalogUmgebung() : sitzung(server, container)
    {
        server.route("GET", "/api/v1/technik/stand",
                     FakeServer::Antwort::json(R"({"rechte":{"bearbeiten":1,"bestand":1,"loeschen":1,"pruefen":1}})"));
        server.route("GET", "/api/v1/kategorien",
                     FakeServer::Antwort::json(R"({"kategorien":[{"id":1,"name":"Ton"},{"id":11,"name":"Mischpulte","depth":1,"parent_id":1},{"id":2,"name":"Licht"}]})"));
    }

    bool meldeAn(const QByteArray &nutzer = katalogNutzer) { return sitzung.meldeAn(nutzer); }

    // Watches `p` (keeping it alive) until it holds a value or an error; its value.
    template<class P>
    typename P::Wert::ValueType wert(const P &p)
    {
        abos.push_back(std::make_unique<Abo>(container.listen(p, [](const auto &) {})));
        if (!warteBis([&] { return !container.read(p).isLoading(); }))
            haengt("Provider");
        return container.read(p).requireValue();
    }

    // Shows `seite` in a window and waits until its list has arrived.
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

    int anfragenAn(const QString &pfad) const
    {
        int n = 0;
        for (const FakeServer::Anfrage &a : server.anfragen())
            n += a.pfad == pfad ? 1 : 0;
        return n;
    }

    QList<FakeServer::Anfrage> anfragenNach(const QString &pfad) const
    {
        QList<FakeServer::Anfrage> liste;
        for (const FakeServer::Anfrage &a : server.anfragen()) {
            if (a.pfad == pfad)
                liste.append(a);
        }
        return liste;
    }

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

#pragma once

#include "core/providers/provider.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace quorvel::test {

// The writes sent, as "path body" (the path without "/api/v1").
inline QStringList schreibwege(const FakeServer &server)
{
    QStringList wege;
    for (const auto &a : server.anfragen()) {
        if (a.methode == "POST")
            wege << a.pfad.mid(7) + u' ' + QString::fromUtf8(a.body);
    }
    return wege;
}

// The idempotency keys of the POSTs to `pfad` (the full path), in the order sent; empty for a
// POST without one.
inline QList<QByteArray> idempotenzSchluessel(const FakeServer &server, const QString &pfad)
{
    QList<QByteArray> schluessel;
    for (const auto &a : server.anfragen()) {
        if (a.methode == "POST" && a.pfad == pfad)
            schluessel.append(a.header("Idempotency-Key"));
    }
    return schluessel;
}

// One page of the app in a window, signed in against a fake server: the clock stands still, so
// that nothing retries or reloads by itself.
//
//     SeitenTest t;
//     t.server.route("GET", "/api/v1/gewerke", …);
//     QVERIFY(t.sitzung.meldeAn(R"({"id":1,"rechte":["crew.view"]})"));
//     t.zeige<GewerkeScreen>([&t] { return new GewerkeScreen(nullptr, t.container); });
//     QVERIFY(t.warteAuf(QStringLiteral("tabelle-gewerk")));
struct SeitenTest
{
    SeitenTest() : sitzung(server, container) {}

    // Shows the page that `baue` makes as the window's only content.
    template<class W, class F>
    W *zeige(F baue, QSize groesse = {1100, 720})
    {
        fenster = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(fenster.get());
        layout->setContentsMargins(0, 0, 0, 0);
        W *seite = baue();
        layout->addWidget(seite);
        fenster->resize(groesse);
        fenster->show();
        if (!QTest::qWaitForWindowExposed(fenster.get()))
            return nullptr;
        return seite;
    }

    // The shown widget with this key, once it appears; nullptr after 5 s.
    template<class W = QWidget>
    W *warteAuf(const QString &schluessel)
    {
        W *w = nullptr;
        warteBis([&] { return (w = finde<W>(schluessel, fenster.get())) != nullptr; }, 5000);
        return w;
    }

    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
    std::unique_ptr<QWidget> fenster;
};

} // namespace quorvel::test

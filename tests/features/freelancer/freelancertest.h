#pragma once

#include "core/providers/provider.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace quorvel::test {

// JSON written with ' for ", so that fixtures read like the server's answers.
inline QByteArray fjson(const char *json)
{
    return QByteArray(json).replace('\'', '"');
}

// A signed-in user with these rights (a JSON list of texts).
inline QByteArray nutzerMit(const QByteArray &rechte)
{
    return "{\"id\":1,\"role\":\"disposition\",\"rechte\":" + rechte + "}";
}

inline const QByteArray alleRechte = R"(["crew.view","crew.edit","users.manage"])";

// A screen of the freelancer pages in a window of a laptop's size, signed in against a fake
// server. The clock stands still, so that nothing retries or reloads by itself.
struct FreelancerUmgebung
{
    FreelancerUmgebung() : sitzung(server, container) {}

    bool meldeAn(const QByteArray &rechte = alleRechte) { return sitzung.meldeAn(nutzerMit(rechte)); }

    // Shows `seite` (made by `baue` inside this environment) as the window's content.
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

    // Spins the event loop until the widget with this key is shown, at most 5 s.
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

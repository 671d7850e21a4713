#pragma once

#include "core/providers/provider.h"
#include "support/fakeserver.h"
#include "support/fakeuhr.h"
#include "support/sitzung.h"
#include "support/warte.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QStringList>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace quorvel::test {

inline const QByteArray netzNutzer = R"({"id":1,"name":"Katrin","role":"admin","rechte":["netz.view","items.view","items.edit"]})";

// The texts shown below `wurzel` in the order the widgets were made: cells, pills, labels and
// buttons (hidden ones left out).
QStringList netzTexte(QWidget *wurzel);

// The text of the window's snack bar, empty when none shows.
QString netzMeldung();

// A page of the releases overview with `zeilen` (JSON objects joined by commas) and `rest`
// added to the record (",\"key\":…" pieces).
QByteArray freigabenJson(const QByteArray &zeilen, const QByteArray &rest = {}, int gesamt = -1);

// A signed-in session against a fake server with a window for one widget; the clock stands
// still, so that retries wait until the test moves it.
struct NetzUmgebung
{
    NetzUmgebung() : sitzung(server, container) {}
    ~NetzUmgebung() { fenster.reset(); }

    bool meldeAn(const QByteArray &nutzer = netzNutzer) { return sitzung.meldeAn(nutzer); }

    template<class W>
    W *zeige(W *inhalt, QSize groesse = {1100, 760})
    {
        fenster = std::make_unique<QWidget>();
        fenster->resize(groesse);
        auto *layout = new QVBoxLayout(fenster.get());
        layout->setContentsMargins(0, 0, 0, 0);
        inhalt->setParent(fenster.get());
        layout->addWidget(inhalt);
        fenster->show();
        (void)QTest::qWaitForWindowExposed(fenster.get());
        return inhalt;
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

    static void ruhe(int ms = 60) { QTest::qWait(ms); }

    FakeUhr uhr;
    FakeServer server;
    ProviderContainer container;
    Sitzung sitzung;
    std::unique_ptr<QWidget> fenster;
};

} // namespace quorvel::test

#pragma once

#include "core/platform/dienste.h"
#include "core/ui/meldungsleiste.h"
#include "support/jsontest.h"
#include "support/merkoeffner.h"
#include "support/seitenumgebung.h"
#include "support/widgets.h"

#include <QByteArray>
#include <QStringList>

namespace quorvel::test {

inline const QByteArray schaltplanLeser =
    R"({"id":1,"role":"lager","rechte":["projects.view","schaltplan.view"]})";
inline const QByteArray ohneSchaltplan = R"({"id":2,"role":"lager","rechte":["projects.view"]})";

// A signed-in session whose browser, viewer and save panel are the test's, with the patch
// plans of the fake server as the test sets them.
struct SchaltplanUmgebung : SeitenUmgebung
{
    explicit SchaltplanUmgebung(const QByteArray &nutzer = schaltplanLeser)
    {
        plattform::setzeOeffner(&oeffner);
        plattform::setzeSpeicherWaehler(&speicherOrt);
        ok = meldeAn(nutzer);
        server.route("GET", "/api/v1/schaltplan", [this](const FakeServer::Anfrage &) {
            return listeFehlt ? FakeServer::Antwort::fehler(500, QStringLiteral("kaputt"), {"Liste kaputt."})
                              : FakeServer::Antwort::json(*liste);
        });
    }
    ~SchaltplanUmgebung()
    {
        plattform::setzeSpeicherWaehler(nullptr);
        plattform::setzeOeffner(nullptr);
    }

    void setzeListe(const char *json) { *liste = ausHochkomma(json); }

    // Every message of the window's snack bar in the order shown (at most 10): the current one,
    // then each waiting one as the one before runs out.
    QStringList meldungen()
    {
        QStringList texte;
        auto *leiste = Meldungsleiste::von(fenster.get());
        // Each message stays 4 s; a longer step would also run out the one that follows.
        for (int i = 0; i < 10 && !leiste->text().isEmpty(); ++i) {
            texte << leiste->text();
            uhr.vorspulen(4001);
        }
        return texte;
    }

    QWidget *w(const QString &schluessel) { return finde(schluessel, fenster.get()); }

    bool ok = false;
    bool listeFehlt = false;
    std::shared_ptr<QByteArray> liste = std::make_shared<QByteArray>(R"({"schaltplaene":[]})");
    MerkOeffner oeffner;
    MerkSpeicherWaehler speicherOrt;
};

} // namespace quorvel::test

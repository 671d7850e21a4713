// The import of the demo: the article images of a finished run, loaded from "Rentman" in
// portions of four, with an image that cannot be fetched now and then. Any token but
// "falsch" is taken; the demo never talks to Rentman.
#include "demorouten.h"

#include "core/json/jsonwert.h"

#include <QHash>

#include <algorithm>
#include <memory>

namespace quorvel::test {

namespace {

constexpr int demoBilderJeLauf = 18;
constexpr int demoBilderJePortion = 4;
// Long enough to watch the progress grow.
constexpr int demoBilderDauerMs = 450;

const QStringList demoBilderArtikel{
    QStringLiteral("Moving Head Spot 350"), QStringLiteral("LED-Par 18×10 W"),  QStringLiteral("Nebelmaschine 1500 W"),
    QStringLiteral("Traverse 3 m Dreipunkt"), QStringLiteral("Funkmikrofon-Set"), QStringLiteral("Mischpult 32 Kanäle"),
};

struct DemoBilder
{
    QHash<qint64, int> offen; // per run; a run not yet asked has all its images open
    int portionen = 0;
};

FakeServer::Antwort demoBilderPortion(DemoBilder &stand, const FakeServer::Anfrage &a)
{
    const QString token = a.json[QStringLiteral("token")].toString().trimmed();
    if (token.isEmpty())
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                           {QStringLiteral("Bitte den Rentman-API-Token angeben.")});
    // Refused as a check of the input: a 401 would end the user's session with the client.
    if (token == QLatin1String("falsch"))
        return FakeServer::Antwort::fehler(422, QStringLiteral("validation"),
                                           {QStringLiteral("Rentman lehnt diesen Token ab.")});

    const qint64 lauf = a.platzhalter.value(0).toLongLong();
    if (!stand.offen.contains(lauf))
        stand.offen.insert(lauf, demoBilderJeLauf);
    int &offen = stand.offen[lauf];
    const int portion = std::min(offen, demoBilderJePortion);
    offen -= portion;
    ++stand.portionen;
    JsonListe fehler;
    if (portion > 0 && stand.portionen % 2 == 1) {
        const QString artikel = demoBilderArtikel.at((stand.portionen / 2) % demoBilderArtikel.size());
        fehler.append(JsonWert(QStringLiteral("%1: Bild in Rentman nicht erreichbar").arg(artikel)));
    }
    const qint64 geladen = portion - fehler.size();
    const QString meldung = offen > 0 ? QStringLiteral("%1 Bilder geladen, weiter geht’s …").arg(geladen)
                                      : QStringLiteral("Alle Bilder sind geholt.");
    const JsonWert antwort = JsonWert::objekt({{QStringLiteral("geladen"), geladen},
                                               {QStringLiteral("offen"), offen},
                                               {QStringLiteral("gesamt"), demoBilderJeLauf},
                                               {QStringLiteral("fehler"), JsonWert(std::move(fehler))},
                                               {QStringLiteral("meldung"), meldung}});
    return FakeServer::Antwort::json(antwort.alsJson()).verzoegert(demoBilderDauerMs);
}

void demoImportRouten(FakeServer &server)
{
    auto stand = std::make_shared<DemoBilder>();
    server.route("POST", QStringLiteral("/api/v1/import/laeufe/{id}/bilder"),
                 [stand](const FakeServer::Anfrage &a) { return demoBilderPortion(*stand, a); });
}

} // namespace

QUORVEL_DEMO_ROUTEN(demoImportRouten)

} // namespace quorvel::test

#pragma once

#include "features/venues/models/venue.h"
#include "features/venues/models/venue_antworten.h"
#include "features/venues/models/venue_suche.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {
class ApiClient;
}

namespace quorvel::venues {

// Every call about the venues themselves. It holds the shared client and nothing else; a failure
// is the client's ApiException, handed on unchanged, except where an operation says otherwise.
class VenueRepository
{
public:
    static constexpr std::chrono::milliseconds hochladenWartezeit{300000};

    explicit VenueRepository(std::shared_ptr<ApiClient> client);

    // GET "/venues" with "q", "inaktiv", "ohne_position" and "seite" (beyond the first) only when set.
    QCoro::Task<VenueSeite> liste(QString suche, bool ohnePosition = false, qint64 seite = 1,
                                  bool stillgelegte = false);
    QCoro::Task<VenueDetail> detail(qint64 id);
    QCoro::Task<VenueDetail> anlegen(JsonWert nutzlast, QString schluessel);
    QCoro::Task<VenueDetail> speichern(qint64 id, JsonWert nutzlast);
    // The server determines the position from the address now.
    QCoro::Task<VenueDetail> positionBestimmen(qint64 id);
    QCoro::Task<VenueDetail> aktivieren(qint64 id);
    // A venue in use is deactivated instead of deleted.
    QCoro::Task<LoeschErgebnis> loeschen(qint64 id);
    QCoro::Task<VenueOptionen> optionen(QString suche);
    // The server's countries, in its order.
    QCoro::Task<QList<Land>> laender();
    // The map image; "v" only for a version.
    QCoro::Task<QByteArray> karte(qint64 id, QString version);
    QCoro::Task<QByteArray> datei(qint64 id, qint64 dateiId, bool vorschau = false);
    // One file as multipart, 300 s. A refusal (422) with a "fehler" list is a result, not an error.
    QCoro::Task<UploadErgebnis> dateiHochladen(qint64 id, QString art, bool crew, QString pfad, QString titel);
    // Sends only the values given.
    QCoro::Task<VenueDetail> dateiAendern(qint64 id, qint64 dateiId, std::optional<QString> art,
                                          std::optional<bool> crew, std::optional<QString> titel);
    QCoro::Task<VenueDetail> dateiLoeschen(qint64 id, qint64 dateiId);
    // The server's duplicate check, with the four texts exactly as given.
    QCoro::Task<QList<AehnlicheVenue>> aehnliche(QString city, QString name, QString street, QString zip);
    // The place search. A server without it (404, 405) raises SucheNichtDa; a refusal with a
    // message (422, 429 with "fehler") is an answer carrying that message.
    QCoro::Task<SuchAntwort> suche(QString q);

private:
    QCoro::Task<VenueDetail> schreibe(QString pfad, JsonWert koerper = {});

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel::venues

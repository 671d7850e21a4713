#pragma once

#include "features/venues/models/projekt_venuen.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {
class ApiClient;
}

namespace quorvel::venues {

// The venues of one project. Every call answers with the project's whole venue state; `pv` is the
// id of an assignment (0: the main place). It holds the shared client and nothing else.
class ProjektVenueRepository
{
public:
    explicit ProjektVenueRepository(std::shared_ptr<ApiClient> client);

    // GET "/projekte/{id}/venues". A server without venues answers 404 or 405 (ApiException).
    QCoro::Task<ProjektVenuen> laden(qint64 projektId);
    // Assigns a venue; with `ersetzen` its name and address replace the project's typed location.
    QCoro::Task<ProjektVenuen> aufnehmen(qint64 projektId, qint64 venueId, bool ersetzen);
    // The venue of a phase or milestone (`typ` "phase" or "meilenstein").
    QCoro::Task<ProjektVenuen> setzeEintrag(qint64 projektId, qint64 eintragId, QString typ, qint64 pv);
    // The venue of customs ("zoll") or of the mail placeholders ("mail").
    QCoro::Task<ProjektVenuen> setzeWahl(qint64 projektId, QString art, qint64 pv = 0);
    QCoro::Task<ProjektVenuen> setzeDispo(qint64 projektId, qint64 pv, bool inDispo);
    QCoro::Task<ProjektVenuen> entfernen(qint64 projektId, qint64 pv);
    // Refreshes the project's copy from the venue's master data.
    QCoro::Task<ProjektVenuen> ausVenueAktualisieren(qint64 projektId, qint64 pv);
    QCoro::Task<ProjektVenuen> zumHauptort(qint64 projektId, qint64 pv);

private:
    // `neu`: the write adds a venue, sent under an idempotency key (einmalig::postEinmal).
    QCoro::Task<ProjektVenuen> stand(QString pfad, JsonWert koerper = {}, bool neu = false);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel::venues

#pragma once

#include "features/uebersicht/models/auswertung.h"
#include "features/uebersicht/models/protokoll.h"
#include "features/uebersicht/models/uebersicht.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

class ApiClient;

// The dashboard's answer. The evaluation and the audit log read their answers here too.
class UebersichtRepository
{
public:
    explicit UebersichtRepository(std::shared_ptr<ApiClient> client);

    // GET "/uebersicht" without query; a body that is no object reads as an empty one. A failed
    // request passes its ApiException on unchanged.
    QCoro::Task<Uebersicht> uebersicht();

    // GET "/auswertung": "jahr" only when given, "alle" "1" only when set.
    QCoro::Task<Auswertung> auswertung(bool alle, std::optional<qint64> jahr);
    // GET "/protokoll": "seite" only above 1, "bereich" only when set.
    QCoro::Task<Protokollseite> protokoll(QString bereich, qint64 seite);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel

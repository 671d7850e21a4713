#pragma once

#include "features/schaltplan/models/schaltplan.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace quorvel {

class ApiClient;

// The patch plans of the firm's server. For now it only reads their list, which the project
// page counts for its tab.
class SchaltplanRepository
{
public:
    explicit SchaltplanRepository(std::shared_ptr<ApiClient> client);

    // GET "/schaltplan".
    QCoro::Task<SchaltplanListe> liste();

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel

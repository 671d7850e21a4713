#pragma once

#include "features/netz/models/netz_suche.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

class ApiClient;
class ApiException;

// The search of partners' released equipment on the firm's own server. No call sends an
// idempotency key; both use the client's default time-outs.
class NetzSucheRepository
{
public:
    explicit NetzSucheRepository(std::shared_ptr<ApiClient> client);

    // Whether the server offers the search: a server that does refuses a search without words
    // with 422 of the kind "eingabe". A 2xx answer or a 404 say no; other failures reach the
    // caller.
    QCoro::Task<bool> verfuegbar();
    // The search's answer; a refusal the server explains, a 404 and a missing answer come back as
    // refusals, every other failure reaches the caller.
    QCoro::Task<NetzSucheAntwort> suchen(NetzSucheAnfrage anfrage);

    // The kind of a refusal: the text "art" of the answer's body, else empty.
    static QString art(const ApiException &e);

private:
    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel

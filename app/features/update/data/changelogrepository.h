#pragma once

#include "core/json/jsonwert.h"
#include "features/update/models/changelog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace quorvel {

class Netzzugang;

// The changelog of the product website ("/api/changelog"), read with a client of its own: it
// knows nothing of the firm's server and sends no token.
class ChangelogRepository
{
public:
    struct Einstellungen
    {
        // The website: "https://" and the host (and port); the product's unless a test or the
        // demo points it elsewhere.
        QString webseite;
        // Connecting and receiving each.
        qint64 zeitgrenzeMs = 6000;
        // Trusted besides the system's (tests, the demo), in PEM.
        QList<QByteArray> zusaetzlicheCas = {};
    };

    // The product website with 6-second time-outs.
    static Einstellungen standard();

    explicit ChangelogRepository(Einstellungen einstellungen = standard());
    ~ChangelogRepository();
    ChangelogRepository(const ChangelogRepository &) = delete;
    ChangelogRepository &operator=(const ChangelogRepository &) = delete;

    // The decoded answer; throws when there is none (no connection, a time-out, a status outside
    // 2xx, a body that is no JSON).
    QCoro::Task<JsonWert> vomNetz();
    // The changelog; empty on any failure, never an error.
    QCoro::Task<ChangelogListe> holen();

    // The news page "/neu", with and without its scheme.
    QString neuigkeiten() const;
    QString neuigkeitenOhneSchema() const;

private:
    Einstellungen m_einstellungen;
    // Made for the first request.
    std::unique_ptr<Netzzugang> m_netz;
};

} // namespace quorvel

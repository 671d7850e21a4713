#pragma once

#include "features/update/models/updatestand.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

namespace quorvel {

// Installs a newer version; true when an installation or a download was started.
class Aktualisierer
{
public:
    virtual ~Aktualisierer() = default;
    virtual QCoro::Task<bool> holen(UpdateStand stand) = 0;
};

// Opens the server's download for this system in the browser, but only on an allowed host.
class DownloadAktualisierer final : public Aktualisierer
{
public:
    QCoro::Task<bool> holen(UpdateStand stand) override;
};

// Installs through the host's self-installer (feed "/appcast.xml" of the product website);
// where that cannot be done, through its fallback.
class SparkleAktualisierer final : public Aktualisierer
{
public:
    explicit SparkleAktualisierer(std::unique_ptr<Aktualisierer> ersatz);
    QCoro::Task<bool> holen(UpdateStand stand) override;

private:
    std::unique_ptr<Aktualisierer> m_ersatz;
};

namespace aktualisierer {

// Whether a download address may be opened: "https" only, no user information, and a host
// that is the product's or the maker's domain or lies below one of them.
bool downloadErlaubt(const QString &adresse);

} // namespace aktualisierer

} // namespace quorvel

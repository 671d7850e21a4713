#include "belegrepository.h"

#include "core/api/apiclient.h"

#include <QUrl>

namespace quorvel {

BelegRepository::BelegRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<QByteArray> BelegRepository::vorschau(qint64 projektId, QString art)
{
    // The kind is one path segment, whatever it holds.
    const QString pfad = QStringLiteral("/projekte/%1/vorschau/%2")
                             .arg(QString::number(projektId), QString::fromLatin1(QUrl::toPercentEncoding(art)));
    QByteArray pdf = co_await m_client->getBytes(pfad);
    co_return pdf;
}

QCoro::Task<ProjektBelege> BelegRepository::projektBelege(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/belege").arg(projektId));
    co_return ProjektBelege::fromJson(antwort);
}

} // namespace quorvel

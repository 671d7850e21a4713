/*
 * Fetches a project's sent mail and the bytes of its attachments through the API client. The mail
 * answer is parsed into a Postfach, while attachments come back raw from the path that
 * anhangPfad() builds.
 */
#include "postfach_repository.h"

#include "core/api/apiclient.h"
#include "core/parse.h"

#include <QUrl>

namespace quorvel {

PostfachRepository::PostfachRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<Postfach> PostfachRepository::laden(qint64 projektId)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/projekte/%1/postfach").arg(projektId));
    co_return Postfach::fromJson(parse::asMap(antwort));
}

QString PostfachRepository::anhangPfad(qint64 projektId, qint64 mailId, const QString &datei)
{
    // A URI component: only letters, digits and - _ . ! ~ * ' ( ) stay as they are.
    const QByteArray schluessel = QUrl::toPercentEncoding(datei, "!*'()");
    // The key is appended after the arg() calls: an encoded "/" is "%2F", and a later arg() would
    // take its "%2" for a place marker.
    return QStringLiteral("/projekte/%1/postfach/%2/anhang/").arg(projektId).arg(mailId) + QString::fromLatin1(schluessel);
}

QCoro::Task<QByteArray> PostfachRepository::anhang(qint64 projektId, qint64 mailId, QString datei)
{
    QByteArray bytes = co_await m_client->getBytes(anhangPfad(projektId, mailId, datei));
    co_return bytes;
}

} // namespace quorvel

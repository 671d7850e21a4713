/*
 * Turns calls for patch plans into requests of the shared client, and the answers into models, PDF
 * bytes or a portal address. The two PDF calls meet in blatt, which builds path and query for
 * both, and the portal call leaves the judgement of its answer to portalAdresse. After a co_await
 * the methods work on the answer alone and touch no member.
 */
#include "schaltplan_repository.h"

#include "core/api/apiclient.h"

namespace quorvel {

SchaltplanRepository::SchaltplanRepository(std::shared_ptr<ApiClient> client) : m_client(std::move(client)) {}

QCoro::Task<SchaltplanListe> SchaltplanRepository::liste()
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/schaltplan"));
    co_return SchaltplanListe::fromJson(antwort);
}

QCoro::Task<SchaltplanDetail> SchaltplanRepository::detail(qint64 plan)
{
    const JsonWert antwort = co_await m_client->get(QStringLiteral("/schaltplan/") + QString::number(plan));
    co_return SchaltplanDetail::fromJson(antwort);
}

QCoro::Task<QByteArray> SchaltplanRepository::patchplanPdf(qint64 plan, QString format, bool hoch)
{
    QByteArray pdf = co_await blatt(plan, "/patchplan.pdf", std::move(format), hoch);
    co_return pdf;
}

QCoro::Task<QByteArray> SchaltplanRepository::zeichnungPdf(qint64 plan, QString format, bool hoch)
{
    QByteArray pdf = co_await blatt(plan, "/blatt.pdf", std::move(format), hoch);
    co_return pdf;
}

// `datei` is a bare pointer that has to stay valid while the coroutine runs; both callers pass
// string literals, which do. Plan 12 with "/blatt.pdf", "A1" and false asks for
// "/schaltplan/12/blatt.pdf" with format "A1" and hoch "0".
QCoro::Task<QByteArray> SchaltplanRepository::blatt(qint64 plan, const char *datei, QString format, bool hoch)
{
    const QString pfad = QStringLiteral("/schaltplan/") + QString::number(plan) + QLatin1String(datei);
    const ApiClient::Werte query{{QStringLiteral("format"), format},
                                 {QStringLiteral("hoch"), hoch ? QStringLiteral("1") : QStringLiteral("0")}};
    QByteArray pdf = co_await m_client->getBytes(pfad, query);
    co_return pdf;
}

QCoro::Task<std::optional<QString>> SchaltplanRepository::portalLink(QString ziel, std::optional<qint64> id)
{
    JsonWert koerper = JsonWert::objekt({{"ziel", ziel}});
    // Without an id the key is left out of the body, not sent as null or empty text.
    if (id)
        koerper.setze(QStringLiteral("id"), QString::number(*id));
    const JsonWert antwort = co_await m_client->post(QStringLiteral("/uebergang"), koerper);
    co_return portalAdresse(antwort);
}

std::optional<QString> SchaltplanRepository::portalAdresse(const JsonWert &antwort)
{
    const JsonWert &url = antwort["url"];
    if (!antwort.isMap() || !url.isText() || !url.toText().startsWith(QLatin1String("https://")))
        return std::nullopt;
    return url.toText();
}

} // namespace quorvel

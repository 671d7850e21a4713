#pragma once

#include "features/schaltplan/models/schaltplan.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel {

class ApiClient;

// The patch plans of the firm's server and the hand-over into its web portal. It holds the
// client and nothing else; every failure is the client's ApiException, passed on unchanged.
class SchaltplanRepository
{
public:
    explicit SchaltplanRepository(std::shared_ptr<ApiClient> client);

    // GET "/schaltplan"; an answer that is no object reads as an empty list.
    QCoro::Task<SchaltplanListe> liste();
    // GET "/schaltplan/<id>".
    QCoro::Task<SchaltplanDetail> detail(qint64 plan);
    // The patch list as a PDF: GET "/schaltplan/<id>/patchplan.pdf?format=…&hoch=1|0".
    QCoro::Task<QByteArray> patchplanPdf(qint64 plan, QString format = QStringLiteral("A4"), bool hoch = true);
    // The drawing of the signal flow as a PDF: GET "/schaltplan/<id>/blatt.pdf?format=…&hoch=1|0".
    QCoro::Task<QByteArray> zeichnungPdf(qint64 plan, QString format = QStringLiteral("A1"), bool hoch = false);

    // POST "/uebergang" {"ziel", "id" as text when given}: a signed-in address of the web
    // portal, or nothing unless the answer is an object whose "url" begins with "https://".
    // The address is used once by the caller and kept nowhere.
    QCoro::Task<std::optional<QString>> portalLink(QString ziel, std::optional<qint64> id = std::nullopt);

    // The address of an answer of "/uebergang", by the rule above.
    static std::optional<QString> portalAdresse(const JsonWert &antwort);

private:
    QCoro::Task<QByteArray> blatt(qint64 plan, const char *datei, QString format, bool hoch);

    std::shared_ptr<ApiClient> m_client;
};

} // namespace quorvel

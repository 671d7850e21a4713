#pragma once

#include "core/json/jsonwert.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

namespace quorvel {

// Every failed request to the firm's server. Screens show `displayMessage`; `what()` gives the
// same text in UTF-8, so that a log line of an escaped failure reads like the screen.
class ApiException : public std::exception
{
public:
    ApiException(qint64 statusCode, QString error, QStringList messages = {}, JsonWert data = {});

    // The HTTP status of the answer; 0 when no HTTP answer arrived.
    qint64 statusCode() const { return m_statusCode; }
    // The server's code, "unknown_error" when the answer had none, "network_error" when the
    // server could not be reached.
    const QString &error() const { return m_error; }
    // The server's messages; empty when it sent none.
    const QStringList &messages() const { return m_messages; }
    // The whole decoded answer of an HTTP error; the transport's description of a transport
    // failure.
    const JsonWert &data() const { return m_data; }

    // The German text for the user.
    QString displayMessage() const;
    // Whether sending the same write again with the same idempotency key may help.
    bool wiederholbar() const;
    // A 2xx answer whose body could not be read (no JSON where JSON was declared, an HTML
    // page): the server took the request, so a write counts as done and its data is read again.
    bool antwortUnlesbar() const;
    // The server refused for good and carried nothing out (a 4xx other than "in_arbeit"):
    // after such an answer a write may be started anew with a new idempotency key.
    bool abgelehnt() const;
    // "ApiException(<status>, <code>)".
    QString toString() const;

    const char *what() const noexcept override { return m_was.c_str(); }

private:
    qint64 m_statusCode;
    QString m_error;
    QStringList m_messages;
    JsonWert m_data;
    std::string m_was;
};

} // namespace quorvel

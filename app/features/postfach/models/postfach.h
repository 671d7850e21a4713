#pragma once

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One attachment of a sent mail: its name (shown and used as file name) and the server's key.
struct PostfachAnhang
{
    QString name;
    QString datei;
};

// One mail as it went out, also when it was not delivered.
struct PostfachMail
{
    qint64 id = 0;
    QString createdAt;
    QString subject;
    QString recipients;
    std::optional<QString> recipientsCc;
    std::optional<QString> recipientsBcc;
    std::optional<QString> userName;
    bool ok = false;
    std::optional<QString> error;
    QString body;
    std::optional<QString> buttonLabel;
    std::optional<QString> buttonUrl;
    QList<PostfachAnhang> anhang;

    // Throws a FormatFehler when "id" is missing.
    static PostfachMail fromJson(const JsonObjekt &json);
};

// One section of the mailbox, as the server groups the mails.
struct PostfachBereich
{
    QString titel;
    QList<PostfachMail> mails;

    static PostfachBereich fromJson(const JsonObjekt &json);
};

// The sent mail of a project ("GET /projekte/{id}/postfach"); `anzahl` is the tab's badge.
struct Postfach
{
    qint64 anzahl = 0;
    QList<PostfachBereich> bereiche;

    // No section holds a mail.
    bool leer() const;

    // One mail without an id fails the whole answer.
    static Postfach fromJson(const JsonObjekt &json);
};

} // namespace quorvel

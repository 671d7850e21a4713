#pragma once

#include "core/json/jsonwert.h"

#include <QString>

#include <optional>

namespace quorvel {

// The user's sender setting: where replies to the mails the server sends for the user go. The
// mails themselves always leave through the firm's mail server.
struct AbsenderInfo
{
    QString anmeldeAdresse;          // the address the user signs in with
    QString antwortAdresse;          // the own reply-to address; empty means the sign-in address
    std::optional<QString> wirksam;  // where replies to the user actually go; absent when none
    QString vorgabe = QStringLiteral("firma"); // the default choice: "firma" or "ich"
    QString firmaAdresse;            // the firm's sender address

    // "vorgabe" is "ich" only when the server sends exactly that; an empty "wirksam" is absent.
    static AbsenderInfo fromJson(const JsonWert &json);

    friend bool operator==(const AbsenderInfo &, const AbsenderInfo &) = default;
};

} // namespace quorvel

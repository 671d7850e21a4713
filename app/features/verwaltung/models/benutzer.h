#pragma once

#include "verwaltung_werte.h"

#include "core/json/jsonwert.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

// One user account of the firm.
struct Benutzer
{
    qint64 id = 0;
    QString name;
    QString email; // also the sign-in name
    QString role;
    QString phone;
    bool isActive = false;
    std::optional<QString> lastLoginAt;
    QString mailReply;            // empty: replies go to the sign-in address
    QString mailAntwort = QStringLiteral("firma"); // "ich" or "firma"

    // Throws a FormatFehler without a numeric id. Every "mail_antwort" but exactly "ich" reads
    // as "firma".
    static Benutzer fromJson(const JsonObjekt &json);

    // The last sign-in for the list: "nie", the German date, or date and time (a time with a
    // zone in local time).
    QString zuletztText() const;
};

// The answer of the user list: the users, the roles with their labels and descriptions (the
// built-in ones when the server sends none) and the id of the signed-in user (0 when missing).
struct BenutzerListe
{
    QList<Benutzer> benutzer;
    TextPaare rollen;
    TextPaare rollenText;
    qint64 ich = 0;

    // An entry that is no object fails the whole list, as a user without id does.
    static BenutzerListe fromJson(const JsonObjekt &json);
};

// What the user form is opened with: the roles it offers, the user (none for a new one) and the
// start password the server suggests.
struct BenutzerFormDaten
{
    TextPaare rollen;
    std::optional<Benutzer> benutzer;
    QString vorschlag;

    static BenutzerFormDaten fromJson(const JsonObjekt &json);
};

} // namespace quorvel

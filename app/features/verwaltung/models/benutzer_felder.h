#pragma once

#include "benutzer.h"

#include "core/json/jsonwert.h"

#include <QString>

namespace quorvel {

// The values of the user form, as it holds and sends them. The form keeps the set it started
// with; its leave check compares the current values with it.
struct BenutzerFelder
{
    QString name;
    QString phone;
    QString email;
    QString role;
    QString password;
    bool aktiv = true;
    QString mailReply;
    QString mailAntwort;

    // A new user: role "disposition", the suggested password, active, replies to the firm.
    static BenutzerFelder neu(const QString &vorschlag);
    // A stored user with an empty password.
    static BenutzerFelder aus(const Benutzer &benutzer);

    // The body of a save, all values as texts; "is_active" only when active.
    JsonObjekt nutzlast() const;
    bool gleichWie(const BenutzerFelder &andere) const { return *this == andere; }

    friend bool operator==(const BenutzerFelder &, const BenutzerFelder &) = default;
};

} // namespace quorvel

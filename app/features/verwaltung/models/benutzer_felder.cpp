/*
 * Builds the form's values for a new or a stored user and turns them into the body of a save;
 * neu() or aus() comes first, nutzlast() last.
 */
#include "benutzer_felder.h"

namespace quorvel {

BenutzerFelder BenutzerFelder::neu(const QString &vorschlag)
{
    BenutzerFelder f;
    f.role = QStringLiteral("disposition");
    f.password = vorschlag;
    f.aktiv = true;
    f.mailAntwort = QStringLiteral("firma");
    return f;
}

BenutzerFelder BenutzerFelder::aus(const Benutzer &benutzer)
{
    BenutzerFelder f;
    f.name = benutzer.name;
    f.phone = benutzer.phone;
    f.email = benutzer.email;
    f.role = benutzer.role;
    f.aktiv = benutzer.isActive;
    f.mailReply = benutzer.mailReply;
    f.mailAntwort = benutzer.mailAntwort;
    return f;
}

JsonObjekt BenutzerFelder::nutzlast() const
{
    // The password goes along even when empty, as it is after aus() until one is typed.
    JsonObjekt body{{QStringLiteral("name"), name},         {QStringLiteral("phone"), phone},
                    {QStringLiteral("email"), email},       {QStringLiteral("role"), role},
                    {QStringLiteral("password"), password}};
    // An inactive user is told by the missing key, never by "0".
    if (aktiv)
        body.setze(QStringLiteral("is_active"), QStringLiteral("1"));
    body.setze(QStringLiteral("mail_reply"), mailReply);
    body.setze(QStringLiteral("mail_antwort"), mailAntwort);
    return body;
}

} // namespace quorvel

/*
 * Reads the server's JSON for user accounts into plain values: a single user, the answer behind
 * the list and the answer behind the form. List and form both go through Benutzer::fromJson, so a
 * user object without a numeric id makes either of them throw, while missing roles fall back to
 * the built-in pairs.
 */
#include "benutzer.h"

#include "rollen.h"

#include "core/format.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// The server's pairs, or the built-in ones when it sends none.
TextPaare paareOder(const JsonWert &wert, TextPaare (*eingebaut)())
{
    TextPaare paare = textPaare(wert);
    // An empty result counts as nothing sent and is replaced as a whole; sent pairs are never
    // mixed with built-in ones.
    return paare.isEmpty() ? eingebaut() : paare;
}

} // namespace

Benutzer Benutzer::fromJson(const JsonObjekt &json)
{
    Benutzer b;
    b.id = parse::requireInt(json["id"], QStringLiteral("id"));
    b.name = textVon(json, "name");
    b.email = textVon(json, "email");
    b.role = textVon(json, "role");
    b.phone = textVon(json, "phone");
    b.isActive = parse::asBool(json["is_active"]);
    b.lastLoginAt = parse::asText(json["last_login_at"]);
    b.mailReply = textVon(json, "mail_reply");
    b.mailAntwort = textVon(json, "mail_antwort") == QLatin1String("ich") ? QStringLiteral("ich") : QStringLiteral("firma");
    return b;
}

QString Benutzer::zuletztText() const
{
    // An empty text counts as no sign-in, just like a missing one.
    if (!lastLoginAt || lastLoginAt->isEmpty())
        return QStringLiteral("nie");
    return format::zeitpunkt(lastLoginAt);
}

BenutzerListe BenutzerListe::fromJson(const JsonObjekt &json)
{
    BenutzerListe liste;
    liste.benutzer = parse::asJedesVon<Benutzer>(json["benutzer"]);
    liste.rollen = paareOder(json["rollen"], eingebauteRollen);
    liste.rollenText = paareOder(json["rollen_text"], eingebauteRollenTexte);
    liste.ich = parse::asInt(json["ich"]).value_or(0);
    return liste;
}

BenutzerFormDaten BenutzerFormDaten::fromJson(const JsonObjekt &json)
{
    BenutzerFormDaten daten;
    daten.rollen = paareOder(json["rollen"], eingebauteRollen);
    // Anything but an object leaves the user unset, as for a new one.
    if (json["benutzer"].isMap())
        daten.benutzer = Benutzer::fromJson(parse::asMap(json["benutzer"]));
    daten.vorschlag = textVon(json, "vorschlag");
    return daten;
}

} // namespace quorvel

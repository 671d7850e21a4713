/*
 * Turns the server's answer into the mailbox from the top down: the mailbox reads its sections, a
 * section its mails, a mail its attachments. Only a mail's id is demanded; other texts fall back
 * to an empty string or stay unset.
 */
#include "postfach.h"

#include "core/parse.h"

#include <algorithm>

namespace quorvel {

namespace {

QString postfachText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

} // namespace

PostfachMail PostfachMail::fromJson(const JsonObjekt &json)
{
    PostfachMail m;
    m.id = parse::requireInt(json["id"], QStringLiteral("id"));
    m.createdAt = postfachText(json["created_at"]);
    m.subject = postfachText(json["subject"]);
    m.recipients = postfachText(json["recipients"]);
    m.recipientsCc = parse::asText(json["recipients_cc"]);
    m.recipientsBcc = parse::asText(json["recipients_bcc"]);
    m.userName = parse::asText(json["user_name"]);
    m.ok = parse::asBool(json["ok"]);
    m.error = parse::asText(json["error"]);
    m.body = postfachText(json["body"]);
    m.buttonLabel = parse::asText(json["button_label"]);
    m.buttonUrl = parse::asText(json["button_url"]);
    for (const JsonObjekt &a : parse::asMapList(json["anhang"]))
        m.anhang.append({postfachText(a["name"]), postfachText(a["datei"])});
    return m;
}

PostfachBereich PostfachBereich::fromJson(const JsonObjekt &json)
{
    return {postfachText(json["titel"]), parse::asListeVon<PostfachMail>(json["mails"])};
}

bool Postfach::leer() const
{
    // Goes by the mails and not by `anzahl`. all_of is true for an empty range, so a mailbox
    // without sections is empty too; sections with 0 and 1 mails are not.
    return std::all_of(bereiche.begin(), bereiche.end(), [](const PostfachBereich &b) { return b.mails.isEmpty(); });
}

Postfach Postfach::fromJson(const JsonObjekt &json)
{
    Postfach p;
    // The server's own number, not a count of the mails read below; 0 when it is missing.
    p.anzahl = parse::asInt(json["anzahl"]).value_or(0);
    p.bereiche = parse::asListeVon<PostfachBereich>(json["bereiche"]);
    return p;
}

} // namespace quorvel

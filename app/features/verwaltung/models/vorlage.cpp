/*
 * Reads mail templates and their choices from the server's JSON and turns the form's fields back
 * into a request body. The list and the form answer both carry the choices at their top level, so
 * one reader serves both. For editing, a template becomes plain form values first, and those
 * values produce the payload.
 */
#include "vorlage.h"

#include "core/parse.h"

namespace quorvel {

Vorlage Vorlage::fromJson(const JsonObjekt &json)
{
    Vorlage v;
    v.id = parse::asInt(json["id"]);
    v.name = textVon(json, "name");
    v.docType = parse::asText(json["doc_type"]);
    v.subject = textVon(json, "subject");
    v.body = textVon(json, "body");
    v.isDefault = parse::asBool(json["is_default"]);
    v.sortOrder = parse::asInt(json["sort_order"]).value_or(0);
    return v;
}

VorlagenAuswahl VorlagenAuswahl::fromJson(const JsonObjekt &json)
{
    VorlagenAuswahl a;
    a.arten = textPaare(json["arten"]);
    for (const JsonWert &art : parse::asList(json["zumietarten"]))
        a.zumietarten.append(parse::asText(art).value_or(QString()));
    a.platzhalter = textPaare(json["platzhalter"]);
    a.platzhalterZumiete = textPaare(json["platzhalter_zumiete"]);
    return a;
}

const TextPaare &VorlagenAuswahl::platzhalterFuer(const std::optional<QString> &art) const
{
    // The result refers to a member of this object, so the object must outlive the caller's use of
    // it.
    return art && zumietarten.contains(*art) ? platzhalterZumiete : platzhalter;
}

QString VorlagenAuswahl::artLabel(const QString &art) const
{
    return textFuer(arten, art).value_or(art);
}

VorlagenListe VorlagenListe::fromJson(const JsonObjekt &json)
{
    VorlagenListe liste;
    for (const JsonWert &eintrag : parse::asList(json["vorlagen"]))
        liste.vorlagen.append(Vorlage::fromJson(parse::asMap(eintrag)));
    // The choices stand beside "vorlagen" in the same object, hence the whole answer is passed on.
    liste.auswahl = VorlagenAuswahl::fromJson(json);
    return liste;
}

VorlageFormDaten VorlageFormDaten::fromJson(const JsonObjekt &json)
{
    return {Vorlage::fromJson(parse::asMap(json["vorlage"])), VorlagenAuswahl::fromJson(json)};
}

VorlageFelder VorlageFelder::aus(const Vorlage &vorlage)
{
    // The values are matched by position, so their order must follow the member declarations of
    // VorlageFelder.
    return {vorlage.name,         vorlage.docType.value_or(QString()), vorlage.subject, vorlage.body,
            vorlage.isDefault,    QString::number(vorlage.sortOrder)};
}

JsonObjekt VorlageFelder::nutzlast() const
{
    JsonObjekt koerper{{QStringLiteral("name"), name},
                    {QStringLiteral("doc_type"), docType},
                    {QStringLiteral("subject"), subject},
                    {QStringLiteral("body"), body}};
    if (isDefault)
        koerper.setze(QStringLiteral("is_default"), QStringLiteral("1"));
    // Goes out as the typed text, with no number check here.
    koerper.setze(QStringLiteral("sort_order"), sortOrder);
    return koerper;
}

} // namespace quorvel

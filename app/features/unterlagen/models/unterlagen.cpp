/*
 * Turns the server's JSON into the values the documents and photos page works with.
 * UnterlagenStand::fromJson takes the whole answer and builds its lists through the fromJson of
 * Unterlage and Foto. The id is the one required field, since later calls address the entry by it;
 * other fields fall back to a default or stay unset.
 */
#include "unterlagen.h"

#include "core/parse.h"

namespace quorvel::unterlagen {

namespace {

// For fields where a missing text and an empty one mean the same; the optional fields call
// parse::asText directly and keep the difference.
QString text(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

} // namespace

Unterlage Unterlage::fromJson(const JsonObjekt &json)
{
    Unterlage u;
    u.id = parse::requireInt(json["id"], QStringLiteral("id"));
    u.kind = parse::asText(json["kind"]).value_or(QStringLiteral("sonstiges"));
    u.title = text(json["title"]);
    u.note = parse::asText(json["note"]);
    u.fileName = text(json["file_name"]);
    u.groesse = text(json["groesse"]);
    u.crewVisible = parse::asBool(json["crew_visible"]);
    return u;
}

// An empty name counts as missing. As fromJson trims crewName, one made of blanks is empty here
// and ends as "unbekannt".
QString Foto::wer() const
{
    if (uploaderName && !uploaderName->isEmpty())
        return *uploaderName;
    if (crewName && !crewName->isEmpty())
        return *crewName;
    return QStringLiteral("unbekannt");
}

Foto Foto::fromJson(const JsonObjekt &json)
{
    Foto f;
    f.id = parse::requireInt(json["id"], QStringLiteral("id"));
    f.fileName = text(json["file_name"]);
    f.groesse = text(json["groesse"]);
    // 0 stands for an unknown size; the tile then leaves the dimensions out.
    f.width = parse::asInt(json["width"]).value_or(0);
    f.height = parse::asInt(json["height"]).value_or(0);
    f.origFormat = parse::asText(json["orig_format"]);
    f.hatVorschau = parse::asBool(json["hat_vorschau"]);
    f.convertNote = parse::asText(json["convert_note"]);
    f.takenAt = parse::asText(json["taken_at"]);
    f.createdAt = parse::asText(json["created_at"]);
    f.uploaderName = parse::asText(json["uploader_name"]);
    // Trimmed only when present, so a missing name stays unset instead of becoming an empty text.
    if (const auto crew = parse::asText(json["crew_name"]))
        f.crewName = crew->trimmed();
    f.note = parse::asText(json["note"]);
    f.abgeholt = parse::asBool(json["abgeholt"]);
    f.rightsOk = parse::asBool(json["rights_ok"]);
    f.rightsAt = parse::asText(json["rights_at"]);
    return f;
}

UnterlagenStand UnterlagenStand::fromJson(const JsonWert &json)
{
    UnterlagenStand s;
    s.darfBearbeiten = parse::asBool(json["darf_bearbeiten"]);
    s.maxUpload = text(json["max_upload"]);
    for (const JsonObjekt &art : parse::asMapList(json["arten"]))
        s.arten.append({text(art["wert"]), text(art["text"])});
    s.unterlagen = parse::asListeVon<Unterlage>(json["unterlagen"]);
    s.fotos = parse::asListeVon<Foto>(json["fotos"]);
    s.fotoHinweis = text(json["foto_hinweis"]);
    s.uploadLink = parse::asText(json["upload_link"]);
    s.meldungen = kosten::meldungenAus(json["meldungen"]);
    return s;
}

} // namespace quorvel::unterlagen

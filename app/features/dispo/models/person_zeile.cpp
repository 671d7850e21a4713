/*
 * Carries a person of the project between the server's contact map, the edited row and the save
 * request. fromJson reads a row, schluessel gives a text by which two states of it can be
 * compared, and personenNutzlast picks the rows to send. The name alone decides whether a row
 * counts as empty, so fromJson has to note which stored persons came without one.
 */
#include "person_zeile.h"

#include "core/parse.h"

#include <QStringList>

namespace quorvel {

namespace {

QString personText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

// The first ten characters of a date text; shorter texts are no date.
std::optional<QString> personDatum(const JsonWert &wert)
{
    const QString t = personText(wert);
    if (t.size() < 10)
        return std::nullopt;
    // Cuts off a time of day: "2026-05-09T08:00" gives "2026-05-09".
    return t.left(10);
}

// The request writes an unset flag as the empty text, not as "0".
QString personFlagge(bool an)
{
    return an ? QStringLiteral("1") : QString();
}

QString personWahr(bool an)
{
    return an ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PersonZeile PersonZeile::fromJson(const JsonWert &json)
{
    PersonZeile z;
    z.id = parse::asInt(json["id"]).value_or(0);
    z.funktion = personText(json["role"]);
    z.vorname = personText(json["first_name"]);
    z.name = personText(json["name"]);
    z.firma = personText(json["company"]);
    z.festnetz = personText(json["phone"]);
    z.mobil = personText(json["mobile"]);
    z.email = personText(json["email"]);
    z.notizen = personText(json["notes"]);
    z.von = personDatum(json["date_from"]);
    z.bis = personDatum(json["date_to"]);
    z.zeigePortal = parse::asBool(json["show_portal"]);
    z.zeigeLieferschein = parse::asBool(json["show_delivery"]);
    // Needs id and name, so it comes after both. It is fixed at reading, because later a name that
    // was missing and one the user emptied look the same.
    z.ohneNamenGespeichert = z.id > 0 && z.leer();
    return z;
}

// Must agree with unberuehrt, which expects the portal flag set and the rest at its defaults;
// otherwise a fresh row would count as edited.
PersonZeile PersonZeile::leereZeile()
{
    PersonZeile z;
    z.zeigePortal = true;
    return z;
}

JsonObjekt PersonZeile::toJson() const
{
    return JsonObjekt{{QStringLiteral("id"), QString::number(id)},
                      {QStringLiteral("role"), funktion},
                      {QStringLiteral("first_name"), vorname},
                      {QStringLiteral("name"), name},
                      {QStringLiteral("company"), firma},
                      {QStringLiteral("phone"), festnetz},
                      {QStringLiteral("mobile"), mobil},
                      {QStringLiteral("email"), email},
                      {QStringLiteral("notes"), notizen},
                      {QStringLiteral("date_from"), von.value_or(QString())},
                      {QStringLiteral("date_to"), bis.value_or(QString())},
                      {QStringLiteral("show_portal"), personFlagge(zeigePortal)},
                      {QStringLiteral("show_delivery"), personFlagge(zeigeLieferschein)}};
}

// The separator keeps neighbouring values apart: without it "ab", "c" and "a", "bc" would give the
// same key.
QString PersonZeile::schluessel() const
{
    return QStringList{QString::number(id), funktion, vorname, name, firma, festnetz, mobil, email,
                       von.value_or(QString()), bis.value_or(QString()), personWahr(zeigePortal), personWahr(zeigeLieferschein)}
        .join(QChar(0x0001));
}

bool PersonZeile::leer() const
{
    return name.trimmed().isEmpty();
}

bool PersonZeile::unberuehrt() const
{
    for (const QString *t : {&funktion, &vorname, &name, &firma, &festnetz, &mobil, &email}) {
        if (!t->trimmed().isEmpty())
            return false;
    }
    return id == 0 && !von && !bis && zeigePortal && !zeigeLieferschein;
}

namespace unterlagen_inhalt {

JsonListe personenNutzlast(const QList<PersonZeile> &zeilen)
{
    JsonListe liste;
    for (const PersonZeile &z : zeilen) {
        // A person stored without a name stays; a name the user emptied removes the person.
        if (!z.leer() || z.ohneNamenGespeichert)
            liste.append(z.toJson());
    }
    return liste;
}

} // namespace unterlagen_inhalt

} // namespace quorvel

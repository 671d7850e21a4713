/*
 * Builds the freelancer models from JSON and derives the texts shown for them. Parsing is lenient
 * except for a freelancer's id: other missing values become empty texts, absent optionals or
 * defaults. Trades, skills and absences stay raw JSON objects inside the freelancer, and functions
 * such as abwesenheiten() interpret them on request. Codes are translated through label tables,
 * with a fallback for those not listed.
 */
#include "freelancer.h"

#include "core/format.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// Merges a missing text with an empty one, for fields where the difference does not matter; fields
// that must keep it use parse::asText directly.
QString freelancerText(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

} // namespace

// An unlisted code is returned as it is, so a status that the table lacks still shows up; only an
// empty code becomes the dash.
QString freelancerStatusText(const QString &code)
{
    if (code.isEmpty())
        return format::strich.toString();
    for (const CodeLabel &s : freelancerStatusListe) {
        if (s.code == code)
            return s.label.toString();
    }
    return code;
}

// Unlike a status, a level outside the table gives an empty text, not its number.
QString skillStufenText(qint64 stufe)
{
    for (const auto &[wert, label] : skillStufen) {
        if (wert == stufe)
            return label.toString();
    }
    return QString();
}

Freelancer Freelancer::fromJson(const JsonWert &json)
{
    Freelancer f;
    // The one required value: without it the whole parse fails, so a Freelancer read from JSON has
    // the id that the request paths are built from.
    f.id = parse::requireInt(json["id"], QStringLiteral("id"));
    f.firstName = freelancerText(json["first_name"]);
    f.lastName = freelancerText(json["last_name"]);
    f.serverName = parse::asText(json["name"]);
    f.status = freelancerText(json["status"]);
    f.company = parse::asText(json["company"]);
    f.email = parse::asText(json["email"]);
    f.phone = parse::asText(json["phone"]);
    f.street = parse::asText(json["street"]);
    f.zip = parse::asText(json["zip"]);
    f.city = parse::asText(json["city"]);
    f.licence = parse::asText(json["licence"]);
    f.licenceNote = parse::asText(json["licence_note"]);
    f.vehicles = parse::asText(json["vehicles"]);
    f.notes = parse::asText(json["notes"]);
    f.lastLoginAt = parse::asText(json["last_login_at"]);
    f.birthdate = parse::asText(json["birthdate"]);
    f.vatId = parse::asText(json["vat_id"]);
    f.createdAt = parse::asText(json["created_at"]);
    // Only a key that is present overwrites the field's initial value.
    if (json.enthaelt("hat_passwort"))
        f.hatPasswort = parse::asBool(json["hat_passwort"]);
    f.gewerke = parse::asMapList(json["gewerke"]);
    f.skills = parse::asMapList(json["skills"]);
    f.abwesenheiten = parse::asMapList(json["abwesenheiten"]);
    f.roh = json.toMap();
    return f;
}

QString Freelancer::name() const
{
    return anzeigeName(id, firstName, lastName, serverName);
}

QString Freelancer::anzeigeName(qint64 id, const QString &vorname, const QString &nachname,
                                const std::optional<QString> &serverName)
{
    // Trimming covers a missing half: "Eva" without a last name gives "Eva", and two empty names
    // leave nothing, which leads on to the server's name and then to "Ohne Namen (#12)" for id 12.
    const QString voll = (vorname + QLatin1Char(' ') + nachname).trimmed();
    if (!voll.isEmpty())
        return voll;
    if (serverName)
        return *serverName;
    return QStringLiteral("Ohne Namen (#%1)").arg(id);
}

// Puts the last name first, as in "Muster, Eva". Without a last name the server's name takes
// precedence over a lone first name; name() is reached only when both are missing and then gives
// the first name or the placeholder.
QString Freelancer::listenName() const
{
    if (!lastName.isEmpty())
        return firstName.isEmpty() ? lastName : lastName + QStringLiteral(", ") + firstName;
    if (serverName)
        return *serverName;
    return name();
}

QStringList Freelancer::gewerkMitSatz() const
{
    QStringList texte;
    for (const JsonObjekt &gewerk : gewerke) {
        const QString name = freelancerText(gewerk["name"]);
        // Nameless trades are skipped, so positions in the result need not match those in
        // `gewerke`.
        if (name.isEmpty())
            continue;
        const std::optional<double> satz = parse::asDouble(gewerk["day_rate"]);
        // The rate is tested for presence, not for its value: 350 gives "Maler · 350 €", a rate of
        // 0 still gets its suffix, and no rate leaves the bare name.
        texte.append(satz ? name + QStringLiteral(" · ") + format::zahl(satz, 0) + QStringLiteral(" €") : name);
    }
    return texte;
}

FreelancerListe FreelancerListe::fromJson(const JsonWert &json)
{
    FreelancerListe liste;
    for (const JsonWert &eintrag : parse::asList(json["freelancer"])) {
        // Entries that are no objects are passed over, but an object without a numeric id makes
        // the whole list fail.
        if (eintrag.isMap())
            liste.freelancer.append(Freelancer::fromJson(eintrag));
    }
    liste.gewerke = parse::asMapList(json["gewerke"]);
    liste.wartend = parse::asInt(json["wartend"]).value_or(0);
    return liste;
}

// Works on a copy and leaves this filter as it was. An absent value in `aenderung` means "keep",
// so clearing needs its own flag, which wins when a new value is given as well. The search text
// has no such flag because an empty text clears it.
FreelancerFilter FreelancerFilter::mit(const Aenderung &aenderung) const
{
    FreelancerFilter neu = *this;
    if (aenderung.suche)
        neu.suche = *aenderung.suche;
    if (aenderung.statusLoeschen)
        neu.status.reset();
    else if (aenderung.status)
        neu.status = aenderung.status;
    if (aenderung.gewerkLoeschen)
        neu.gewerk.reset();
    else if (aenderung.gewerk)
        neu.gewerk = aenderung.gewerk;
    return neu;
}

Abwesenheit Abwesenheit::fromJson(const JsonObjekt &json)
{
    Abwesenheit a;
    // A missing id becomes 0 here instead of failing, so one incomplete absence does not block the
    // others.
    a.id = parse::asInt(json["id"]).value_or(0);
    a.dateFrom = freelancerText(json["date_from"]);
    a.dateTo = freelancerText(json["date_to"]);
    a.reason = parse::asText(json["reason"]);
    a.note = parse::asText(json["note"]);
    a.source = parse::asText(json["source"]);
    return a;
}

QString Abwesenheit::grundText() const
{
    if (!reason)
        return format::strich.toString();
    for (const CodeLabel &g : abwesenheitsGruende) {
        if (g.code == *reason)
            return g.label.toString();
    }
    return *reason;
}

// Parses the raw entries anew on each call and keeps their order; changing the result does not
// touch the freelancer.
QList<Abwesenheit> abwesenheiten(const Freelancer &freelancer)
{
    QList<Abwesenheit> liste;
    for (const JsonObjekt &eintrag : freelancer.abwesenheiten)
        liste.append(Abwesenheit::fromJson(eintrag));
    return liste;
}

// Absent means that there was no invitation object at all; an object without a message still
// counts as an invitation, with an empty text. Callers rely on this to choose their fallback.
std::optional<Einladung> Einladung::aus(const JsonWert &wert)
{
    if (!wert.isMap())
        return std::nullopt;
    return Einladung{freelancerText(wert["meldung"])};
}

} // namespace quorvel

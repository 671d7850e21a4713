/*
 * Reads a crew demand with its working times from JSON and derives the texts that show its title,
 * its status and who fills it. Dates and times stay the texts the server sent; nothing here parses
 * or compares them. Only the id is indispensable, and other missing fields end up empty or absent.
 */
#include "bedarf.h"

#include "core/parse.h"

namespace quorvel {

BedarfZeit BedarfZeit::fromJson(const JsonWert &json)
{
    BedarfZeit z;
    z.start = parse::asText(json["start"]).value_or(QString());
    z.end = parse::asText(json["end"]).value_or(QString());
    z.note = parse::asText(json["note"]);
    return z;
}

// All three members are written in every case; an absent note goes out as "".
JsonWert BedarfZeit::toJson() const
{
    return JsonWert::objekt({{QStringLiteral("start"), start},
                             {QStringLiteral("end"), end},
                             {QStringLiteral("note"), note.value_or(QString())}});
}

QString bedarfStatusText(const QString &code)
{
    static const std::pair<QStringView, QStringView> labels[] = {
        {u"offen", u"Offen"}, {u"angefragt", u"Angefragt"}, {u"besetzt", u"Besetzt"}, {u"abgesagt", u"Abgesagt"}};
    for (const auto &[c, label] : labels) {
        if (c == code)
            return label.toString();
    }
    // An unlisted code is shown as it is, so a new status stays visible instead of turning blank.
    return code;
}

Bedarf Bedarf::fromJson(const JsonWert &json)
{
    Bedarf b;
    for (const auto &[tag, wert] : parse::asMap(json["zeiten"])) {
        // A day whose value is no object is dropped without an error.
        if (wert.isMap())
            b.zeiten.append({tag, BedarfZeit::fromJson(wert)});
    }
    // The only field whose absence throws, which is what PersonalRepository::_mitTagen uses as its
    // check.
    b.id = parse::requireInt(json["id"], QStringLiteral("id"));
    b.title = parse::asText(json["title"]).value_or(QString());
    b.status = parse::asText(json["status"]).value_or(QString());
    b.notes = parse::asText(json["notes"]);
    b.dateFrom = parse::asText(json["date_from"]);
    b.dateTo = parse::asText(json["date_to"]);
    b.days = parse::asDouble(json["days"]);
    b.tradeId = parse::asInt(json["trade_id"]);
    b.tradeName = parse::asText(json["trade_name"]);
    b.crewId = parse::asInt(json["crew_id"]);
    b.crewName = parse::asText(json["crew_name"]);
    b.crewEmail = parse::asText(json["crew_email"]);
    b.extFirstName = parse::asText(json["ext_first_name"]);
    b.extName = parse::asText(json["ext_name"]);
    b.extEmail = parse::asText(json["ext_email"]);
    b.extPhone = parse::asText(json["ext_phone"]);
    b.extCompany = parse::asText(json["ext_company"]);
    b.agreedRate = parse::asDouble(json["agreed_rate"]);
    b.projectName = parse::asText(json["project_name"]);
    b.projectNumber = parse::asText(json["project_number"]);
    b.location = parse::asText(json["location"]);
    // An unreadable entry becomes "" and is not skipped, so the list keeps its length and
    // positions.
    for (const JsonWert &eintrag : parse::asList(json["bezug"]))
        b.bezug.append(parse::asText(eintrag).value_or(QString()));
    // Keeps the whole object, including members that have no field of their own here.
    b.roh = parse::asMap(json);
    return b;
}

QString bedarfTitel(const Bedarf &bedarf)
{
    return bedarf.title.isEmpty() ? QStringLiteral("(ohne Bezeichnung)") : bedarf.title;
}

// The surname alone decides: with just a first name or a company the demand does not count as
// filled externally.
bool Bedarf::istExternBesetzt() const
{
    return extName && !extName->isEmpty();
}

QString Bedarf::externName() const
{
    QStringList teile;
    if (extFirstName)
        teile.append(*extFirstName);
    if (extName)
        teile.append(*extName);
    // Trimming removes the blank that an empty part leaves behind: "" and "Muster" join to "
    // Muster" and end as "Muster".
    return teile.join(QLatin1Char(' ')).trimmed();
}

QString Bedarf::besetztMit() const
{
    // A crew name takes precedence, so external details are shown only without one.
    if (crewName)
        return *crewName;
    if (istExternBesetzt())
        return externName() + QStringLiteral(" (extern)");
    return QStringLiteral("noch offen");
}

} // namespace quorvel

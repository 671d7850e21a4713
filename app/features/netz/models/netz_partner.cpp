/*
 * Reads the answers about partner firms and turns codes into display texts.
 * NetzPartnerStand::fromJson() does the main work: it gathers the visibility levels, the suggested
 * customer records by partner and four lists of rows, which zeilen() builds. No value is required,
 * so a partial answer yields defaults and empty lists. A row keeps its level as a key; stufeText()
 * finds the label among the levels of the state.
 */
#include "netz_partner.h"

#include "core/parse.h"

namespace quorvel {

namespace {

QString text(const JsonWert &wert, const QString &vorgabe = {})
{
    return parse::asText(wert).value_or(vorgabe);
}

QList<NetzPartnerZeile> zeilen(const JsonWert &liste)
{
    QList<NetzPartnerZeile> ergebnis;
    // asMap turns an entry that is no object into an empty one, so it still gives a row, with id 0
    // and status "keine".
    for (const JsonWert &eintrag : parse::asList(liste))
        ergebnis.append(NetzPartnerZeile::fromJson(parse::asMap(eintrag)));
    return ergebnis;
}

} // namespace

QString netzBeziehungText(const QString &status)
{
    if (status == u"eingeladen_von_uns")
        return QStringLiteral("Von uns eingeladen");
    if (status == u"eingeladen_von_ihnen")
        return QStringLiteral("Einladung an uns");
    if (status == u"verbunden")
        return QStringLiteral("Verbunden");
    if (status == u"abgelehnt")
        return QStringLiteral("Abgelehnt");
    if (status == u"geloest")
        return QStringLiteral("Gelöst");
    // The comparisons are exact, so "Verbunden" with a capital ends here as well.
    return QStringLiteral("Keine Verbindung");
}

QString NetzPartnerZeile::ortMitPlz() const
{
    if (plz.isEmpty())
        return ort;
    if (ort.isEmpty())
        return plz;
    return plz + u' ' + ort;
}

NetzPartnerZeile NetzPartnerZeile::fromJson(const JsonWert &json)
{
    NetzPartnerZeile z;
    z.id = parse::asInt(json["id"]).value_or(0);
    z.netzFirmaId = parse::asInt(json["netz_firma_id"]).value_or(0);
    z.name = text(json["name"]);
    z.ort = text(json["ort"]);
    z.plz = text(json["plz"]);
    z.ustId = text(json["ust_id"]);
    // The member's own initial value serves as the default, so "keine" and "ampel" need no second
    // mention here.
    z.status = text(json["status"], z.status);
    z.sichtstufe = text(json["sichtstufe"], z.sichtstufe);
    z.gesperrt = parse::asBool(json["gesperrt"]);
    z.kundeId = parse::asInt(json["customer_id"]);
    z.kundeNummer = parse::asText(json["kunde_nummer"]);
    z.kundeName = parse::asText(json["kunde_name"]);
    return z;
}

KartenVorschlag KartenVorschlag::fromJson(const JsonWert &json)
{
    return {parse::asInt(json["id"]).value_or(0), text(json["company"])};
}

LieferantImNetz LieferantImNetz::fromJson(const JsonWert &json)
{
    LieferantImNetz l;
    l.firmaId = parse::asInt(json["firma_id"]).value_or(0);
    l.name = text(json["name"]);
    l.ort = text(json["ort"]);
    l.kundeNummer = text(json["kunde_nummer"]);
    l.kundeName = text(json["kunde_name"]);
    return l;
}

VerzeichnisTreffer VerzeichnisTreffer::fromJson(const JsonWert &json)
{
    VerzeichnisTreffer t;
    t.firmaId = parse::asInt(json["firma_id"]).value_or(0);
    t.name = text(json["name"]);
    t.ort = text(json["ort"]);
    t.status = text(json["status"], t.status);
    t.gesperrt = parse::asBool(json["gesperrt"]);
    return t;
}

std::optional<QString> NetzPartnerStand::stufeText(const QString &schluessel) const
{
    for (const auto &[stufe, label] : sichtstufen) {
        if (stufe == schluessel)
            return label;
    }
    return std::nullopt;
}

NetzPartnerStand NetzPartnerStand::fromJson(const JsonWert &json)
{
    NetzPartnerStand s;
    for (const auto &[schluessel, wert] : parse::asMap(json["sichtstufen"]))
        s.sichtstufen.append({schluessel, text(wert, schluessel)});
    for (const auto &[schluessel, wert] : parse::asMap(json["karten"])) {
        bool zahl = false;
        const qint64 partner = schluessel.toLongLong(&zahl);
        // toLongLong gives 0 on failure, so without the test a key such as "x" would file its
        // suggestions under partner 0. Numbers too large for 64 bits are dropped in the same way.
        if (!zahl)
            continue;
        QList<KartenVorschlag> vorschlaege;
        for (const JsonWert &eintrag : parse::asList(wert))
            vorschlaege.append(KartenVorschlag::fromJson(parse::asMap(eintrag)));
        // insert replaces: the keys "7" and "07" name the same partner, and the one read later
        // wins.
        s.karten.insert(partner, vorschlaege);
    }
    s.beigetreten = parse::asBool(json["beigetreten"]);
    s.darfManage = parse::asBool(json["darf_manage"]);
    // A missing "listen" reads as null and so do its members, which gives four empty lists; leer()
    // is then true.
    const JsonWert &listen = json["listen"];
    s.verbunden = zeilen(listen["verbunden"]);
    s.anUns = zeilen(listen["an_uns"]);
    s.vonUns = zeilen(listen["von_uns"]);
    s.gesperrt = zeilen(listen["gesperrt"]);
    // An empty text would tell the user nothing: it reads as absent.
    s.spiegelFehler = parse::asText(json["spiegel_fehler"]);
    return s;
}

} // namespace quorvel

/*
 * Reads the answer to an insert into typed values and words the message shown for it. fromJson
 * fills the result, with defaults for most numbers and texts that are missing; meldung later only
 * reads those fields and joins the parts that apply.
 */
#include "einfuegeergebnis.h"

#include "core/format.h"
#include "core/parse.h"
#include "features/projekte/models/projekt.h"

#include <QStringList>

namespace quorvel {

KnappesTeil KnappesTeil::fromJson(const JsonWert &json)
{
    return {parse::asText(json["name"]).value_or(QString()), parse::asInt(json["frei"]).value_or(0),
            parse::asInt(json["menge"]).value_or(0)};
}

ZubehoerVorschlag ZubehoerVorschlag::fromJson(const JsonWert &json)
{
    // A missing menge suggests one piece, while frei stays optional so that an unknown stock
    // differs from 0 free.
    return {parse::asInt(json["id"]).value_or(0), parse::asText(json["name"]).value_or(QString()),
            parse::asInt(json["menge"]).value_or(1), parse::asInt(json["frei"])};
}

EinfuegeErgebnis EinfuegeErgebnis::fromJson(const JsonWert &json)
{
    EinfuegeErgebnis e;
    // An empty object counts as no position, just like a missing one.
    if (const JsonWert &position = json["position"]; position.isMap() && position.size() > 0)
        e.position = Position::fromJson(position);
    // Left without a default, because meldung takes the presence of a number, even 0, as the sign
    // of a combination.
    e.teile = parse::asInt(json["teile"]);
    for (const JsonObjekt &teil : projekt_json::listeVonMaps(json["knapp"]))
        e.knapp.append(KnappesTeil::fromJson(teil));
    for (const JsonObjekt &vorschlag : projekt_json::listeVonMaps(json["zubehoer"]))
        e.zubehoer.append(ZubehoerVorschlag::fromJson(vorschlag));
    e.zumietung = parse::asInt(json["zumietung"]).value_or(0);
    e.lieferantFehlt = parse::asBool(json["lieferant_fehlt"]);
    e.platz = parse::asText(json["platz"]);
    return e;
}

QString EinfuegeErgebnis::meldung() const
{
    // fromJson never sets this text; where it is set and not empty, it replaces the whole composed
    // message.
    if (gesetzteMeldung && !gesetzteMeldung->isEmpty())
        return *gesetzteMeldung;
    QStringList teileDerMeldung;
    teileDerMeldung.append(teile ? QStringLiteral("Kombination eingefügt, ") + format::anzahl(*teile, u"Teil", u"Teile")
                                           + QStringLiteral(" aufgelöst")
                                 : QStringLiteral("Position eingefügt"));
    if (zumietung > 0) {
        teileDerMeldung.append(QStringLiteral("%1 zugemietet").arg(zumietung));
        if (lieferantFehlt)
            teileDerMeldung.append(QStringLiteral("noch ohne Lieferanten"));
    }
    for (const KnappesTeil &t : knapp)
        teileDerMeldung.append(QStringLiteral("%1: %2 frei bei %3 gebraucht").arg(t.name, QString::number(t.frei), QString::number(t.menge)));
    if (platz == u"ende_unbekannt")
        teileDerMeldung.append(QStringLiteral("die markierte Zeile gab es nicht mehr – die neue steht am Ende"));
    // A single line with zumietung 2 and no supplier reads "Position eingefügt · 2 zugemietet ·
    // noch ohne Lieferanten".
    return teileDerMeldung.join(QStringLiteral(" · "));
}

} // namespace quorvel

/*
 * Reads the server's customer answers into models. Kunde keeps the whole object and reads its
 * values on each access, while contacts, projects and the page figures are converted once in
 * fromJson. Only the id of a Kunde is required; the other values read here fall back to a default
 * or stay empty. KundeDetail and KundenSeite build on Kunde::fromJson, so its failure ends their
 * reading too.
 */
#include "kunde.h"

#include "core/parse.h"

#include <QStringList>

namespace quorvel {

Kunde Kunde::fromJson(const JsonWert &json)
{
    Kunde k;
    k.roh = parse::asMap(json);
    k.id = parse::requireInt(k.roh["id"], QStringLiteral("id"));
    return k;
}

QString Kunde::t(QAnyStringView schluessel) const
{
    // Missing, empty and blank-only values all come out as "", so callers need a single isEmpty()
    // test.
    return parse::asText(roh[schluessel]).value_or(QString()).trimmed();
}

bool Kunde::aktiv() const
{
    return parse::asBool(roh["is_active"]);
}

bool Kunde::lieferant() const
{
    return parse::asBool(roh["is_supplier"]);
}

double Kunde::rabatt() const
{
    return parse::asDouble(roh["discount_percent"]).value_or(0.0);
}

qint64 Kunde::projekte() const
{
    return parse::asInt(roh["project_count"]).value_or(0);
}

QString Kunde::ortZeile() const
{
    // The outer trim removes the joining blank when one part is missing: only "Bonn" gives "Bonn".
    return (t("zip") + u' ' + t("city")).trimmed();
}

QString Kunde::anschrift() const
{
    QStringList zeilen;
    const QString zusatz = t("address_extra");
    if (!zusatz.isEmpty())
        zeilen.append(zusatz);
    // With the extra line "Hof", no street, the place "Bonn" and no country the lines join to
    // "Hof", an empty line, "Bonn" and an empty end; the trim removes only the end.
    zeilen << t("street") << ortZeile() << t("country");
    return zeilen.join(u'\n').trimmed();
}

std::optional<bool> Kunde::privat() const
{
    // Looked up with finde, because asBool alone would turn a missing key into false and lose the
    // difference.
    const JsonWert *wert = roh.finde("is_private");
    if (!wert)
        return std::nullopt;
    return parse::asBool(*wert);
}

QString Kunde::sprache() const
{
    const QString sprache = t("language");
    return sprache.isEmpty() ? QStringLiteral("de") : sprache;
}

KundenKontakt KundenKontakt::fromJson(const JsonWert &json)
{
    KundenKontakt k;
    // Unlike in Kunde, a contact without a readable id gets 0 and does not fail the answer.
    k.id = parse::asInt(json["id"]).value_or(0);
    const QString vorname = parse::asText(json["first_name"]).value_or(QString());
    const QString nachname = parse::asText(json["last_name"]).value_or(QString());
    k.name = (vorname + u' ' + nachname).trimmed();
    k.position = parse::asText(json["position"]);
    k.email = parse::asText(json["email"]);
    k.phone = parse::asText(json["phone"]);
    k.mobile = parse::asText(json["mobile"]);
    k.primary = parse::asBool(json["is_primary"]);
    return k;
}

KundenProjekt KundenProjekt::fromJson(const JsonWert &json)
{
    KundenProjekt p;
    p.id = parse::asInt(json["id"]).value_or(0);
    p.number = parse::asText(json["number"]).value_or(QString());
    p.name = parse::asText(json["name"]).value_or(QString());
    p.status = parse::asText(json["status"]).value_or(QString());
    p.reserveStart = parse::asText(json["reserve_start"]);
    p.reserveEnd = parse::asText(json["reserve_end"]);
    return p;
}

KundeDetail KundeDetail::fromJson(const JsonWert &json)
{
    KundeDetail d;
    // A missing "kunde" fails here in requireInt, before contacts and projects are read.
    d.kunde = Kunde::fromJson(parse::asMap(json["kunde"]));
    d.kontakte = parse::asListeVon<KundenKontakt>(json["kontakte"]);
    d.projekte = parse::asListeVon<KundenProjekt>(json["projekte"]);
    return d;
}

KundenSeite KundenSeite::fromJson(const JsonWert &json)
{
    KundenSeite s;
    s.kunden = parse::asListeVon<Kunde>(json["kunden"]);
    s.gesamt = parse::asInt(json["gesamt"]).value_or(0);
    // Without page figures the answer counts as page 1 of 1.
    s.seite = parse::asInt(json["seite"]).value_or(1);
    s.seiten = parse::asInt(json["seiten"]).value_or(1);
    return s;
}

KundeLoeschung KundeLoeschung::fromJson(const JsonWert &json)
{
    // The three values are read independently; nothing here enforces that only one of the two
    // flags is set.
    return {.geloescht = parse::asBool(json["geloescht"]),
            .stillgelegt = parse::asBool(json["stillgelegt"]),
            .projekte = parse::asInt(json["projekte"]).value_or(0)};
}

} // namespace quorvel

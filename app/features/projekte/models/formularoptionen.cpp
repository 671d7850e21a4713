/*
 * Turns the server's answer for the project form into typed choices, defaults and cover-letter
 * limits. The choice lists share one template that hands each map element to the entry type's own
 * fromJson; the defaults come from the nested "vorgaben" map. Missing texts and numbers get a
 * fallback, while an unusable "id" in one customer, contact or letterhead fails the whole read, as
 * nothing here catches it.
 */
#include "formularoptionen.h"

#include "projekt.h"

#include "core/async/uhr.h"
#include "core/format.h"
#include "core/parse.h"

namespace quorvel {

namespace {

// T needs a static fromJson that takes a map. Elements that are no maps are dropped, so the result
// can be shorter than the list that was sent.
template<class T>
QList<T> formularOptionenAus(const JsonWert &liste)
{
    QList<T> optionen;
    for (const JsonObjekt &map : projekt_json::listeVonMaps(liste))
        optionen.append(T::fromJson(map));
    return optionen;
}

} // namespace

Auswahl Auswahl::fromJson(const JsonWert &json)
{
    return {json["wert"].alsText(), json["text"].alsText()};
}

KundeOption KundeOption::fromJson(const JsonWert &json)
{
    KundeOption k;
    k.id = parse::requireInt(json["id"], QStringLiteral("id"));
    k.company = parse::asText(json["company"]).value_or(QString());
    k.number = parse::asText(json["number"]);
    k.discountPercent = parse::asDouble(json["discount_percent"]);
    return k;
}

KontaktOption KontaktOption::fromJson(const JsonWert &json)
{
    KontaktOption k;
    k.id = parse::requireInt(json["id"], QStringLiteral("id"));
    // Only the parts present are joined: with "last_name" alone the name has no leading blank, and
    // with neither it is empty.
    QStringList teile;
    for (const char *schluessel : {"first_name", "last_name"}) {
        if (const auto teil = parse::asText(json[schluessel]))
            teile.append(*teil);
    }
    k.name = teile.join(u' ').trimmed();
    k.position = parse::asText(json["position"]);
    return k;
}

BriefkopfOption BriefkopfOption::fromJson(const JsonWert &json)
{
    return {parse::requireInt(json["id"], QStringLiteral("id")), parse::asText(json["name"]).value_or(QString())};
}

AnschreibenGrenzen AnschreibenGrenzen::fromJson(const JsonWert &json)
{
    AnschreibenGrenzen g;
    // The fallbacks repeat the member defaults in the header; change both together.
    g.betreffMax = parse::asInt(json["betreff_max"]).value_or(190);
    g.textMax = parse::asInt(json["text_max"]).value_or(8000);
    g.hinweis = parse::asText(json["hinweis"]).value_or(QString());
    return g;
}

FormularOptionen FormularOptionen::fromJson(const JsonWert &json)
{
    FormularOptionen o;
    o.abrechnung = formularOptionenAus<Auswahl>(json["abrechnung"]);
    o.steuer = formularOptionenAus<Auswahl>(json["steuer"]);
    o.status = formularOptionenAus<Auswahl>(json["status"]);
    o.kunden = formularOptionenAus<KundeOption>(json["kunden"]);
    o.kontakte = formularOptionenAus<KontaktOption>(json["kontakte"]);
    o.briefkoepfe = formularOptionenAus<BriefkopfOption>(json["briefkoepfe"]);

    const JsonWert vorgaben = parse::asMap(json["vorgaben"]);
    o.vatPercent = parse::asDouble(vorgaben["vat_percent"]).value_or(19);
    o.heute = parse::asText(vorgaben["heute"])
                  .value_or(format::alsIso(Uhr::aktuell().heute()));
    o.paymentTerms = parse::asText(vorgaben["payment_terms"]).value_or(QString());
    o.introText = parse::asText(vorgaben["intro_text"]).value_or(QString());
    o.outroText = parse::asText(vorgaben["outro_text"]).value_or(QString());
    // Stays absent unless a map was sent, so a caller can tell missing limits from default ones.
    if (vorgaben["anschreiben"].isMap())
        o.anschreiben = AnschreibenGrenzen::fromJson(vorgaben["anschreiben"]);
    return o;
}

} // namespace quorvel

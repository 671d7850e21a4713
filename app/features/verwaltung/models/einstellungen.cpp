/*
 * Reads the server's settings answer into typed values and supplies the choices for two of those
 * settings. Reading is lenient: a part that does not fit falls back to a default or is skipped,
 * and the rest is still read. Scale steps and number ranges stay in lists because their order
 * counts, while texts, switches and addresses go into hashes looked up by key.
 */
#include "einstellungen.h"

#include "core/parse.h"

#include <cmath>

namespace quorvel {

namespace {

QHash<QString, QString> texteVon(const JsonWert &wert)
{
    QHash<QString, QString> texte;
    for (const auto &[schluessel, text] : textPaare(wert))
        texte.insert(schluessel, text);
    return texte;
}

// A number, or a text with "," as decimal mark; anything else 0.
double faktorVon(const JsonWert &wert)
{
    // Infinity and NaN become 0 as well; a NaN would make a StaffelPunkt unequal even to its own
    // copy.
    const double faktor = parse::asDouble(wert).value_or(0.0);
    return std::isfinite(faktor) ? faktor : 0.0;
}

} // namespace

NummernLage NummernLage::fromJson(const JsonObjekt &json)
{
    NummernLage lage;
    lage.name = textVon(json, "name");
    // Without a readable status the range counts as "ok" and so raises no notice in
    // nummernHinweisTexte.
    lage.status = parse::asText(json["status"]).value_or(QStringLiteral("ok"));
    lage.gespeichert = textVon(json, "gespeichert");
    lage.vorgabe = textVon(json, "vorgabe");
    return lage;
}

Einstellungen Einstellungen::fromJson(const JsonWert &antwort)
{
    const JsonObjekt json = parse::asMap(antwort);
    Einstellungen e;
    e.werte = texteVon(json["werte"]);
    for (const auto &[schluessel, wert] : parse::asMap(json["schalter"]))
        e.schalter.insert(schluessel, parse::asBool(wert));
    e.hatSmtpPass = parse::asBool(json["hat_smtp_pass"]);
    e.hatPhotoSyncToken = parse::asBool(json["hat_photo_sync_token"]);
    for (const JsonWert &eintrag : parse::asList(json["staffel_vorschau"])) {
        if (!eintrag.isMap()) {
            // The zero point holds the place of an unreadable step, so that later steps keep their
            // position.
            e.staffelVorschau.append(StaffelPunkt{});
            continue;
        }
        e.staffelVorschau.append(StaffelPunkt{.faktor = faktorVon(eintrag["faktor"]),
                                  .tage = parse::asInt(eintrag["tage"]).value_or(0)});
    }
    e.adressen = texteVon(json["adressen"]);
    e.server = parse::asMap(json["server"]);
    e.fotos = parse::asMap(json["fotos"]);
    for (const auto &[schluessel, wert] : parse::asMap(json["nummern"])) {
        // Unlike a scale step, an unreadable range is dropped, and nummer() then finds none.
        if (wert.isMap())
            e.nummern.append({schluessel, NummernLage::fromJson(wert.toMap())});
    }
    return e;
}

std::optional<NummernLage> Einstellungen::nummer(const QString &schluessel) const
{
    for (const auto &[name, lage] : nummern) {
        if (name == schluessel)
            return lage;
    }
    return std::nullopt;
}

const TextPaare versandwegOptionen{
    {QStringLiteral("mail"), QStringLiteral("PHP mail() – einfach")},
    {QStringLiteral("smtp"), QStringLiteral("SMTP – empfohlen")},
};

const TextPaare verschluesselungOptionen{
    {QStringLiteral("tls"), QStringLiteral("STARTTLS (Port 587)")},
    {QStringLiteral("ssl"), QStringLiteral("SSL (Port 465)")},
    {QString(), QStringLiteral("keine")},
};

QString _auswahl(const QString &wert, const TextPaare &optionen)
{
    // Runs before the fallback, so an empty value that is itself an option is kept. With
    // versandwegOptionen "" matches nothing and becomes "mail".
    for (const auto &[option, text] : optionen) {
        if (option == wert)
            return wert;
    }
    if (!wert.isEmpty() || optionen.isEmpty())
        return wert;
    return optionen.first().first;
}

} // namespace quorvel

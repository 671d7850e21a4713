/*
 * Converts between a stored position, the texts its fields show, and the map a save sends. Vorher
 * turns the position into texts, and Zeile takes them over as its editing state. satzVon checks
 * these texts by the kind of line and yields either the invalid keys or the map. haeltSatz
 * compares such a map with a stored position, and aenderungsText words the first difference. The
 * functions keep no state of their own.
 */
#include "positionen_zeile.h"

#include "core/format.h"
#include "core/parse.h"

#include <cmath>

namespace quorvel {

std::optional<double> zahlAusEingabe(const QString &text, bool minus)
{
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return std::nullopt;
    bool negativ = false;
    // Blanks after the sign are dropped too, so "- 3,20" reads as -3.2. A lone "-" leaves an empty
    // rest, which is no number.
    if (minus && rest.startsWith(u'-')) {
        negativ = true;
        rest = rest.mid(1).trimmed();
    }
    const std::optional<double> zahl = format::deutscheZahl(rest);
    if (!zahl)
        return std::nullopt;
    return negativ ? -*zahl : *zahl;
}

namespace positionen_inhalt {

namespace {

QString tageText(const Position &p)
{
    return p.chargeDays ? format::zahl(*p.chargeDays) : QString();
}

// A number field: empty or readable; an empty one only where it may be.
void pruefe(QSet<QString> &ungueltig, const QString &schluessel, const QString &text, bool darfLeer, bool minus)
{
    const QString t = text.trimmed();
    if (t.isEmpty() ? !darfLeer : !zahlAusEingabe(t, minus))
        ungueltig.insert(schluessel);
}

} // namespace

Zeile Zeile::von(const Position &position)
{
    Zeile z;
    z.id = position.id;
    z.uebernimm(position);
    return z;
}

void Zeile::uebernimm(const Position &position)
{
    // Only the eight texts of the base are assigned, so `id` and `ungespeichert` keep their
    // values.
    Vorher::von(position).schreibeIn(*this);
    istOption = position.isOption;
    stand = position.stand;
}

QString Zeile::abdruck() const
{
    // A visible separator could occur in a text; with this one the pairs "ab", "c" and "a", "bc"
    // give different results.
    static const QChar trenner(u'\0');
    return QStringList{name, zusatz, menge, einheit, tage, faktor, einzel, rabatt,
                       istOption ? QStringLiteral("true") : QStringLiteral("false")}
        .join(trenner);
}

Vorher Vorher::von(const Position &p)
{
    // The values follow the order of the fields in ZeilenTexte. All are strings, so two swapped
    // entries would still compile.
    return {{p.name,
            p.description.value_or(QString()),
            p.mengeText(),
            p.unit.value_or(QString()),
            tageText(p),
            format::zahl(p.factor),
            format::zahl(p.unitPrice),
            format::zahl(p.discountPercent)}};
}

Satz satzVon(const Position &p, const Zeile &z)
{
    // Headings and free text may leave every number empty; article lines may not.
    const bool artikel = p.istArtikel();
    Satz satz;
    // Days and factor of a line without days go unchecked, and they are left out of the map below
    // as well.
    if (!p.ohneTage())
        pruefe(satz.ungueltig, feld::tage, z.tage, true, false);
    if (!p.istDienstleistung() && !p.ohneTage())
        pruefe(satz.ungueltig, feld::faktor, z.faktor, !artikel, false);
    // The unit price is the one field that takes a minus: "-3,20" passes here but is invalid as a
    // discount.
    pruefe(satz.ungueltig, feld::einzel, z.einzel, !artikel, true);
    pruefe(satz.ungueltig, feld::rabatt, z.rabatt, !artikel, false);

    const QString mengeText = z.menge.trimmed();
    // The quantity skips pruefe because its value is needed below. It may be empty on every kind
    // of line.
    const std::optional<double> gelesen = zahlAusEingabe(mengeText);
    if (!mengeText.isEmpty() && !gelesen)
        satz.ungueltig.insert(feld::menge);
    if (!satz.ungueltig.isEmpty())
        return satz;

    // An empty quantity counts as 1 for a service and as 0 otherwise. Unreadable text has already
    // returned, so `gelesen` holds a value here.
    const double menge = mengeText.isEmpty() ? (p.istDienstleistung() ? 1.0 : 0.0) : *gelesen;
    JsonWert mengeWert;
    if (p.istDienstleistung()) {
        mengeWert = parse::asMenge(JsonWert(menge)).value_or(Menge()).alsJson();
    } else {
        // Other lines send whole pieces, halves rounded away from zero: "2,5" becomes 3.
        mengeWert = JsonWert(qint64(std::llround(menge)));
    }

    JsonObjekt zeile;
    zeile.setze(QStringLiteral("name"), z.name.trimmed());
    zeile.setze(QStringLiteral("description"), z.zusatz.trimmed());
    zeile.setze(QStringLiteral("quantity"), mengeWert);
    zeile.setze(QStringLiteral("unit"), z.einheit.trimmed());
    if (!p.ohneTage()) {
        zeile.setze(QStringLiteral("charge_days"), z.tage.trimmed());
        // Such a line sends its stored factor instead of the text; any other service line sends
        // none.
        if (p.istDienstAltzeile())
            zeile.setze(QStringLiteral("factor"), format::zahl(p.factor, 3));
        else if (!p.istDienstleistung())
            zeile.setze(QStringLiteral("factor"), z.faktor.trimmed());
    }
    zeile.setze(QStringLiteral("unit_price"), z.einzel.trimmed());
    zeile.setze(QStringLiteral("discount_percent"), z.rabatt.trimmed());
    zeile.setze(QStringLiteral("is_option"), z.istOption);
    if (z.stand)
        zeile.setze(QStringLiteral("_stand"), *z.stand);
    satz.zeile = std::move(zeile);
    return satz;
}

std::optional<QString> aenderungsText(const Position &p, const Zeile &z)
{
    // `alt` must outlive `paare`, whose entries hold references into it.
    const Vorher alt = Vorher::von(p);
    struct Paar
    {
        const char *label;
        const QString &neu;
        const QString &alt;
        bool gilt = true;
    };
    // The order decides what is reported: with name and quantity both changed, only the name
    // appears.
    const Paar paare[] = {
        {"Bezeichnung", z.name, alt.name},
        {"Menge", z.menge, alt.menge},
        {"Einheit", z.einheit, alt.einheit},
        {"Tage", z.tage, alt.tage},
        {"Faktor", z.faktor, alt.faktor, !p.istDienstleistung()},
        {"Einzelpreis", z.einzel, alt.einzel},
        {"Rabatt", z.rabatt, alt.rabatt},
        {"Zusatztext", z.zusatz, alt.zusatz},
    };
    for (const Paar &paar : paare) {
        const QString neu = paar.neu.trimmed();
        if (!paar.gilt || neu == paar.alt.trimmed())
            continue;
        // All four texts go in with one call, so a "%1" inside a name is not replaced in turn.
        return QStringLiteral("%1 geändert: «%2» → «%3» · %4")
            .arg(QString::fromUtf8(paar.label), paar.alt, neu, p.name.trimmed());
    }
    return std::nullopt;
}


bool haeltSatz(const Position &p, const JsonObjekt &satz)
{
    constexpr double cent = 0.005;
    // An unreadable number never matches. 12.344 equals 12.34, while 12.35 does not.
    const auto gleich = [](std::optional<double> a, double b) { return a && std::abs(*a - b) < cent; };
    const auto zahl = [](const JsonWert &wert) { return zahlAusEingabe(wert.alsText(), true); };
    for (const auto &[schluessel, wert] : satz) {
        // A key without a branch below, such as "_stand", counts as matching.
        bool passt = true;
        if (schluessel == u"name")
            passt = wert.alsText().trimmed() == p.name.trimmed();
        else if (schluessel == u"description")
            passt = wert.alsText().trimmed() == p.description.value_or(QString()).trimmed();
        else if (schluessel == u"quantity")
            passt = gleich(parse::asDouble(wert), parse::asDouble(p.roh["quantity"]).value_or(0));
        else if (schluessel == u"unit")
            passt = wert.alsText().trimmed() == p.unit.value_or(QString()).trimmed();
        else if (schluessel == u"charge_days")
            passt = wert.alsText().trimmed().isEmpty() ? p.chargeDays.value_or(0) == 0
                                                       : gleich(zahl(wert), p.chargeDays.value_or(0));
        else if (schluessel == u"factor")
            passt = gleich(zahl(wert), p.factor);
        else if (schluessel == u"unit_price")
            passt = gleich(zahl(wert), p.unitPrice);
        else if (schluessel == u"discount_percent")
            passt = gleich(zahl(wert), p.discountPercent);
        else if (schluessel == u"is_option")
            passt = parse::asBool(wert) == p.isOption;
        if (!passt)
            return false;
    }
    return true;
}

} // namespace positionen_inhalt

} // namespace quorvel

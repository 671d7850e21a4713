/*
 * Reads the server's JSON for articles, categories, availability and services into plain value
 * types and derives what lists show from them. Each `fromJson` copies known fields and fills gaps
 * with defaults or leaves them unset; for articles, categories and services the id is required. An
 * `Artikel` also keeps the map it came from, and many of its getters read rarer fields from there
 * on each call. The stock getters build on one another: how the article is counted picks the raw
 * stock, and the built-in quantity is then taken off.
 */
#include "artikel.h"

#include "core/parse.h"

namespace quorvel::material {

namespace material_json {

// A null value becomes "" instead of dropping its label, so the list has one entry for each key of
// the object.
QList<std::pair<QString, QString>> beschriftungen(const JsonWert &wert)
{
    QList<std::pair<QString, QString>> liste;
    for (const auto &[schluessel, text] : parse::asMap(wert))
        liste.append({schluessel, text.isNull() ? QString() : text.alsText()});
    return liste;
}

} // namespace material_json

namespace {

QString textOderLeer(const JsonWert &wert)
{
    return parse::asText(wert).value_or(QString());
}

qint64 zahlOder(const JsonWert &wert, qint64 vorgabe)
{
    return parse::asInt(wert).value_or(vorgabe);
}

// The display name of an article or service: `name` is used as it stands, the manufacturer
// trimmed; the manufacturer is left out when the name already begins with it. An article
// without a name shows its manufacturer alone.
QString mitHersteller(const std::optional<QString> &hersteller, const QString &name, bool ohneNameNurHersteller)
{
    const QString h = hersteller.value_or(QString()).trimmed();
    if (h.isEmpty())
        return name;
    // Without this return an empty name would give the manufacturer followed by a stray blank.
    if (ohneNameNurHersteller && name.isEmpty())
        return h;
    // Compared without regard to case: "Acme" with "ACME X1" stays "ACME X1", while "Acme" with
    // "X1" becomes "Acme X1".
    if (name.toLower().startsWith(h.toLower()))
        return name;
    return h + u' ' + name;
}

} // namespace

std::optional<QString> artikelArtText(const std::optional<QString> &kind)
{
    if (!kind || kind->isEmpty())
        return std::nullopt;
    if (*kind == u"bulk")
        return QStringLiteral("Mengenartikel");
    if (*kind == u"serialized")
        return QStringLiteral("Einzelgeräte");
    if (*kind == u"kit")
        return QStringLiteral("Kombination");
    if (*kind == u"service")
        return QStringLiteral("Dienstleistung");
    return kind;
}

Artikel Artikel::fromJson(const JsonWert &json)
{
    Artikel a;
    // Getters such as `preisart`, `verbaut` and `aktiv` read from this map, so an `Artikel` filled
    // by hand without it answers them as if the server had sent nothing.
    a.roh = parse::asMap(json);
    a.id = parse::requireInt(json["id"], QStringLiteral("id"));
    a.name = parse::asText(json["name"]).value_or(QStringLiteral("(ohne Namen)"));
    a.sku = parse::asText(json["sku"]);
    a.manufacturer = parse::asText(json["manufacturer"]);
    a.kind = parse::asText(json["kind"]);
    a.stockQty = parse::asInt(json["stock_qty"]);
    a.priceDay = parse::asDouble(json["price_day"]);
    a.priceSale = parse::asDouble(json["price_sale"]);
    a.categoryId = parse::asInt(json["category_id"]);
    a.categoryName = parse::asText(json["category_name"]);
    a.netz = parse::asText(json["netz"]);
    a.free = parse::asInt(json["free"]);
    a.isSubhire = parse::asBool(json["is_subhire"]);
    a.subhireStockQty = parse::asInt(json["subhire_stock_qty"]);
    // Tests whether a number was read, not its size: a "subhire_stock_qty" of 0 stands and does
    // not fall back to "subhire_stock".
    if (!a.subhireStockQty)
        a.subhireStockQty = parse::asInt(json["subhire_stock"]);
    a.subhireFree = parse::asInt(json["subhire_free"]);
    return a;
}

// The name is trimmed first, so one made of blanks counts as empty and the manufacturer stands
// alone.
QString Artikel::anzeige() const
{
    return mitHersteller(manufacturer, name.trimmed(), true);
}

QString Artikel::kurzinfo() const
{
    QStringList teile;
    if (sku)
        teile.append(*sku);
    if (const auto art = artikelArtText(kind))
        teile.append(*art);
    return teile.join(QStringLiteral(" · "));
}

bool Artikel::istDienstleistung() const
{
    // An unset kind compares as unequal, so no check for a value is needed; the price mode tests
    // below rely on the same rule.
    return kind == u"service";
}

bool Artikel::zusammengebaut() const
{
    return kind == u"kit" && parse::asBool(roh["is_assembled"]);
}

bool Artikel::mitGeraeten() const
{
    // "track_units" counts only for an assembled kit; on a "bulk" article it has no effect.
    return kind == u"serialized" || (zusammengebaut() && parse::asBool(roh["track_units"]));
}

std::optional<qint64> Artikel::einsatzbereit() const
{
    return parse::asInt(roh["units_ok"]);
}

// For an article counted by units, a "units_ok" of 0 is an answer and gives 0; only a missing
// number falls back to the stock count.
std::optional<qint64> Artikel::bestandRoh() const
{
    if (mitGeraeten()) {
        if (const auto bereit = einsatzbereit())
            return bereit;
    }
    return stockQty;
}

qint64 Artikel::verbaut() const
{
    return zahlOder(roh["verbaut"], 0);
}

// Unknown stock stays unset rather than turning into 0. A serialized article with 7 ready units, a
// stock count of 10 and 2 built in gives 5; without "units_ok" it gives 8. With 1 ready and 3
// built in the result is held at 0.
std::optional<qint64> Artikel::bestandVerfuegbar() const
{
    const auto roherBestand = bestandRoh();
    if (!roherBestand)
        return std::nullopt;
    return std::max<qint64>(0, *roherBestand - verbaut());
}

std::optional<qint64> Artikel::mindestbestand() const
{
    return parse::asInt(roh["min_stock"]);
}

bool Artikel::unterMindestbestand() const
{
    return parse::asBool(roh["unter_mindestbestand"]);
}

qint64 Artikel::teile() const
{
    return zahlOder(roh["teile"], 0);
}

qint64 Artikel::pruefungFaellig() const
{
    return zahlOder(roh["units_pruefung"], 0);
}

qint64 Artikel::nichtEinsatzbereit() const
{
    return zahlOder(roh["units_bad"], 0);
}

std::optional<QString> Artikel::preisart() const
{
    return parse::asText(roh["price_mode"]);
}

bool Artikel::istVerkauf() const
{
    return preisart() == u"sale";
}

bool Artikel::istPauschal() const
{
    return preisart() == u"flat";
}

bool Artikel::ohneTage() const
{
    return istVerkauf() || istPauschal();
}

// Goods for sale use the sale price alone: if it is missing the result is unset, even when a day
// price exists. Flat-priced articles use `priceDay`.
std::optional<double> Artikel::einzelpreis() const
{
    return istVerkauf() ? priceSale : priceDay;
}

std::optional<QString> Artikel::bild() const
{
    return parse::asText(roh["image"]);
}

bool Artikel::aktiv() const
{
    const JsonWert &wert = roh["is_active"];
    return wert.isNull() || parse::asBool(wert);
}

Kategorie Kategorie::fromJson(const JsonWert &json)
{
    Kategorie k;
    k.id = parse::requireInt(json["id"], QStringLiteral("id"));
    k.name = textOderLeer(json["name"]);
    k.depth = zahlOder(json["depth"], 0);
    // The name must be read before this line, since it stands in for a missing path.
    k.path = parse::asText(json["path"]).value_or(k.name);
    k.parentId = parse::asInt(json["parent_id"]);
    return k;
}

TagesBestand TagesBestand::fromJson(const JsonWert &json, bool unlimited)
{
    TagesBestand t;
    t.hard = zahlOder(json["hard"], 0);
    t.soft = zahlOder(json["soft"], 0);
    t.blocked = zahlOder(json["blocked"], 0);
    // For an unlimited article "free" is ignored even if sent, while the subhire count is still
    // read.
    if (!unlimited)
        t.free = parse::asInt(json["free"]);
    t.subhireHard = zahlOder(json["subhire_hard"], 0);
    t.subhireSoft = zahlOder(json["subhire_soft"], 0);
    t.subhireFree = parse::asInt(json["subhire_free"]);
    return t;
}

Verfuegbarkeit Verfuegbarkeit::fromJson(const JsonWert &json)
{
    Verfuegbarkeit v;
    // Must be read before the days, because each day needs it to decide whether its free count
    // applies.
    v.unlimited = parse::asBool(json["unlimited"]);
    for (const auto &[tag, wert] : parse::asMap(json["days"])) {
        if (wert.isMap())
            v.days.insert(tag, TagesBestand::fromJson(wert, v.unlimited));
    }
    v.stock = parse::asInt(json["stock"]);
    v.free = parse::asInt(json["free"]);
    v.freeHard = parse::asInt(json["free_hard"]);
    v.worstDay = parse::asText(json["worst_day"]);
    v.subhireStock = parse::asInt(json["subhire_stock"]);
    v.subhireFree = parse::asInt(json["subhire_free"]);
    v.subhireWorstDay = parse::asText(json["subhire_worst_day"]);
    return v;
}

ArtikelSeite ArtikelSeite::fromJson(const JsonWert &json)
{
    ArtikelSeite s;
    const JsonListe items = parse::asList(json["items"]);
    s.items.reserve(items.size());
    for (const JsonWert &element : items) {
        // Entries that are not objects are skipped, but an object without a usable id makes the
        // reading of the whole page fail.
        if (element.isMap())
            s.items.append(Artikel::fromJson(element));
    }
    s.seite = zahlOder(json["seite"], 1);
    s.seiten = zahlOder(json["seiten"], 1);
    s.gesamt = zahlOder(json["gesamt"], 0);
    s.netzSehen = parse::asBool(json["netz_sehen"]);
    return s;
}

ArtikelSeite ArtikelSeite::ohneVerkauf() const
{
    QList<Artikel> behalten;
    for (const Artikel &a : items) {
        if (!a.istVerkauf())
            behalten.append(a);
    }
    // Must be counted before `behalten` is moved away below. With 20 items, 3 of them for sale,
    // and a total of 45, the copy holds 17 items and a total of 42; `seite` and `seiten` keep
    // their values.
    const qint64 weg = items.size() - behalten.size();
    if (weg == 0)
        return *this;
    ArtikelSeite s = *this;
    s.items = std::move(behalten);
    s.gesamt = std::max<qint64>(0, gesamt - weg);
    return s;
}

Dienstleistung Dienstleistung::fromJson(const JsonWert &json)
{
    Dienstleistung d;
    d.id = parse::requireInt(json["id"], QStringLiteral("id"));
    d.name = textOderLeer(json["name"]);
    d.manufacturer = parse::asText(json["manufacturer"]);
    d.sku = parse::asText(json["sku"]);
    d.unit = parse::asText(json["unit"]);
    d.priceDay = parse::asDouble(json["price_day"]);
    d.shortDesc = parse::asText(json["short_desc"]);
    const JsonWert &aktiv = json["is_active"];
    // A missing "is_active" means active, the same rule as in `Artikel::aktiv`.
    d.isActive = aktiv.isNull() || parse::asBool(aktiv);
    return d;
}

QString Dienstleistung::anzeige() const
{
    return mitHersteller(manufacturer, name, false);
}

// Missing page numbers read as page 1 of 1, so a caller that pages through the list stops after
// it.
DienstleistungSeite DienstleistungSeite::fromJson(const JsonWert &json)
{
    DienstleistungSeite s;
    s.dienstleistungen = parse::asListeVon<Dienstleistung>(json["dienstleistungen"]);
    s.gesamt = zahlOder(json["gesamt"], 0);
    s.seite = zahlOder(json["seite"], 1);
    s.seiten = zahlOder(json["seiten"], 1);
    return s;
}

} // namespace quorvel::material

/*
 * Reads one positions line and the totals from JSON, and answers what kind of line it is and how
 * its quantity is shown. The checks build on each other: the line type decides what is an article,
 * the service, sale and flat-price checks add the kind or the price mode, and the quantity texts
 * and the stock check rest on those. The price mode and the move flags have no fields of their
 * own; they are read from `roh` at each call, so a Position filled by hand needs that map too.
 */
#include "position.h"

#include "core/format.h"
#include "core/parse.h"

#include <cmath>

namespace quorvel {

namespace {

// A service quantity this close to 1 is shown as no quantity.
constexpr double mengeEinsToleranz = 0.005;
// A service factor this close to 1 is no factor of its own.
constexpr double faktorToleranz = 0.0005;

// Keeps a missing key apart from one that says false, so the caller can choose what silence means.
std::optional<bool> flagWennVorhanden(const JsonObjekt &roh, QAnyStringView schluessel)
{
    if (!roh.enthaelt(schluessel))
        return std::nullopt;
    return parse::asBool(roh[schluessel]);
}

} // namespace

Position Position::fromJson(const JsonWert &json)
{
    Position p;
    p.roh = parse::asMap(json);
    p.id = parse::requireInt(json["id"], QStringLiteral("id"));
    p.lineType = parse::asText(json["line_type"]).value_or(QStringLiteral("item"));
    p.name = parse::asText(json["name"]).value_or(QString());
    p.description = parse::asText(json["description"]);
    p.itemId = parse::asInt(json["item_id"]);
    p.parentId = parse::asInt(json["parent_id"]);
    p.quantity = parse::asInt(json["quantity"]).value_or(0);
    // A quantity of 2.5 gives quantity 2 and mengeGenau 2.5. A whole 3 leaves mengeGenau empty,
    // and readers then fall back to quantity.
    if (const std::optional<Menge> menge = parse::asMenge(json["quantity"]); menge && !menge->istGanz())
        p.mengeGenau = menge->wert();
    p.unit = parse::asText(json["unit"]);
    p.chargeDays = parse::asDouble(json["charge_days"]);
    // 1 is the neutral factor, so a service line without one does not count as an old line in
    // istDienstAltzeile.
    p.factor = parse::asDouble(json["factor"]).value_or(1);
    p.unitPrice = parse::asDouble(json["unit_price"]).value_or(0);
    p.discountPercent = parse::asDouble(json["discount_percent"]).value_or(0);
    p.net = parse::asDouble(json["net"]).value_or(0);
    p.subhireQty = parse::asInt(json["subhire_qty"]).value_or(0);
    p.isOption = parse::asBool(json["is_option"]);
    p.optionState = parse::asText(json["option_state"]).value_or(QStringLiteral("offen"));
    p.kind = parse::asText(json["kind"]);
    p.stand = parse::asText(json["stand"]);
    return p;
}

// Counts kits as articles, unlike buchtBestand, which takes "item" lines only.
bool Position::istArtikel() const
{
    return lineType == u"item" || lineType == u"set";
}

bool Position::istSet() const
{
    return lineType == u"set";
}

bool Position::istFreitext() const
{
    return lineType == u"text";
}

bool Position::istDienstleistung() const
{
    return istArtikel() && kind == u"service";
}

// Without a price mode the result is empty and equals neither "sale" nor "flat", so the line is
// priced with days.
std::optional<QString> Position::preisart() const
{
    return parse::asText(roh["price_mode"]);
}

bool Position::istVerkauf() const
{
    return istArtikel() && preisart() == u"sale";
}

bool Position::istPauschal() const
{
    return istArtikel() && preisart() == u"flat";
}

bool Position::ohneTage() const
{
    return istVerkauf() || istPauschal();
}

bool Position::kannHoch() const
{
    return flagWennVorhanden(roh, "kann_hoch").value_or(true);
}

bool Position::kannRunter() const
{
    return flagWennVorhanden(roh, "kann_runter").value_or(true);
}

// The tolerance absorbs rounding: a factor of 1.0004 still passes as 1, while 1.5 marks the line.
bool Position::istDienstAltzeile() const
{
    return istDienstleistung() && std::abs(factor - 1) >= faktorToleranz;
}

// A line that is no service shows the truncated number, even when mengeGenau holds decimals.
QString Position::mengeZahlText() const
{
    if (!istDienstleistung())
        return QString::number(quantity);
    return format::mengeAlsText(mengeGenau.value_or(double(quantity)));
}

// With two decimals at most, 0.99 and 1.01 are still shown; a quantity of 1 is what gets hidden.
QString Position::mengeText() const
{
    if (istDienstleistung() && std::abs(mengeGenau.value_or(double(quantity)) - 1) < mengeEinsToleranz)
        return QString();
    return mengeZahlText();
}

// An article id of 0 counts like a missing one. The parts of a kit are lines of their own and are
// judged one by one.
bool Position::buchtBestand() const
{
    return lineType == u"item" && itemId.value_or(0) > 0 && kind != u"service" && !istVerkauf();
}

Summen Summen::fromJson(const JsonWert &json)
{
    Summen s;
    s.projectDays = parse::asDouble(json["project_days"]).value_or(0);
    s.subtotal = parse::asDouble(json["subtotal"]).value_or(0);
    s.options = parse::asDouble(json["options"]).value_or(0);
    s.discount = parse::asDouble(json["discount"]).value_or(0);
    s.net = parse::asDouble(json["net"]).value_or(0);
    s.vatRate = parse::asDouble(json["vat_rate"]).value_or(0);
    s.vat = parse::asDouble(json["vat"]).value_or(0);
    s.gross = parse::asDouble(json["gross"]).value_or(0);
    s.taxNote = parse::asText(json["tax_note"]);
    s.nettoDienstleistung = parse::asDouble(json["netto_dienstleistung"]);
    s.nettoTechnik = parse::asDouble(json["netto_technik"]);
    s.staffelfaktor = parse::asDouble(json["staffelfaktor"]);
    // Without this block the three figures stay absent, unlike the totals above, which become 0.
    const JsonWert wirtschaft = parse::asMap(json["wirtschaft"]);
    s.wirtschaftDb = parse::asDouble(wirtschaft["db"]);
    s.wirtschaftProzent = parse::asDouble(wirtschaft["prozent"]);
    s.wirtschaftKosten = parse::asDouble(wirtschaft["kosten"]);
    return s;
}

} // namespace quorvel

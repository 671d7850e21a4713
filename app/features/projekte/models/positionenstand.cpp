/*
 * Reads a positions answer and judges single lines against the availability of their article.
 * fromJson fills the lines, totals, availability table and lock; engpass and knapp then look up
 * the line's article, split its quantity into own and sub-hired pieces and compare each part with
 * what is free. A line without an availability entry is neither short nor tight.
 */
#include "positionenstand.h"

#include "core/parse.h"

#include <algorithm>

namespace quorvel {

namespace {

// The sub-hired part of a line, within 0 … quantity, and the part from own stock.
struct Aufteilung
{
    qint64 sub;
    qint64 eigen;
};

// A quantity of 5 with subhireQty 2 splits into 2 and 3; a subhireQty of 9 is cut to 5 and leaves
// no own part. The inner max keeps the upper bound from falling below 0, which std::clamp does not
// allow. A negative quantity makes `eigen` negative, so callers test for eigen > 0.
Aufteilung aufteilung(const Position &p)
{
    const qint64 sub = std::clamp<qint64>(p.subhireQty, 0, std::max<qint64>(p.quantity, 0));
    return {sub, p.quantity - sub};
}

} // namespace

PositionenStand PositionenStand::fromJson(const JsonWert &json)
{
    PositionenStand s;
    for (const JsonWert &element : parse::asList(json["positionen"])) {
        if (element.isMap())
            s.positionen.append(Position::fromJson(element));
    }
    s.summen = Summen::fromJson(parse::asMap(json["summen"]));

    for (const auto &[schluessel, wert] : parse::asMap(json["verfuegbarkeit"])) {
        // The article id is the map key and thus a text; entries whose key is no number are
        // skipped.
        const std::optional<qint64> artikel = parse::asInt(JsonWert(schluessel));
        if (artikel && wert.isMap())
            s.verfuegbarkeit.insert(*artikel, material::Verfuegbarkeit::fromJson(wert));
    }

    const JsonWert gesperrt = parse::asMap(json["gesperrt"]);
    // Either form locks the list: the plain flag or a "gesperrt" map that is active. For the
    // reason, the top-level "grund" wins over the nested one.
    s.gesperrt = parse::asBool(json["positionen_gesperrt"]) || (json["gesperrt"].isMap() && parse::asBool(gesperrt["aktiv"]));
    s.grund = parse::asText(json["grund"]);
    if (!s.grund)
        s.grund = parse::asText(gesperrt["grund"]);
    return s;
}

QHash<qint64, int> PositionenStand::nummern() const
{
    QHash<qint64, int> nummern;
    int naechste = 1;
    for (const Position &p : positionen) {
        // The counter moves only for numbered lines, so a heading between two articles leaves no
        // gap.
        if ((p.lineType == u"item" || p.lineType == u"set") && p.parentId.value_or(0) == 0)
            nummern.insert(p.id, naechste++);
    }
    return nummern;
}

// The pointer leads into this object's hash; do not keep it beyond a change or the end of the
// object.
const material::Verfuegbarkeit *PositionenStand::verfuegbarkeitFuer(const Position &position) const
{
    if (!position.buchtBestand())
        return nullptr;
    const auto it = verfuegbarkeit.constFind(position.itemId.value_or(0));
    return it == verfuegbarkeit.constEnd() ? nullptr : &*it;
}

std::optional<Engpass> PositionenStand::engpass(const Position &position) const
{
    const material::Verfuegbarkeit *v = verfuegbarkeitFuer(position);
    if (!v)
        return std::nullopt;
    const auto [sub, eigen] = aufteilung(position);
    // Own stock comes first, so a line short on both sides reports only this one: 3 own pieces
    // with 1 free lack 2.
    if (!v->unlimited && v->free && eigen > 0 && *v->free < eigen)
        return Engpass{false, eigen - *v->free};
    // Without the supplier's free count nothing is known about the sub-hired part.
    if (v->subhireStock && sub > 0 && v->subhireFree && *v->subhireFree < sub)
        return Engpass{true, sub - *v->subhireFree};
    return std::nullopt;
}

bool PositionenStand::knapp(const Position &position) const
{
    const material::Verfuegbarkeit *v = verfuegbarkeitFuer(position);
    // The shortage is ruled out first, because own stock may fit exactly while the supplier's is
    // short.
    if (!v || engpass(position))
        return false;
    const auto [sub, eigen] = aufteilung(position);
    if (!v->unlimited && v->free && eigen > 0 && *v->free == eigen)
        return true;
    return v->subhireStock && position.subhireQty >= 0 && sub >= 1 && v->subhireFree && *v->subhireFree == sub;
}

} // namespace quorvel

/*
 * Builds changed copies of the list filters and hashes the one for equipment. Each mit() copies
 * the current filter and lays the change over it field by field, leaving the original untouched;
 * neuOderAlt decides for fields that can be emptied.
 */
#include "material_filter.h"

namespace quorvel::material {

namespace {

// The rule of `mit` for a field that can be emptied.
template<class T>
std::optional<T> neuOderAlt(const std::optional<T> &alt, const std::optional<T> &neu, bool loeschen)
{
    if (loeschen)
        return std::nullopt;
    // An absent `neu` means unchanged, not empty, which is why emptying needs a flag of its own.
    return neu ? neu : alt;
}

} // namespace

MaterialFilter MaterialFilter::mit(const Aenderung &a) const
{
    MaterialFilter f = *this;
    f.suche = a.suche.value_or(suche);
    f.kategorie = neuOderAlt(kategorie, a.kategorie, a.kategorieLoeschen);
    f.art = neuOderAlt(art, a.art, a.artLoeschen);
    // One flag empties both ends, but each can be set alone: with only `bis` given, `von` stays.
    f.von = neuOderAlt(von, a.von, a.zeitraumLoeschen);
    f.bis = neuOderAlt(bis, a.bis, a.zeitraumLoeschen);
    // Does not fall back to the current page, so even an empty change returns to page 1.
    f.seite = a.seite.value_or(1);
    f.stillgelegte = a.stillgelegte.value_or(stillgelegte);
    f.hinweis = neuOderAlt(hinweis, a.hinweis, a.hinweisLoeschen);
    f.imNetz = a.imNetz.value_or(imNetz);
    return f;
}

VerkaufswareFilter VerkaufswareFilter::mit(const Aenderung &a) const
{
    VerkaufswareFilter f = *this;
    f.suche = a.suche.value_or(suche);
    f.kategorie = neuOderAlt(kategorie, a.kategorie, a.kategorieLoeschen);
    f.knapp = a.knapp.value_or(knapp);
    f.stillgelegte = a.stillgelegte.value_or(stillgelegte);
    return f;
}

DienstFilter DienstFilter::mit(const Aenderung &a) const
{
    DienstFilter f = *this;
    f.suche = a.suche.value_or(suche);
    f.stillgelegte = a.stillgelegte.value_or(stillgelegte);
    f.seite = a.seite.value_or(1);
    return f;
}

size_t qHash(const MaterialFilter &f, size_t seed)
{
    // An unset category hashes like -1 and an unset text like an empty one. operator== still tells
    // them apart, so this costs at most a collision.
    return qHashMulti(seed, f.suche, f.kategorie.value_or(-1), f.art.value_or(QString()), f.von.value_or(QString()),
                      f.bis.value_or(QString()), f.seite, f.stillgelegte, f.hinweis.value_or(QString()), f.imNetz);
}

} // namespace quorvel::material

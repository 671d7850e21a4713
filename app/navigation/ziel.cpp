/*
 * Turns a navigation target into its project, right, area and title, into the title displayed, and
 * into a text for logs. zielDaten and zielText visit the variant with one lambda per kind, so a
 * kind added to Ziel does not compile until both have a branch for it. zielTitel builds on
 * zielDaten and looks among the open tabs only when the kind brings no title. The project given
 * here also steers the navigation: it decides which tab remembers a page and which history entries
 * go when a tab closes.
 */
#include "ziel.h"

#include "navigationsstand.h"


namespace quorvel {

namespace {

// Joins the lambdas into one callable for std::visit. The using line puts their call operators
// into one overload set; without it the call would be ambiguous.
template<class... F>
struct JeZielArt : F...
{
    using F::operator()...;
};
// Lets JeZielArt{...} deduce the lambda types, which cannot be written out.
template<class... F>
JeZielArt(F...) -> JeZielArt<F...>;

// An area and its label as title.
ZielDaten imBereich(Bereich b, std::optional<QString> recht)
{
    // Without a project the page is noted in no tab, and closing a tab does not take it out of the
    // history.
    return {std::nullopt, std::move(recht), b, bereichLabel(b)};
}

// A page of a project, titled by the project's tab.
ZielDaten imProjekt(qint64 projektId)
{
    // The absent title sends zielTitel to the tab list.
    return {projektId, QStringLiteral("projects.view"), Bereich::projekte, std::nullopt};
}

QString idOderStrich(const std::optional<qint64> &id)
{
    // The dash keeps an absent id apart from 0.
    return id ? QString::number(*id) : QStringLiteral("–");
}

} // namespace

// The table of the target kinds: project, right, area and title of each.
ZielDaten zielDaten(const Ziel &ziel)
{
    return std::visit(
        JeZielArt{
            [](const BelegZiel &z) {
                if (z.projektId)
                    return imProjekt(*z.projektId);
                return imBereich(Bereich::belege, QStringLiteral("projects.view"));
            },
            [](const BriefkopfFormZiel &) { return imBereich(Bereich::briefkoepfe, std::nullopt); },
            [](const VorlageFormZiel &) { return imBereich(Bereich::vorlagen, std::nullopt); },
            [](const BenutzerFormZiel &) { return imBereich(Bereich::benutzer, std::nullopt); },
            [](const VenueFormZiel &) { return imBereich(Bereich::venues, QStringLiteral("venues.edit")); },
            [](const VenueZiel &) { return imBereich(Bereich::venues, QStringLiteral("venues.view")); },
            [](const KundeFormZiel &) { return imBereich(Bereich::kunden, QStringLiteral("customers.edit")); },
            [](const KundeZiel &) { return imBereich(Bereich::kunden, QStringLiteral("customers.view")); },
            [](const GewerkeZiel &) { return imBereich(Bereich::freelancer, QStringLiteral("crew.edit")); },
            [](const FreelancerFormZiel &) { return imBereich(Bereich::freelancer, QStringLiteral("crew.edit")); },
            [](const FreelancerZiel &) { return imBereich(Bereich::freelancer, QStringLiteral("crew.view")); },
            [](const ArtikelFormZiel &z) {
                // `dienst` wins. The `preisart` counts only for a new article: without an id
                // "sale" gives verkaufsware, while id 5 with "sale" gives material.
                const Bereich b = z.dienst ? Bereich::dienstleistungen
                    : z.neueVerkaufsware() ? Bereich::verkaufsware
                                           : Bereich::material;
                return imBereich(b, QStringLiteral("items.edit"));
            },
            [](const ArtikelZiel &) { return imBereich(Bereich::material, QStringLiteral("items.view")); },
            [](const ProjektFormZiel &z) {
                // Editing project 12 makes the form a page of that project, titled by its tab. A
                // new project has no tab to name it, so it brings its own title.
                ZielDaten d{z.projektId, QStringLiteral("projects.edit"), Bereich::projekte, std::nullopt};
                if (!z.projektId)
                    d.titel = QStringLiteral("Neues Projekt");
                return d;
            },
            [](const KostenZiel &z) { return imProjekt(z.projektId); },
            [](const NachtragZiel &z) { return imProjekt(z.projektId); },
            [](const BedarfZiel &z) { return imProjekt(z.projektId); },
            [](const ProjektZiel &z) { return imProjekt(z.projektId); },
            [](const BereichZiel &z) {
                // The administration pages check their rights themselves.
                const bool selbst = z.bereich == Bereich::benutzer || z.bereich == Bereich::vorlagen
                    || z.bereich == Bereich::briefkoepfe || z.bereich == Bereich::einstellungen;
                // An empty right leaves the shell nothing to check for these four areas.
                return imBereich(z.bereich, selbst ? std::nullopt : std::optional(bereichRecht(z.bereich)));
            },
        },
        ziel);
}

QString zielTitel(const Ziel &ziel, const QList<OffenesProjekt> &offene)
{
    const ZielDaten d = zielDaten(ziel);
    if (d.titel)
        return *d.titel;
    for (const OffenesProjekt &o : offene) {
        // An id equals the optional only when that is set. Number P-17 and name Messe give "P-17 ·
        // Messe".
        if (o.projektId == d.projekt)
            return o.nummer + QStringLiteral(" · ") + o.name;
    }
    return bereichLabel(Bereich::projekte);
}

QString zielText(const Ziel &ziel)
{
    return std::visit(
        JeZielArt{
            [](const BelegZiel &z) {
                // arg with several strings fills the places in one pass, so text put in for %1 is
                // not searched for further places; hence the ids become strings first.
                return QStringLiteral("BelegZiel(%1, %2)").arg(QString::number(z.id), idOderStrich(z.projektId));
            },
            [](const BriefkopfFormZiel &z) { return QStringLiteral("BriefkopfFormZiel(%1)").arg(idOderStrich(z.briefkopfId)); },
            [](const VorlageFormZiel &z) { return QStringLiteral("VorlageFormZiel(%1)").arg(idOderStrich(z.vorlageId)); },
            [](const BenutzerFormZiel &z) { return QStringLiteral("BenutzerFormZiel(%1)").arg(idOderStrich(z.benutzerId)); },
            [](const VenueFormZiel &) { return QStringLiteral("VenueFormZiel()"); },
            [](const VenueZiel &z) { return QStringLiteral("VenueZiel(%1)").arg(z.id); },
            [](const KundeFormZiel &z) {
                return QStringLiteral("KundeFormZiel(%1, %2)")
                    .arg(idOderStrich(z.kundeId), z.lieferant ? QStringLiteral("Lieferant") : QStringLiteral("Kunde"));
            },
            [](const KundeZiel &z) { return QStringLiteral("KundeZiel(%1)").arg(z.id); },
            [](const GewerkeZiel &) { return QStringLiteral("GewerkeZiel()"); },
            [](const FreelancerFormZiel &z) {
                return QStringLiteral("FreelancerFormZiel(%1)").arg(idOderStrich(z.freelancerId));
            },
            [](const FreelancerZiel &z) { return QStringLiteral("FreelancerZiel(%1)").arg(z.id); },
            [](const ArtikelFormZiel &z) {
                // The form for new goods for sale reads "ArtikelFormZiel(–, Artikel, sale)".
                return QStringLiteral("ArtikelFormZiel(%1, %2, %3)")
                    .arg(idOderStrich(z.artikelId), z.dienst ? QStringLiteral("Dienst") : QStringLiteral("Artikel"),
                         z.preisart.value_or(QStringLiteral("–")));
            },
            [](const ArtikelZiel &z) { return QStringLiteral("ArtikelZiel(%1)").arg(z.id); },
            [](const ProjektFormZiel &z) {
                return QStringLiteral("ProjektFormZiel(%1, %2)").arg(idOderStrich(z.projektId), idOderStrich(z.kundeId));
            },
            [](const KostenZiel &z) { return QStringLiteral("KostenZiel(%1)").arg(z.projektId); },
            [](const NachtragZiel &z) {
                return QStringLiteral("NachtragZiel(%1, %2)").arg(QString::number(z.projektId), QString::number(z.nachtragId));
            },
            [](const BedarfZiel &z) {
                return QStringLiteral("BedarfZiel(%1, %2)").arg(QString::number(z.projektId), QString::number(z.bedarfId));
            },
            [](const ProjektZiel &z) {
                return QStringLiteral("ProjektZiel(%1, %2)")
                    .arg(QString::number(z.projektId), reiterDaten(z.reiter).schluessel.toString());
            },
            [](const BereichZiel &z) { return QStringLiteral("BereichZiel(%1)").arg(bereichLabel(z.bereich)); },
        },
        ziel);
}

} // namespace quorvel

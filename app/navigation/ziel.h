#pragma once

#include "bereich.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

namespace quorvel {

struct OffenesProjekt;

// The navigation targets: immutable values naming a page and the ids it needs. Targets are not
// compared. What a kind means beyond its fields (its project, right, area and title) is the
// table of zielDaten, in ziel.cpp, and nowhere else.

struct BelegZiel
{
    qint64 id; // document
    std::optional<qint64> projektId = {};
};
struct BriefkopfFormZiel
{
    std::optional<qint64> briefkopfId = {}; // absent: a new letterhead
};
struct VorlageFormZiel
{
    std::optional<qint64> vorlageId = {};
};
struct BenutzerFormZiel
{
    std::optional<qint64> benutzerId = {};
};
struct VenueFormZiel
{
};
struct VenueZiel
{
    qint64 id;
};
struct KundeFormZiel
{
    std::optional<qint64> kundeId = {};
    bool lieferant = false;
};
struct KundeZiel
{
    qint64 id; // customer or supplier
};
struct GewerkeZiel
{
};
struct FreelancerFormZiel
{
    std::optional<qint64> freelancerId = {};
};
struct FreelancerZiel
{
    qint64 id;
};
struct ArtikelFormZiel
{
    std::optional<qint64> artikelId = {};
    bool dienst = false;
    std::optional<QString> preisart = {};

    // A new article of goods for sale.
    bool neueVerkaufsware() const { return !artikelId && !dienst && preisart == u"sale"; }
};
struct ArtikelZiel
{
    qint64 id;
};
struct ProjektFormZiel
{
    std::optional<qint64> projektId = {}; // absent: a new project
    std::optional<qint64> kundeId = {};   // customer to preselect
};
struct KostenZiel
{
    qint64 projektId;
};
struct NachtragZiel
{
    qint64 projektId;
    qint64 nachtragId;
};
struct BedarfZiel
{
    qint64 projektId;
    qint64 bedarfId;
};
struct ProjektZiel
{
    qint64 projektId;
    Reiter reiter = Reiter::positionen;
};
struct BereichZiel
{
    Bereich bereich;
};

using Ziel = std::variant<BelegZiel, BriefkopfFormZiel, VorlageFormZiel, BenutzerFormZiel, VenueFormZiel, VenueZiel,
                          KundeFormZiel, KundeZiel, GewerkeZiel, FreelancerFormZiel, FreelancerZiel, ArtikelFormZiel,
                          ArtikelZiel, ProjektFormZiel, KostenZiel, NachtragZiel, BedarfZiel, ProjektZiel, BereichZiel>;

// What the shell and the top bar need to know of a target.
struct ZielDaten
{
    std::optional<qint64> projekt; // the project the target belongs to
    std::optional<QString> recht;  // the right the shell checks before it shows the page
    Bereich bereich;               // the sidebar entry marked while it is shown
    std::optional<QString> titel;  // the page title; absent: the title of the target's project
};

ZielDaten zielDaten(const Ziel &ziel);

inline std::optional<qint64> zielProjekt(const Ziel &ziel)
{
    return zielDaten(ziel).projekt;
}

// The page title of the top bar: the fixed title of the kind, or the number and name of the
// open tab of the target's project, or "Projekte" when no tab has that id.
QString zielTitel(const Ziel &ziel, const QList<OffenesProjekt> &offene);

// "ProjektZiel(12, positionen)": for logs and test failures.
QString zielText(const Ziel &ziel);

} // namespace quorvel

/*
 * Builds the start values: a tab without a last page, and a history holding just the overview area
 * at index 0.
 */
#include "navigationsstand.h"

#include "features/projekte/models/projekt.h"

namespace quorvel {

OffenesProjekt OffenesProjekt::von(const Projekt &projekt)
{
    return {projekt.id, projekt.number, projekt.name, projekt.company, std::nullopt};
}

NavigationsStand NavigationsStand::anfang()
{
    const Ziel start = BereichZiel{Bereich::uebersicht};
    return {start, {}, {start}, 0};
}

} // namespace quorvel

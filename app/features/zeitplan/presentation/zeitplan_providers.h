#pragma once

#include "core/providers/folgen.h"
#include "core/providers/provider.h"
#include "features/zeitplan/data/zeitplanrepository.h"
#include "features/zeitplan/models/aufgabe.h"
#include "features/zeitplan/models/kalender.h"
#include "features/zeitplan/models/zeitplan.h"

#include <memory>

namespace quorvel {

// The one ZeitplanRepository, over the client of the run.
extern const Provider<std::shared_ptr<ZeitplanRepository>> zeitplanRepositoryProvider;

// A project's schedule, calendar and tasks while they are watched, each fetched again on every
// 180-second tick.
extern const FutureProviderFamily<Zeitplan, qint64> zeitplanProvider;
extern const FutureProviderFamily<Kalender, qint64> kalenderProvider;
extern const FutureProviderFamily<AufgabenStand, qint64> aufgabenProvider;

// After a schedule write of the project (an entry or a position's period): the server has moved
// the equipment periods, crew days and tasks that hang on it, so everything that shows them is
// fetched anew: schedule, positions, project detail, crew demands and every demand's detail,
// calendar and tasks.
void zeitplanGeaendert(ProviderContainer &container, qint64 projektId);

// What else a schedule write of the project makes stale (its positions and detail, the crew
// demands bound to its entries): the features that show them register here.
Folgen<qint64> &zeitplanFolgen();

// What else a task write of the project makes stale (the side column of its page lists the next
// tasks): the features that show them register here.
Folgen<qint64> &aufgabenFolgen();

} // namespace quorvel

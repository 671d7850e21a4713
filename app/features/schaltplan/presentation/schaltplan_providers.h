#pragma once

#include "core/providers/provider.h"
#include "features/schaltplan/data/schaltplan_repository.h"
#include "features/schaltplan/models/schaltplan.h"

#include <memory>

namespace quorvel {

// The one SchaltplanRepository, over the client of the run; a new client gives a new one.
extern const Provider<std::shared_ptr<SchaltplanRepository>> schaltplanRepositoryProvider;

// The patch plans the user may see: loaded when first watched and after a page invalidates it,
// never on a tick; released when nobody watches it. The area page, the project tab and the
// project page's tab bar share it.
extern const FutureProvider<SchaltplanListe> schaltplanListeProvider;

// One plan with its patch list, by plan id; loaded like the list.
extern const FutureProviderFamily<SchaltplanDetail, qint64> schaltplanDetailProvider;

} // namespace quorvel

#pragma once

#include "core/providers/provider.h"
#include "features/kosten/data/kosten_repository.h"

#include <memory>

namespace quorvel::kosten {

// The one KostenRepository, made anew with a new client.
extern const Provider<std::shared_ptr<KostenRepository>> kostenRepositoryProvider;

// The cost page of a project, while a screen shows it. Without "projects.edit" it is the
// read-only page, whatever the server says. Not polled and not retried by itself: the page
// reloads after its writes and offers "Erneut versuchen" after a failed load.
extern const FutureProviderFamily<KostenSeite, qint64> kostenProvider;

} // namespace quorvel::kosten

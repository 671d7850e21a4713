#pragma once

#include "core/providers/provider.h"
#include "features/personal/data/personalrepository.h"
#include "features/personal/models/bedarf.h"

#include <QList>

#include <memory>

namespace quorvel {

// The one PersonalRepository, over the client of the run.
extern const Provider<std::shared_ptr<PersonalRepository>> personalRepositoryProvider;

// A project's demands and one demand, while they are watched, fetched again on every 25-second
// tick. A write invalidates the list of its project and, where it has one, its demand.
extern const FutureProviderFamily<QList<Bedarf>, qint64> personalListProvider;
extern const FutureProviderFamily<Bedarf, qint64> bedarfDetailProvider;

// A demand's candidates and requests while its page shows them, fetched again on every tick; the
// cards' writes invalidate them.
extern const FutureProviderFamily<KandidatenResult, qint64> kandidatenProvider;
extern const FutureProviderFamily<AnfragenStand, qint64> anfragenProvider;

} // namespace quorvel

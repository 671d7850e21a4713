#pragma once

#include "core/providers/provider.h"
#include "features/freelancer/data/freelancerrepository.h"
#include "features/freelancer/models/freelancer.h"

#include <memory>

namespace quorvel {

// The one FreelancerRepository, over the client of the run.
extern const Provider<std::shared_ptr<FreelancerRepository>> freelancerRepositoryProvider;

// The filter of the freelancer list. It starts empty, survives leaving and re-entering the area
// and starts empty again when the session counter changes (a sign-in to another server). A
// filter equal to the current one is no change.
class FreelancerFilterController final : public Notifier<FreelancerFilter>
{
public:
    FreelancerFilter build(Ref ref) override;

    void setze(FreelancerFilter filter) { setState(std::move(filter)); }
};

extern const NotifierProvider<FreelancerFilterController> freelancerFilterProvider;

// The list for the current filter, read again whenever the filter changes. Neither the list
// nor a freelancer's detail polls: they reload when invalidated (a retry, a write) or when
// they are watched anew after nobody watched them.
extern const FutureProvider<FreelancerListe> freelancerListeProvider;
extern const FutureProviderFamily<Freelancer, qint64> freelancerDetailProvider;

} // namespace quorvel

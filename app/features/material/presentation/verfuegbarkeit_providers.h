#pragma once

#include "core/providers/provider.h"
#include "features/material/models/belegung.h"

// The state of the availability matrix: its filter for the whole run, and what it loaded for
// that filter while a page shows it.
namespace quorvel::material {

// The holder of the matrix's filter; back to its defaults after a change of server.
class BelegungsFilterController final : public Notifier<verfuegbarkeit::BelegungsFilter>
{
public:
    verfuegbarkeit::BelegungsFilter build(Ref ref) override;
    void setze(verfuegbarkeit::BelegungsFilter filter) { setState(std::move(filter)); }
};

extern const NotifierProvider<BelegungsFilterController> belegungsFilterProvider;

// The articles of the filter's search (up to 5 pages of 100, one after another) and their
// availability over the filter's days (one request). Not polled; dropped when no page shows it.
extern const FutureProvider<verfuegbarkeit::Belegung> belegungProvider;

} // namespace quorvel::material

#pragma once

#include "core/providers/provider.h"
#include "features/netz/models/netz_suche.h"

#include <optional>

namespace quorvel {

// Whether the server offers the search of partners' equipment. The client cannot search yet,
// so it says no.
extern const FutureProvider<bool> netzSucheDaProvider;

// The pending pre-fill of the search form, or none; it lives for the run.
class NetzSucheVorgabeController final : public Notifier<std::optional<NetzSucheVorgabe>>
{
public:
    std::optional<NetzSucheVorgabe> build(Ref) override { return std::nullopt; }
    void setze(std::optional<NetzSucheVorgabe> vorgabe) { setState(std::move(vorgabe)); }
};

extern const NotifierProvider<NetzSucheVorgabeController> netzSucheVorgabeProvider;

} // namespace quorvel

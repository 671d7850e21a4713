#pragma once

#include "core/providers/provider.h"
#include "features/netz/data/netz_suche_repository.h"
#include "features/netz/models/netz_suche.h"

#include <memory>
#include <optional>

namespace quorvel {

extern const Provider<std::shared_ptr<NetzSucheRepository>> netzSucheRepositoryProvider;

// Whether the server offers the search of partners' equipment. Probed once on first use and
// kept until the server changes; every state but the value true (loading, failed, false)
// means no.
extern const FutureProvider<bool> netzSucheDaProvider;

// The pending pre-fill of the search form, or none. A change of server drops it, with the
// project and position it carries.
class NetzSucheVorgabeController final : public Notifier<std::optional<NetzSucheVorgabe>>
{
public:
    std::optional<NetzSucheVorgabe> build(Ref ref) override;
    void setze(std::optional<NetzSucheVorgabe> vorgabe) { setState(std::move(vorgabe)); }
};

extern const NotifierProvider<NetzSucheVorgabeController> netzSucheVorgabeProvider;

// The last search with its answer and invitations; none at start and after a change of server.
class NetzSucheVerlaufController final : public Notifier<std::optional<NetzSucheVerlauf>>
{
public:
    std::optional<NetzSucheVerlauf> build(Ref ref) override;
    void setze(std::optional<NetzSucheVerlauf> verlauf) { setState(std::move(verlauf)); }
    // Records a firm invited from the shown result; nothing without a history.
    void eingeladen(qint64 firmaId);
};

extern const NotifierProvider<NetzSucheVerlaufController> netzSucheVerlaufProvider;

} // namespace quorvel

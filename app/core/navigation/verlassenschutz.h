#pragma once

#include "core/providers/provider.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace quorvel {

// The leave guard: the check of the page with unsaved input, asked before every navigation the
// user starts. A page registers its check when it starts and removes it when it ends, but only
// while the holder still has its own check (a newer page may have replaced it meanwhile).
//
//     m_schutz = ref.read(verlassenSchutzProvider)->melde([this] { return darfGehen(); });
//     …  // on leaving after a save:
//     m_schutz.loese();
class VerlassenSchutz : public std::enable_shared_from_this<VerlassenSchutz>
{
public:
    // Yields true when the page may be left.
    using Pruefung = std::function<QCoro::Task<bool>()>;

    // A registration; removes its check when it is destroyed or released, unless another
    // check took its place meanwhile.
    class Anmeldung
    {
    public:
        Anmeldung() = default;
        Anmeldung(Anmeldung &&andere) noexcept;
        Anmeldung &operator=(Anmeldung &&andere) noexcept;
        ~Anmeldung() { loese(); }

        void loese();
        // Whether the holder still has this registration's check.
        bool gilt() const;

    private:
        friend class VerlassenSchutz;
        Anmeldung(std::weak_ptr<VerlassenSchutz> schutz, quint64 marke) : m_schutz(std::move(schutz)), m_marke(marke) {}

        std::weak_ptr<VerlassenSchutz> m_schutz;
        quint64 m_marke = 0;
    };

    // Sets `pruefung` as the check, replacing any other.
    [[nodiscard]] Anmeldung melde(Pruefung pruefung);

    bool hatPruefung() const { return bool(m_pruefen); }

    // The registered check's answer; true at once when none is registered. Call it on a holder
    // owned by a shared_ptr (the provider's), which the wait keeps alive.
    QCoro::Task<bool> pruefe();

private:
    Pruefung m_pruefen;
    quint64 m_marke = 0;
    quint64 m_naechste = 0;
};

// The one holder of the run; never reset, not even by a change of server.
extern const Provider<std::shared_ptr<VerlassenSchutz>> verlassenSchutzProvider;

namespace navigation {

// Asks the leave guard; every navigation that the user starts awaits it first and drops the
// navigation on false. Read what you need of the navigation state before, act on it after.
QCoro::Task<bool> darfVerlassen(ProviderContainer &container = ProviderContainer::aktuell());

} // namespace navigation

} // namespace quorvel

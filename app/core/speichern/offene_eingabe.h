#pragma once

#include "core/providers/provider.h"

#include <QSet>

namespace quorvel {

// Whether a page shown holds input that it saves by itself, outside the save queue, and that is
// not saved yet (the cards of a venue page). The save indicator does not say "Gespeichert" for
// the queue beside a card that says "Nicht gespeichert".
class OffeneEingabe final : public Notifier<bool>
{
public:
    bool build(Ref) override { return false; }

    // `seite` holds unsaved input or not; a page reports false when it ends.
    void melde(const void *seite, bool offen)
    {
        if (offen)
            m_seiten.insert(seite);
        else
            m_seiten.remove(seite);
        if (state() != !m_seiten.isEmpty())
            setState(!m_seiten.isEmpty());
    }

private:
    QSet<const void *> m_seiten;
};

// Lives for the whole run.
extern const NotifierProvider<OffeneEingabe> offeneEingabeProvider;

} // namespace quorvel

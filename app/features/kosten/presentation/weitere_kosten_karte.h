#pragma once

#include "core/ui/karte.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

namespace quorvel::kosten {

// The card "Weitere Kosten" of the further cost lines. Stand-in until those lines are built:
// the titled card without content, which reports nothing.
class WeitereKostenKarte final : public Karte
{
    Q_OBJECT
public:
    WeitereKostenKarte(const KostenSeite &seite, Melde melde, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

private:
    Melde m_melde;
};

} // namespace quorvel::kosten

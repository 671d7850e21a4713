#pragma once

#include "core/providers/provider.h"
#include "core/ui/karte.h"
#include "core/ui/kinder.h"
#include "features/kosten/models/kosten.h"
#include "features/kosten/presentation/bausteine.h"

#include <memory>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Trenner;
}

namespace quorvel::kosten {

class KostenZeileAnsicht;
class NeueKosten;

// The card "Weitere Kosten" ("karte-weitere-kosten"): the project's hand-entered cost lines, one
// row each, kept while a line's stored values stay the same; "Noch keine weiteren Kosten
// erfasst." without any; on an editable page, below a divider, the form for a new line.
class WeitereKostenKarte final : public Karte
{
    Q_OBJECT
public:
    WeitereKostenKarte(const KostenSeite &seite, Melde melde, ProviderContainer &container, QWidget *parent = nullptr);

    void zeige(const KostenSeite &seite);

    // A row's identity: it is made anew when the line's stored values change.
    static QString zeilenSchluessel(const KostenZeile &zeile);

private:
    Melde m_melde;
    ProviderContainer &m_container;
    std::shared_ptr<KostenSeite> m_seite;
    std::unique_ptr<GeschluesselteKinder<KostenZeile, KostenZeileAnsicht>> m_kinder;
    QLabel *m_leer;
    Trenner *m_trenner;
    QVBoxLayout *m_form;
    NeueKosten *m_neu = nullptr;
};

} // namespace quorvel::kosten

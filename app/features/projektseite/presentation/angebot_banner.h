#pragma once

#include "core/providers/provider.h"
#include "core/ui/absatz.h"
#include "core/ui/marke.h"
#include "features/belege/models/beleg.h"
#include "features/projekte/models/positionenstand.h"

#include <QList>
#include <QWidget>

#include <optional>

namespace quorvel {

class Kasten;

namespace projekt_seite {

// The accepted offer the banner speaks of: of the accepted offers with a date of acceptance and
// a net total, the one accepted last (by text), of equal ones the higher id.
std::optional<BelegZeile> angenommenesAngebot(const QList<BelegZeile> &belege);
// The open offer of the deadline stripe: of the final or sent offers of the project itself
// (no change order, no note, not accepted), the one with the highest id.
std::optional<BelegZeile> offenesAngebot(const QList<BelegZeile> &belege);

// What the offer banner shows.
struct AngebotAnzeige
{
    enum class Art { keine, banner, frist };

    Art art = Art::keine;
    QList<AbsatzTeil> teile; // the paragraph before the link
    MarkenArt farben = MarkenArt::neutral;
    qint64 belegId = 0; // the offer the link shows

    QString text() const;
    friend bool operator==(const AngebotAnzeige &, const AngebotAnzeige &) = default;
};

// The banner of an accepted offer, with the deviation of the positions' net total (when they
// are there and not locked; locked positions show nothing), else the stripe of an open offer
// with its deadline, else nothing. Without the documents: nothing.
AngebotAnzeige angebotAnzeige(const ProjektBelege *belege, const PositionenStand *positionen);

} // namespace projekt_seite

// The state of the project's offer above the tabs: the banner of an accepted offer ("angebot-
// banner", amber when the positions deviate from it, green otherwise) or the deadline of an open
// one ("angebot-frist", blue while open, amber when expired), each with a link to the offer.
class AngebotBanner : public QWidget
{
    Q_OBJECT
public:
    AngebotBanner(qint64 projektId, QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    const projekt_seite::AngebotAnzeige &anzeige() const { return m_anzeige; }

private:
    void aktualisiere();

    ProviderContainer &m_container;
    qint64 m_projektId;
    AsyncValue<ProjektBelege> m_belege = AsyncValue<ProjektBelege>::loading();
    AsyncValue<PositionenStand> m_positionen = AsyncValue<PositionenStand>::loading();
    projekt_seite::AngebotAnzeige m_anzeige;
    Kasten *m_kasten = nullptr;
};

} // namespace quorvel

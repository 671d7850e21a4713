/*
 * Ties one venue's provider to an AsyncView. The first loaded detail creates the page, later
 * deliveries hand the same page back, and the callback passed beside the failure sentence
 * invalidates the provider so the venue is read again.
 */
#include "venue_screen.h"

#include "venue_providers.h"
#include "venue_seite.h"

#include "core/ui/asyncview.h"

#include <QVBoxLayout>

namespace quorvel::venues {

VenueScreen::VenueScreen(qint64 venueId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container), m_id(venueId)
{
    setObjectName(QStringLiteral("venue-screen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *ansicht = new AsyncView<VenueDetail>(
        [this](const VenueDetail &detail, QWidget *bisher) -> QWidget * {
            // Once shown, the page holds its own detail and changes it only by its own calls.
            return bisher ? bisher : new VenueDetailSeite(detail, nullptr, m_container);
        },
        QStringLiteral("Die Venue konnte nicht geladen werden."),
        [this] { m_container.invalidate(venueDetailProvider(m_id)); });
    ansicht->beobachte(venueDetailProvider(m_id), m_container);
    layout->addWidget(ansicht);
}

VenueDetailSeite *VenueScreen::seite() const
{
    // Searches the children at each call, so the screen stores no pointer that could go stale.
    return findChild<VenueDetailSeite *>();
}

} // namespace quorvel::venues

#pragma once

#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel::venues {

class VenueDetailSeite;

// The page of one venue, shown for its navigation target: a spinner until the venue is loaded,
// its German failure with "Erneut versuchen", then the venue's page, which keeps its own detail
// from then on.
class VenueScreen : public QWidget
{
    Q_OBJECT
public:
    explicit VenueScreen(qint64 venueId, QWidget *parent = nullptr,
                         ProviderContainer &container = ProviderContainer::aktuell());

    qint64 venueId() const { return m_id; }
    // The loaded page; nullptr before the venue is there.
    VenueDetailSeite *seite() const;

private:
    ProviderContainer &m_container;
    qint64 m_id;
};

} // namespace quorvel::venues

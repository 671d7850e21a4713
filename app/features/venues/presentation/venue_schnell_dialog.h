#pragma once

#include "venue_anlegen.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"

#include <optional>

namespace quorvel {
class Fehlerkasten;
class Knopf;
} // namespace quorvel

namespace quorvel::venues {

class VenueStammFelder;
class VenueStammSteuerung;

// "Neue Venue anlegen" (key "venue-schnell"): the master data alone, for use in the middle of
// other work; it ends with the id of the venue to use, a similar one the user took or the new
// one. "Abbrechen", Escape and a click beside it end it without one.
class VenueSchnellDialog : public Dialogfenster
{
    Q_OBJECT
public:
    explicit VenueSchnellDialog(QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

    VenueStammSteuerung *stamm() const { return m_stamm; }
    std::optional<qint64> venueId() const { return m_venueId; }

    // Shows the dialog over the window of `kontext` and waits for the venue's id.
    static QCoro::Task<std::optional<qint64>> frage(QWidget *kontext,
                                                    ProviderContainer &container = ProviderContainer::aktuell());

private:
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _anlegen();

    ProviderContainer &m_container;
    VenueStammSteuerung *m_stamm;
    VenueAnlage m_anlage;
    std::optional<qint64> m_venueId;
    VenueStammFelder *m_felder;
    Fehlerkasten *m_kasten;
    Knopf *m_anlegen;
    Knopf *m_abbrechen;
    TaskScope m_scope{QStringLiteral("Neue Venue anlegen")};
};

} // namespace quorvel::venues

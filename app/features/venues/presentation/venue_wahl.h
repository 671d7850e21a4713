#pragma once

#include "features/venues/models/venue.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"
#include "core/ui/dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel {
class Feld;
class Knopf;
class TextKnopf;
} // namespace quorvel

namespace quorvel::venues {

// "Venue aufnehmen" (key "venue-wahl"): picks an existing venue or creates one on the spot and
// ends with its id. It searches the server itself: the short options list first, and, on a
// server without it, the paged list. Venues whose ids are left out never show.
class VenueWahlDialog : public Dialogfenster
{
    Q_OBJECT
public:
    VenueWahlDialog(QSet<qint64> auslassen, QWidget *parent, ProviderContainer &container = ProviderContainer::aktuell());

    std::optional<qint64> venueId() const { return m_venueId; }
    bool laedt() const { return m_laedt; }

private:
    void zeige();
    void waehle(qint64 id);
    QCoro::Task<> _lade(bool neueSuche);
    QCoro::Task<> _neu();
    void nimm(const QList<Venue> &venues);

    ProviderContainer &m_container;
    QSet<qint64> m_auslassen;
    QList<Venue> m_treffer;
    qint64 m_geladeneSeite = 0;
    qint64 m_seiten = 1;
    bool m_laedt = false;
    std::optional<QString> m_fehler;
    QString m_begriff;
    bool m_optionenDa = true;
    bool m_gekuerzt = false;
    std::optional<qint64> m_venueId;

    Feld *m_suche;
    Knopf *m_suchen;
    QWidget *m_liste;
    QVBoxLayout *m_eintraege;
    QLabel *m_gekuerztText;
    TextKnopf *m_weitere;
    QLabel *m_leer;
    QStackedLayout *m_stapel;
    TaskScope m_scope{QStringLiteral("Venues suchen")};
};

namespace venue_wahl {

// Shows the choice over the window of `kontext`; the id of the chosen or newly created venue,
// none when the user cancels.
QCoro::Task<std::optional<qint64>> waehleVenue(QWidget *kontext, QSet<qint64> auslassen,
                                               ProviderContainer &container = ProviderContainer::aktuell());

} // namespace venue_wahl
} // namespace quorvel::venues

#pragma once

#include "venue_anlegen.h"

#include "core/async/taskscope.h"
#include "core/providers/provider.h"

#include <QWidget>

namespace quorvel {
class Fehlerkasten;
class Knopf;
} // namespace quorvel

namespace quorvel::venues {

class EigenschaftenSteuerung;
class KontakteSteuerung;
class TextSteuerung;
class VenueStammFelder;
class VenueStammSteuerung;

// The page "Neue Venue": master data with the place search, notes and the position switch,
// properties and contacts; "Anlegen" checks them, asks about similar venues and creates the
// venue, whose page then shows. It keeps no leave check: leaving drops what was typed.
class VenueNeuScreen : public QWidget
{
    Q_OBJECT
public:
    explicit VenueNeuScreen(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    VenueStammSteuerung *stamm() const { return m_stamm; }
    EigenschaftenSteuerung *eigenschaften() const { return m_eig; }
    KontakteSteuerung *kontakte() const { return m_kon; }
    bool beschaeftigt() const { return m_beschaeftigt; }

private:
    QWidget *baueFormular();
    void zeigeRecht(bool darf);
    void setzeBeschaeftigt(bool beschaeftigt);
    QCoro::Task<> _anlegen();

    ProviderContainer &m_container;
    VenueStammSteuerung *m_stamm;
    TextSteuerung *m_zufahrt;
    TextSteuerung *m_hinweise;
    EigenschaftenSteuerung *m_eig;
    KontakteSteuerung *m_kon;
    VenueAnlage m_anlage;
    bool m_beschaeftigt = false;

    QWidget *m_formular = nullptr;
    QWidget *m_nurLesen = nullptr;
    VenueStammFelder *m_felder = nullptr;
    Fehlerkasten *m_kasten = nullptr;
    Knopf *m_anlegen = nullptr;
    Knopf *m_abbrechen = nullptr;
    TaskScope m_scope{QStringLiteral("Neue Venue")};
};

} // namespace quorvel::venues

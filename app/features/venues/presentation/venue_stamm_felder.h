#pragma once

#include "core/providers/provider.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace quorvel {
class AuswahlFeld;
class Haken;
} // namespace quorvel

namespace quorvel::venues {

class Sperre;
class TextSteuerung;
class VenueStammSteuerung;

// The master-data fields of a venue form: "Name" (required), "Telefon", "Anschrift (Straße,
// Nr.)", "PLZ" and "Ort" in two rows from 620 px (3 : 2 and 4 : 1 : 2), else one below the
// other, then the drop-down "Land". The texts go straight into the controller; a chosen country
// goes to `beiLand`, and the host sets it and calls `zeige`.
class VenueStammFelder : public QWidget
{
    Q_OBJECT
public:
    VenueStammFelder(VenueStammSteuerung *steuerung, std::function<void(const QString &)> beiLand, bool nurLesen,
                     QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // Shows the controller's country.
    void zeige();
    void setzeNurLesen(bool nurLesen);
    AuswahlFeld *land() const { return m_land; }

private:
    void zeigeLaender();

    QPointer<VenueStammSteuerung> m_steuerung;
    QList<Sperre *> m_sperren;
    AuswahlFeld *m_land;
    ProviderContainer &m_container;
};

// The two notes of a venue, four lines each: "Zufahrt / Anlieferung" and "Hinweise vor Ort",
// side by side from 620 px. The host sends them as "access_info" and "site_info".
class BesonderheitenFelder : public QWidget
{
    Q_OBJECT
public:
    BesonderheitenFelder(TextSteuerung *zufahrt, TextSteuerung *hinweise, bool nurLesen, QWidget *parent = nullptr);

    void setzeNurLesen(bool nurLesen);

private:
    Sperre *m_sperre;
};

// The switch for the automatic position (key "venue-geo-auto") and, while it is off, the fields
// "Breite" ("venue-lat") and "Länge" ("venue-lng"). A change of the switch sets the controller
// and calls `nachAenderung`, with which the host redraws (and this control with `zeige`).
class GeoSchalter : public QWidget
{
    Q_OBJECT
public:
    GeoSchalter(VenueStammSteuerung *steuerung, std::function<void()> nachAenderung, QWidget *parent = nullptr);

    // Shows the controller's switch and, with it off, the coordinate fields.
    void zeige();
    // Locks the switch and the fields (the venue page for readers); the new-venue page never does.
    void setzeNurLesen(bool nurLesen);
    Haken *schalter() const { return m_schalter; }

private:
    QPointer<VenueStammSteuerung> m_steuerung;
    Haken *m_schalter;
    QWidget *m_koordinaten;
    QList<Sperre *> m_sperren;
};

} // namespace quorvel::venues

#pragma once

#include "core/providers/provider.h"
#include "features/venues/models/venue.h"
#include "features/venues/presentation/venue_providers.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {
class Karte;
class Knopf;
} // namespace quorvel

namespace quorvel::venues {

// The save row of a card of the venue page: "Speichern" (reads "Speichert …" while the card
// saves, enabled only with changes and no save running) and, beside it, the grey "Nicht
// gespeichert" while there are changes and no save runs.
class SpeicherZeile : public QWidget
{
    Q_OBJECT
public:
    explicit SpeicherZeile(std::function<void()> speichern, QWidget *parent = nullptr);

    void zeige(bool geaendert, bool laeuft);
    Knopf *knopf() const { return m_knopf; }
    bool nichtGespeichert() const;

private:
    std::function<void()> m_speichern;
    Knopf *m_knopf;
    QLabel *m_nichtGespeichert;
};

// The map image the server draws for a venue's position (key "venue-karte"): a spinner while it
// loads, the picture across the width with rounded corners, or a grey line when it cannot be
// loaded ("venue-karte-fehler") or read. Keyed by the map version, so that a redraw with the
// same version loads nothing.
class KartenBild : public QWidget
{
    Q_OBJECT
public:
    KartenBild(KarteSchluessel schluessel, QWidget *parent = nullptr,
               ProviderContainer &container = ProviderContainer::aktuell());

    const KarteSchluessel &schluessel() const { return m_schluessel; }
    // Whether the picture is shown (not the spinner or a line).
    bool zeigtBild() const;

private:
    class Bild;

    void zeige(const AsyncValue<QByteArray> &wert);

    KarteSchluessel m_schluessel;
    QWidget *m_laedt;
    Bild *m_bild;
    QLabel *m_zeile;
};

// The card "Lage": address and telephone as selectable text, the map image or "Ohne Position
// gibt es kein Kartenbild.", the link to OpenStreetMap (only for a web address) and the line of
// attribution.
class LageKarte : public QWidget
{
    Q_OBJECT
public:
    LageKarte(std::function<void(const QString &)> oeffneAdresse, QWidget *parent = nullptr,
              ProviderContainer &container = ProviderContainer::aktuell());

    void zeige(const VenueDetail &detail);

private:
    ProviderContainer &m_container;
    std::function<void(const QString &)> m_oeffneAdresse;
    Karte *m_karte;
    QLabel *m_anschrift;
    QLabel *m_telefon;
    QWidget *m_bildStelle;
    QVBoxLayout *m_bildLayout;
    KartenBild *m_bild = nullptr;
    QLabel *m_ohneBild;
    QWidget *m_osm;
    QString m_osmAdresse;
};

// The card "Projekte": one row per project that uses the venue ("venue-projekt-<id>": number,
// name, "Hauptort"); a click hands the project id to `oeffne`.
class ProjekteKarte : public QWidget
{
    Q_OBJECT
public:
    explicit ProjekteKarte(std::function<void(qint64)> oeffne, QWidget *parent = nullptr);

    void zeige(const QList<VenueProjekt> &projekte);

private:
    std::function<void(qint64)> m_oeffne;
    Karte *m_karte;
    QVBoxLayout *m_zeilen;
};

namespace venue_seite {

// Whether a server's OpenStreetMap link may be handed to the system: only web addresses.
bool istWebAdresse(const QString &adresse);

} // namespace venue_seite
} // namespace quorvel::venues

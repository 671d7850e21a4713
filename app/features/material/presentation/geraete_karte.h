#pragma once

#include "artikel_karten.h"

#include <QHash>

class QVBoxLayout;

namespace quorvel {
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// The unit statuses in the order the status list offers them, with their labels and the kind
// of the badge that shows them; an unknown status reads as itself, kind "err".
QString geraetStatusText(const QString &status);
QString geraetStatusArt(const QString &status);

// The card of the tab "Einzelgeräte": every serial unit with its serial number, inventory
// number, status, inspection dates and notes; with the stock right, setting a unit's status,
// recording an inspection done today, choosing the next inspection date, removing a unit and
// adding units by serial number. A status picked and not yet set stays picked across reloads.
class GeraeteKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    GeraeteKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

    // The status picked for a unit and not yet set.
    std::optional<QString> gewaehlt(qint64 geraetId) const;

protected:
    void zeige() override;

private:
    QWidget *baueZeile(const Geraet &g, bool bestand);
    QList<QWidget *> pruefung(const Geraet &g) const;
    void setzen(const Geraet &g);
    void geprueft(const Geraet &g);
    void pruefdatum(const Geraet &g);
    void entfernen(const Geraet &g);
    void hinzufuegen();

    QVBoxLayout *m_zeilen;
    QWidget *m_formular;
    Feld *m_seriennummern;
    QHash<qint64, QString> m_gewaehlt;
};

} // namespace quorvel::material

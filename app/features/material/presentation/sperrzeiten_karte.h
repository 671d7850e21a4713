#pragma once

#include "artikel_karten.h"

#include <optional>

class QVBoxLayout;

namespace quorvel {
class DatumFeld;
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// The card of the tab "Sperrzeiten": the periods in which a quantity of the article is held
// back from renting, and, with the stock right, blocking a quantity for a period and removing a
// period. Dates, quantity and reason stay across reloads until a blocking succeeds.
class SperrzeitenKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    SperrzeitenKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

    const std::optional<QString> &von() const { return m_von; }
    const std::optional<QString> &bis() const { return m_bis; }

protected:
    void zeige() override;

private:
    QWidget *baueFormular();
    void vonGewaehlt(const std::optional<QString> &tag);
    void sperren();
    void entfernen(const Sperrzeit &sperre);

    QVBoxLayout *m_zeilen;
    QWidget *m_formular = nullptr;
    DatumFeld *m_vonFeld = nullptr;
    DatumFeld *m_bisFeld = nullptr;
    Feld *m_menge = nullptr;
    Feld *m_grund = nullptr;
    Knopf *m_sperren = nullptr;
    std::optional<QString> m_von;
    std::optional<QString> m_bis;
};

} // namespace quorvel::material

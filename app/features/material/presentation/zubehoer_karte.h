#pragma once

#include "artikel_karten.h"

#include <optional>

class QVBoxLayout;

namespace quorvel {
class AuswahlFeld;
class Feld;
class Knopf;
} // namespace quorvel

namespace quorvel::material {

// The card of the tab "Zubehör" of a kit: the articles offered with the kit when it goes into a
// project; with the edit right, adding and removing them.
class ZubehoerKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    ZubehoerKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

protected:
    void zeige() override;
    void zeigeLauf() override;

private:
    QWidget *zubehoerZeile(const Zubehoer &z, bool bearbeiten);
    void hinzufuegen();
    void entfernen(const Zubehoer &z);

    QVBoxLayout *m_zeilen;
    QWidget *m_formular;
    AuswahlFeld *m_artikel;
    Feld *m_menge;
    Knopf *m_hinzufuegen;
    std::optional<qint64> m_gewaehlt;
};

} // namespace quorvel::material

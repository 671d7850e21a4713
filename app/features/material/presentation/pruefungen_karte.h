#pragma once

#include "artikel_karten.h"

class QVBoxLayout;

namespace quorvel::material {

class PruefEintrag;

// The kind of the badge that shows an inspection result: "bestanden" ok, "mangel" warn,
// "durchgefallen" err, any other neutral.
QString pruefErgebnisArt(const QString &ergebnis);

// The card of the tab "Prüfungen": how many inspections are overdue or coming due, the proofs
// with their own due state and their files, and, with the inspection right, entering an
// inspection with an optional proof file and removing a proof.
class PruefungenKarte : public ArtikelKarte
{
    Q_OBJECT
public:
    PruefungenKarte(const ArtikelVoll &voll, ProviderContainer &container, QWidget *parent = nullptr);

    PruefEintrag *eintrag() const { return m_eintrag; }

protected:
    void zeige() override;

private:
    QWidget *nachweisZeile(const Pruefnachweis &p, bool pruefen);
    void eintragen();
    void nachweisOeffnen(const Pruefnachweis &p);
    void entfernen(const Pruefnachweis &p);

    QVBoxLayout *m_kopf;
    QVBoxLayout *m_zeilen;
    QWidget *m_fuss;
    QWidget *m_keineArt;
    PruefEintrag *m_eintrag;
};

} // namespace quorvel::material

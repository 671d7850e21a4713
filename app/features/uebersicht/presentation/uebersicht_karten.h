#pragma once

#include "core/providers/provider.h"
#include "core/ui/tabelle.h"
#include "features/uebersicht/models/uebersicht.h"
#include "features/uebersicht/presentation/uebersicht_wege.h"

#include <QWidget>

namespace quorvel {

class Karte;
class KartenTabelle;
class TabellenZeile;

namespace uebersicht {

class Abschnitt;
class TabellenKasten;

// "Zu wenig Technik in den nächsten 14 Tagen": one row per shortage with the article (to its
// page), the project, the figures, the critical day and the button "Projekt". The rows
// themselves take no click. The page shows the card only while there are shortages.
class Engpaesse : public QWidget
{
    Q_OBJECT
public:
    explicit Engpaesse(ProviderContainer &container, QWidget *parent = nullptr);

    static const QList<Spalte> &spalten();

    void zeige(const Uebersicht &uebersicht);

    Karte *karte() const { return m_karte; }
    KartenTabelle *tabelle() const { return m_tabelle; }
    // The row of the i-th shortage, once it is built.
    TabellenZeile *zeile(int i) const;

private:
    Wege m_wege;
    QList<Engpass> m_engpaesse;
    Karte *m_karte;
    KartenTabelle *m_tabelle;
};

// "Wer im Einsatz ist": the crew of the next three weeks, open places as "unbesetzt"; a row
// opens its project.
class Crew : public QWidget
{
    Q_OBJECT
public:
    explicit Crew(ProviderContainer &container, QWidget *parent = nullptr);

    static const QList<Spalte> &spalten();

    void zeige(const Uebersicht &uebersicht);

    Abschnitt *abschnitt() const { return m_abschnitt; }
    KartenTabelle *tabelle() const;
    TabellenZeile *zeile(int i) const;

private:
    Wege m_wege;
    QList<Einsatzzeile> m_crew;
    bool m_gezeigt = false;
    Abschnitt *m_abschnitt;
    TabellenKasten *m_kasten;
};

// The texts of a crew row's column "Wann" and of a shortage's critical day.
QString crewWann(const Einsatzzeile &zeile);

} // namespace uebersicht
} // namespace quorvel

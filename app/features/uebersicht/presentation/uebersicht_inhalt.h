#pragma once

#include "core/providers/provider.h"

#include <QWidget>

class QBoxLayout;

namespace quorvel {

template<class T>
class AsyncView;
class RollSeite;
struct Uebersicht;

namespace uebersicht {
class Crew;
class Engpaesse;
class Kacheln;
class KnappeTechnik;
class Kopf;
class Projekte;
} // namespace uebersicht

// The dashboard, page of the area "Übersicht": the header, the tiles, the shortages, the
// projects and, side by side when the page is wide, the crew and equipment cards.
class UebersichtInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit UebersichtInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // At least this wide, tiles and cards stand side by side.
    static constexpr int breitAb = 1000;

    AsyncView<Uebersicht> *ansicht() const { return m_ansicht; }
    // The content, once the first answer is there.
    QWidget *seite() const;
    uebersicht::Kopf *kopf() const { return m_kopf; }
    uebersicht::Projekte *projekte() const { return m_projekte; }
    bool breit() const { return m_breit; }

    uebersicht::Kacheln *kacheln() const { return m_kacheln; }
    uebersicht::Engpaesse *engpaesse() const { return m_engpaesse; }
    uebersicht::Crew *crew() const { return m_crew; }
    uebersicht::KnappeTechnik *technik() const { return m_technik; }

protected:
    void resizeEvent(QResizeEvent *e) override;

private:
    QWidget *baueSeite();
    void zeige(const Uebersicht &uebersicht);
    void ordne();

    ProviderContainer &m_container;
    AsyncView<Uebersicht> *m_ansicht;
    RollSeite *m_seite = nullptr;
    uebersicht::Kopf *m_kopf = nullptr;
    uebersicht::Projekte *m_projekte = nullptr;
    uebersicht::Kacheln *m_kacheln = nullptr;
    uebersicht::Engpaesse *m_engpaesse = nullptr;
    uebersicht::Crew *m_crew = nullptr;
    uebersicht::KnappeTechnik *m_technik = nullptr;
    QBoxLayout *m_unten = nullptr;
    bool m_breit = false;
};

} // namespace quorvel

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
class Kopf;
class Projekte;
} // namespace uebersicht

// The dashboard, page of the area "Übersicht": the header, the tiles, the shortages, the
// projects and, side by side when the page is wide, the crew and equipment cards. The tiles and
// cards have their places here; until they are built they take no room.
class UebersichtInhalt : public QWidget
{
    Q_OBJECT
public:
    explicit UebersichtInhalt(QWidget *parent = nullptr, ProviderContainer &container = ProviderContainer::aktuell());

    // At least this wide, the crew and equipment cards stand side by side.
    static constexpr int breitAb = 1000;

    AsyncView<Uebersicht> *ansicht() const { return m_ansicht; }
    // The content, once the first answer is there.
    QWidget *seite() const;
    uebersicht::Kopf *kopf() const { return m_kopf; }
    uebersicht::Projekte *projekte() const { return m_projekte; }
    bool breit() const { return m_breit; }

    // The places of the tiles and cards.
    QWidget *kachelPlatz() const { return m_kacheln; }
    QWidget *engpassPlatz() const { return m_engpaesse; }
    QWidget *crewPlatz() const { return m_crew; }
    QWidget *technikPlatz() const { return m_technik; }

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
    QWidget *m_kacheln = nullptr;
    QWidget *m_engpaesse = nullptr;
    QWidget *m_crew = nullptr;
    QWidget *m_technik = nullptr;
    QBoxLayout *m_unten = nullptr;
    bool m_breit = false;
};

} // namespace quorvel

/*
 * Shows the dashboard as one scrolling page that follows uebersichtProvider. An AsyncView calls a
 * builder for a value: the first time it makes the page with baueSeite(), later it gets the same
 * page back, and zeige() then passes the value on to the sections. The width takes a separate
 * path: resizeEvent() reduces it to m_breit, and ordne() applies that to the tiles and the two
 * lower cards. Both paths meet at the end of baueSeite(), where a fresh page takes on the width
 * recorded so far.
 */
#include "uebersicht_inhalt.h"

#include "core/ui/asyncview.h"
#include "core/ui/rollseite.h"
#include "features/uebersicht/presentation/uebersicht_kacheln.h"
#include "features/uebersicht/presentation/uebersicht_karten.h"
#include "features/uebersicht/presentation/uebersicht_projekte.h"
#include "features/uebersicht/presentation/uebersicht_providers.h"
#include "features/uebersicht/presentation/uebersicht_teile.h"
#include "features/uebersicht/presentation/uebersicht_technik.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr int uebersichtRand = 24;
constexpr int uebersichtOben = 20;
constexpr int uebersichtUnten = 32;
constexpr int uebersichtNachKopf = 18;
constexpr int uebersichtVorKarten = 22;
constexpr int uebersichtKartenAbstand = 16;
constexpr int uebersichtTechnikBreite = 340;

const QString kUebersichtLadefehler = QStringLiteral("Die Übersicht konnte nicht geladen werden.");

} // namespace

UebersichtInhalt::UebersichtInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("bereich-uebersicht"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    // No retry control: the provider retries by itself, and the next tick fetches anew.
    m_ansicht = new AsyncView<Uebersicht>(
        [this](const Uebersicht &uebersicht, QWidget *bisher) {
            // bisher is null until there is a page. Building has to come before zeige(), which
            // uses the section pointers set by baueSeite() without checking them.
            QWidget *seite = bisher ? bisher : baueSeite();
            zeige(uebersicht);
            return seite;
        },
        kUebersichtLadefehler, {}, true);
    m_ansicht->setObjectName(QStringLiteral("uebersicht-ansicht"));
    spalte->addWidget(m_ansicht);
    // Set before observing, so that a page built from within beobachte() is already arranged for
    // the current width.
    m_breit = width() >= breitAb;
    m_ansicht->beobachte(uebersichtProvider, m_container);
}

QWidget *UebersichtInhalt::seite() const
{
    return m_seite;
}

QWidget *UebersichtInhalt::baueSeite()
{
    auto *innen = new QWidget;
    auto *spalte = new QVBoxLayout(innen);
    spalte->setContentsMargins(uebersichtRand, uebersichtOben, uebersichtRand, uebersichtUnten);
    spalte->setSpacing(0);
    m_kopf = new uebersicht::Kopf;
    spalte->addWidget(m_kopf);
    spalte->addSpacing(uebersichtNachKopf);
    m_kacheln = new uebersicht::Kacheln(m_container);
    spalte->addWidget(m_kacheln);
    m_engpaesse = new uebersicht::Engpaesse(m_container);
    m_engpaesse->hide();
    spalte->addWidget(m_engpaesse);
    m_projekte = new uebersicht::Projekte(m_container);
    spalte->addWidget(m_projekte);
    spalte->addSpacing(uebersichtVorKarten);
    m_crew = new uebersicht::Crew(m_container);
    m_technik = new uebersicht::KnappeTechnik(m_container);
    m_unten = new QBoxLayout(QBoxLayout::TopToBottom);
    m_unten->setSpacing(uebersichtKartenAbstand);
    m_unten->addWidget(m_crew, 1, Qt::AlignTop);
    m_unten->addWidget(m_technik, 0, Qt::AlignTop);
    spalte->addLayout(m_unten);
    // Takes up spare height, so that the sections stay at the top of a tall window.
    spalte->addStretch(1);

    m_seite = new RollSeite(innen);
    m_seite->setObjectName(QStringLiteral("uebersicht-seite"));
    m_seite->viewport()->setAutoFillBackground(false);
    innen->setAutoFillBackground(false); // setWidget turned it on
    // Resizes before the page existed changed only m_breit; this catches up on the layout.
    ordne();
    return m_seite;
}

void UebersichtInhalt::zeige(const Uebersicht &uebersicht)
{
    m_kopf->zeige(uebersicht);
    m_kacheln->zeige(uebersicht);
    m_engpaesse->zeige(uebersicht);
    m_projekte->zeige(uebersicht);
    m_crew->zeige(uebersicht);
    m_technik->zeige(uebersicht);
}

void UebersichtInhalt::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // Only crossing the limit matters: from 1200 to 1100 nothing is rearranged, from 1000 to 999
    // the page turns narrow.
    const bool breit = e->size().width() >= breitAb;
    if (breit == m_breit)
        return;
    m_breit = breit;
    ordne();
}

void UebersichtInhalt::ordne()
{
    // Null until baueSeite() has run. It is set there after m_kacheln and m_technik, so once it
    // exists they do too.
    if (!m_unten)
        return;
    m_kacheln->setzeBreit(m_breit);
    m_unten->setDirection(m_breit ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Equal minimum and maximum fix the card at 340 px and leave the rest to the crew. Narrow,
    // both limits have to be lifted again, or the card would stay at 340 px under a full-width
    // crew card.
    m_technik->setMinimumWidth(m_breit ? uebersichtTechnikBreite : 0);
    m_technik->setMaximumWidth(m_breit ? uebersichtTechnikBreite : QWIDGETSIZE_MAX);
}

} // namespace quorvel

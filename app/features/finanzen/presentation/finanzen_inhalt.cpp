/*
 * Builds the finance page: a heading, a tab bar with count badges and below it the page of the
 * chosen tab. Three watchers on the providers write their count into one slot each of m_plaketten
 * and pass the whole list to the bar. Choosing a tab runs through waehle, which discards the
 * current page and creates a new one, so only one page exists in the layout at a time while the
 * counts go on for all three.
 */
#include "finanzen_inhalt.h"

#include "core/providers/beobachten.h"
#include "core/ui/reiterleiste.h"
#include "core/ui/schrift.h"
#include "features/finanzen/presentation/finanzen_providers.h"
#include "features/finanzen/presentation/mahnungen.h"
#include "features/finanzen/presentation/offene_posten.h"
#include "features/finanzen/presentation/zahlungen_zuordnen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// The position is what links everything: titles, keys, the slots of m_plaketten and the cases in
// waehle must keep the same order.
const QStringList finanzReiterTitel{QStringLiteral("Offene Posten"), QStringLiteral("Zahlungen zuordnen"), QStringLiteral("Mahnungen")};
const QStringList finanzReiterSchluessel{QStringLiteral("posten"), QStringLiteral("zahlungen"), QStringLiteral("mahnungen")};

std::optional<Plakette> finanzPlakette(int anzahl, bool achtung)
{
    // A count of 0 shows no badge at all; 3 shows "3".
    if (anzahl < 1)
        return std::nullopt;
    return Plakette{.achtung = achtung, .text = QString::number(anzahl)};
}

} // namespace

FinanzenInhalt::FinanzenInhalt(QWidget *parent, ProviderContainer &container) : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("finanzen-inhalt"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    auto *kopf = new QVBoxLayout;
    kopf->setContentsMargins(20, 16, 20, 0);
    kopf->setSpacing(8);
    kopf->addWidget(textLabel(QStringLiteral("Finanzen"), Schrift::titelGross()));
    m_reiter = new ReiterLeiste(finanzReiterTitel, finanzReiterSchluessel, m_index, [this](int i) { waehle(i); });
    m_reiter->setObjectName(QStringLiteral("finanzen-reiter"));
    kopf->addWidget(m_reiter);
    spalte->addLayout(kopf);
    m_platz = new QVBoxLayout;
    m_platz->setContentsMargins(0, 0, 0, 0);
    spalte->addLayout(m_platz, 1);

    // Each count comes from the value its source hands over; no source is read while it changes.
    beobachte(this, postenListeProvider, [this](const AsyncValue<PostenListe> &wert) {
        // Without a value the slot is left alone, so the last known count stays visible while
        // loading or after an error.
        if (const PostenListe *liste = wert.valueOrNull())
            m_plaketten[0] = finanzPlakette(liste->summen.anzahlUeberfaellig, true);
        zeigePlaketten();
    }, m_container);
    beobachte(this, auszugProvider, [this](const AsyncValue<AuszugZeiger> &wert) {
        const AuszugZeiger *auszug = wert.valueOrNull();
        // Here a missing value or a null pointer clears the badge, because a discarded statement
        // must not leave its old count behind.
        m_plaketten[1] = auszug && *auszug ? finanzPlakette(int((*auszug)->vorschlaege.size()), false) : std::nullopt;
        zeigePlaketten();
    }, m_container);
    beobachte(this, mahnlaufProvider, [this](const AsyncValue<Mahnlauf> &wert) {
        if (const Mahnlauf *lauf = wert.valueOrNull())
            m_plaketten[2] = finanzPlakette(int(lauf->faellige().size()), false);
        zeigePlaketten();
    }, m_container);
    // Comes last because waehle uses both m_reiter and m_platz.
    waehle(0);
}

void FinanzenInhalt::waehle(int index)
{
    m_index = index;
    m_reiter->setzeAktiv(index);
    // On the first call there is no page yet. Later, deleteLater keeps the old page alive until
    // the event loop runs again, so a handler of it that is still running does not lose its
    // object; hide takes it off the screen meanwhile. Choosing the tab already shown rebuilds it
    // too.
    if (m_tab) {
        m_platz->removeWidget(m_tab);
        m_tab->hide();
        m_tab->deleteLater();
    }
    switch (index) {
    case 1:
        m_tab = new finanzen::ZahlungenZuordnen(m_container);
        break;
    case 2:
        m_tab = new finanzen::Mahnungen(m_container);
        break;
    default:
        m_tab = new finanzen::OffenePosten(m_container);
        break;
    }
    // The page is created without a parent; adding it to the layout makes this widget its owner.
    m_platz->addWidget(m_tab);
    m_tab->show();
}

void FinanzenInhalt::zeigePlaketten()
{
    m_reiter->setzePlaketten(m_plaketten);
}

} // namespace quorvel

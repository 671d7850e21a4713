/*
 * Builds a tab bar above a stack of pages and keeps both in step with what the watched providers
 * deliver. The observers store their results in member fields and then call ordne(), which derives
 * the offered tabs, their badges and the visible page from those fields. Clicks, search pre-fills
 * and tab wishes go through waehle(), which records the choice before ordne() decides whether it
 * can be shown. The pages of the extra tabs are created on first display and stay in the stack
 * afterwards.
 */
#include "netz_partner_inhalt.h"

#include "netz_anfragen_inhalt.h"
#include "netz_anfragen_providers.h"
#include "netz_freigaben_inhalt.h"
#include "netz_freigaben_providers.h"
#include "netz_partner_reiter.h"
#include "netz_suche_inhalt.h"
#include "netz_suche_providers.h"

#include "core/providers/beobachten.h"
#include "core/ui/ladekreis.h"
#include "core/ui/reiterleiste.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace quorvel {

namespace {

// Keys and titles belong together by position: ordne() finds a key's index here and takes the
// title at that index. A tab added to angeboten() needs an entry in both lists, as indexOf() would
// give -1 otherwise.
const QStringList netzReiterSchluessel{QStringLiteral("partner"), QStringLiteral("freigaben"), QStringLiteral("suche"),
                             QStringLiteral("anfragen")};
const QStringList netzReiterTitel{QStringLiteral("Partner"), QStringLiteral("Freigaben"), QStringLiteral("Suche"),
                        QStringLiteral("Anfragen")};

} // namespace

NetzPartnerInhalt::NetzPartnerInhalt(QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_container(container)
{
    setObjectName(QStringLiteral("netz-inhalt"));
    auto *spalte = new QVBoxLayout(this);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(0);
    // The index counts the offered tabs, not netzReiterSchluessel: with just "partner" and
    // "anfragen" offered, 1 means "anfragen". The range check drops an index that does not fit the
    // current list.
    m_leiste = new ReiterLeiste({}, {}, -1, [this](int i) {
        const QStringList liste = angeboten();
        if (i >= 0 && i < liste.size())
            waehle(liste.at(i));
    });
    m_leiste->setObjectName(QStringLiteral("netz-reiter"));
    spalte->addWidget(m_leiste);
    m_stapel = new QStackedLayout;
    spalte->addLayout(m_stapel, 1);

    m_laden = new QWidget;
    auto *laden = new QVBoxLayout(m_laden);
    laden->addWidget(new Ladekreis, 0, Qt::AlignCenter);
    m_stapel->addWidget(m_laden);
    m_partner = new NetzPartnerReiter(nullptr, m_container);
    m_stapel->addWidget(m_partner);

    // The widgets above have to exist before the observers, because ordne() uses them without a
    // null check. Without a value the tab is withdrawn and its count returns to 0.
    beobachte(
        this, netzFreigabenProvider(qint64(1)),
        [this](const AsyncValue<std::optional<FreigabenUebersicht>> &wert) {
            m_freigabenDa = wert.hasValue() && wert.value().has_value();
            m_freigabenGesamt = m_freigabenDa ? wert.value()->gesamt : 0;
            ordne();
        },
        m_container);
    beobachte(
        this, netzSucheDaProvider,
        [this](const AsyncValue<bool> &wert) {
            m_sucheDa = wert.hasValue() && wert.value();
            // An error ends the waiting too, so that ordne() goes from the loading page to the
            // partners.
            m_sucheLaedt = !wert.hasValue() && !wert.hasError();
            ordne();
        },
        m_container);
    beobachte(
        this, netzAnfragenProvider,
        [this](const AsyncValue<std::optional<NetzAnfragenStand>> &wert) {
            m_anfragenDa = wert.hasValue() && wert.value().has_value();
            m_offen = m_anfragenDa ? wert.value()->offen : 0;
            ordne();
        },
        m_container);
    beobachte(
        this, netzSucheVorgabeProvider,
        [this](const std::optional<NetzSucheVorgabe> &vorgabe) {
            if (vorgabe)
                waehle(QStringLiteral("suche"));
        },
        m_container);
    beobachte(
        this, netzReiterWunschProvider,
        [this](const std::optional<QString> &wunsch) {
            // The reset below arrives here as an empty wish and must leave the chosen tab alone.
            if (!wunsch)
                return;
            waehle(*wunsch);
            // Set back once this change has reached every listener.
            QMetaObject::invokeMethod(
                this, [this] { m_container.read(netzReiterWunschProvider.notifier()).setze(std::nullopt); },
                Qt::QueuedConnection);
        },
        m_container);
    ordne();
}

QStringList NetzPartnerInhalt::angeboten() const
{
    QStringList liste{QStringLiteral("partner")};
    if (m_freigabenDa)
        liste << QStringLiteral("freigaben");
    if (m_sucheDa)
        liste << QStringLiteral("suche");
    if (m_anfragenDa)
        liste << QStringLiteral("anfragen");
    return liste;
}

void NetzPartnerInhalt::waehle(const QString &reiter)
{
    m_reiter = reiter;
    ordne();
}

void NetzPartnerInhalt::ordne()
{
    const QStringList liste = angeboten();
    if (liste.size() == 1) {
        m_leiste->hide();
        const bool warteAufSuche = m_reiter == u"suche" && m_sucheLaedt;
        m_stapel->setCurrentWidget(warteAufSuche ? m_laden : static_cast<QWidget *>(m_partner));
        return;
    }
    // The fallback leaves m_reiter unchanged. A wish for "suche" shows the partners while only
    // "freigaben" is offered beside them, and the search opens by itself once m_sucheDa turns
    // true.
    const QString gewaehlt = liste.contains(m_reiter) ? m_reiter : QStringLiteral("partner");
    QStringList namen;
    QList<std::optional<Plakette>> plaketten;
    // Each tab adds exactly one badge entry, if need be an empty one, so that names and badges
    // keep the same indices.
    for (const QString &r : liste) {
        namen << netzReiterTitel.at(netzReiterSchluessel.indexOf(r));
        if (r == u"freigaben" && m_freigabenGesamt > 0)
            plaketten << Plakette{.text = QString::number(m_freigabenGesamt)};
        else if (r == u"anfragen" && m_offen > 0)
            plaketten << Plakette{.achtung = true, .text = QString::number(m_offen)};
        else
            plaketten << std::nullopt;
    }
    m_leiste->setze(namen, liste, int(liste.indexOf(gewaehlt)), plaketten);
    m_leiste->show();
    m_stapel->setCurrentWidget(inhaltFuer(gewaehlt));
}

QWidget *NetzPartnerInhalt::inhaltFuer(const QString &reiter)
{
    // Points at the member field, so the page created below is kept there and the next call
    // returns the same one.
    QWidget **platz = nullptr;
    if (reiter == u"freigaben")
        platz = &m_freigaben;
    else if (reiter == u"suche")
        platz = &m_suche;
    else if (reiter == u"anfragen")
        platz = &m_anfragen;
    else
        return m_partner;
    if (!*platz) {
        if (reiter == u"freigaben")
            *platz = new NetzFreigabenInhalt(nullptr, m_container);
        else if (reiter == u"suche")
            *platz = new NetzSucheInhalt(nullptr, m_container);
        else
            *platz = new NetzAnfragenInhalt(nullptr, m_container);
        m_stapel->addWidget(*platz);
    }
    return *platz;
}

} // namespace quorvel

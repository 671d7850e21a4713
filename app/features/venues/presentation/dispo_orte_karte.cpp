/*
 * Draws a project's card "Orte im Dispoblatt" and keeps it hidden while there is nothing to show.
 * The constructor builds an empty body and watches whether the server knows "venues.view"; only
 * then does it also watch the project's venues. Both watchers update m_stand and call zeige, which
 * fills the body from that record and decides whether the card is visible. The free functions
 * above the class code each build one box or row for it.
 */
#include "dispo_orte_karte.h"

#include "venue_marke.h"
#include "venue_providers.h"

#include "core/format.h"
#include "core/providers/beobachten.h"
#include "core/ui/farben.h"
#include "core/ui/karte.h"
#include "core/ui/kasten.h"
#include "core/ui/kinder.h"
#include "core/ui/marke.h"
#include "core/ui/schrift.h"
#include "core/ui/thema.h"
#include "features/auth/presentation/auth_providers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel::venues {

namespace {

constexpr int zeitSpalte = 110;
constexpr qreal hauptortSchrift = 14.5;
constexpr qreal ortSchrift = 13.5;
constexpr qreal zeilenSchrift = 13;

TextStil grau()
{
    return {thema::schrift(zeilenSchrift), QColor::fromRgba(farbe::textSekundaer)};
}

QLabel *fett(const QString &text, qreal px)
{
    return textLabel(text, {thema::schrift(px, 600), QColor::fromRgba(farbe::text)});
}

// One place of the dispatch sheet; the main place tinted like an ok badge.
QWidget *ortKasten(const ProjektVenue &pv)
{
    auto *inhalt = new QWidget;
    auto *spalte = new QVBoxLayout(inhalt);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->setSpacing(3);
    // This layout has no parent until it is added to the column below; its widgets then become
    // children of inhalt.
    auto *kopf = new QHBoxLayout;
    kopf->setSpacing(8);
    kopf->addWidget(fett(pv.kopie.name, pv.hauptort ? hauptortSchrift : ortSchrift));
    if (pv.hauptort)
        kopf->addWidget(new VenueMarke(QStringLiteral("Hauptort")));
    // The stretch takes the spare width, so the name and its badge stay together on the left.
    kopf->addStretch(1);
    spalte->addLayout(kopf);
    const QString anschrift = pv.kopie.anschriftMitLand();
    // Missing details get no label at all; an empty one would still cost a line and its spacing.
    if (!anschrift.isEmpty())
        spalte->addWidget(absatz(anschrift, grau()));
    if (!pv.kopie.phone.isEmpty())
        spalte->addWidget(absatz(pv.kopie.phone, grau()));
    if (!pv.kopie.accessInfo.isEmpty())
        spalte->addWidget(absatz(QStringLiteral("Zufahrt: ") + pv.kopie.accessInfo, grau()));
    const MarkenFarben ok = markenFarben(MarkenArt::ok);
    auto *kasten = new Kasten({.kind = inhalt,
                               .grund = pv.hauptort ? ok.hintergrund : farbe::flaeche,
                               .rand = pv.hauptort ? ok.rand : farbe::rand,
                               .innen = {12, 10, 12, 10}});
    // The id makes the name distinct for each place: id 7 gives "dispo-ort-7".
    kasten->setObjectName(QStringLiteral("dispo-ort-%1").arg(pv.id));
    return kasten;
}

// Builds a row of three columns: time, entry, place. The time has a fixed width so that the rows
// line up, and the other two share the rest with equal stretch.
QWidget *eintragZeile(const VenueEintrag &e, const ProjektVenuen &stand)
{
    auto *zeile = new QWidget;
    // The type is part of the name so that entries of different types with the same id stay apart.
    zeile->setObjectName(QStringLiteral("dispo-eintrag-%1-%2").arg(e.typ).arg(e.id));
    auto *l = new QHBoxLayout(zeile);
    l->setContentsMargins(0, 6, 0, 6);
    l->setSpacing(12);
    auto *zeit = textLabel(format::zeitraum(e.von, e.bis), grau());
    zeit->setFixedWidth(zeitSpalte);
    l->addWidget(zeit, 0, Qt::AlignTop);
    const bool meilenstein = e.typ == u"meilenstein";
    l->addWidget(absatz(e.name + (meilenstein ? QStringLiteral(" (Meilenstein)") : QString()), Schrift::text()), 1,
                 Qt::AlignTop);
    auto *ort = new QVBoxLayout;
    ort->setSpacing(1);
    // When the record has no connection for the entry's venue, the row still appears with its time
    // and name, and the place column stays empty.
    if (const std::optional<ProjektVenue> pv = stand.verbindung(e.venueId)) {
        ort->addWidget(fett(pv->kopie.name, zeilenSchrift));
        const QString anschrift = pv->kopie.anschrift();
        if (!anschrift.isEmpty())
            ort->addWidget(absatz(anschrift, grau()));
    }
    l->addLayout(ort, 1);
    return zeile;
}

} // namespace

DispoOrteKarte::DispoOrteKarte(qint64 projektId, QWidget *parent, ProviderContainer &container)
    : QWidget(parent), m_projektId(projektId)
{
    setObjectName(QStringLiteral("DispoOrteKarte"));
    // With Maximum the card can shrink but does not grow beyond its preferred height, so spare
    // room in the page does not stretch it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto *koerper = new QWidget;
    koerper->setObjectName(QStringLiteral("dispo-orte"));
    m_koerper = new QVBoxLayout(koerper);
    m_koerper->setContentsMargins(0, 0, 0, 0);
    m_koerper->setSpacing(8);
    auto *karte = new Karte({.titel = QStringLiteral("Orte im Dispoblatt"), .kind = koerper});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(karte);
    // Stands before the watchers: if one reported at once, a later hide would undo what zeige had
    // shown.
    hide();

    // The callback keeps the container by reference for the inner watch, so the container must
    // outlive this card's watching.
    beobachte(this, serverKenntProvider(QStringLiteral("venues.view")), [this, &container](bool kennt) {
        // m_abo is the context object of the inner watch and is replaced on each report, so at
        // most one exists. It must be set to nullptr, because with kennt false no new one follows
        // and the next report deletes again.
        delete m_abo;
        m_abo = nullptr;
        // Drops the old record, so that zeige hides the card when the server no longer knows
        // "venues.view".
        m_stand.reset();
        if (kennt) {
            // As a child of the card, the object also goes when the card is destroyed.
            m_abo = new QObject(this);
            beobachte(m_abo, projektVenuenProvider(m_projektId), [this](const AsyncValue<ProjektVenuen> &wert) {
                // While the record loads again, or a reload failed, the last one stays.
                if (wert.hasValue())
                    m_stand = wert.value();
                zeige();
            }, container);
        }
        // Needed in both cases: it hides the card when kennt is false, and also while no record
        // has arrived yet.
        zeige();
    }, container);
}

void DispoOrteKarte::zeige()
{
    // The empty optional is tested first, as reading through it would be undefined. Rows already
    // drawn stay in the hidden body until the next filling clears them.
    if (!m_stand || m_stand->venues.isEmpty()) {
        hide();
        return;
    }
    // The card has no controls: it is drawn anew from the record.
    leereLayout(m_koerper);
    const ProjektVenuen &stand = *m_stand;
    for (const ProjektVenue &pv : stand.inDerDispo())
        m_koerper->addWidget(ortKasten(pv));
    // If every venue is left out of the sheet, the card still appears with just this note, since
    // only a project without venues hides it.
    const qsizetype weitere = stand.ausgeblendet().size();
    if (weitere > 0) {
        // Two full sentences, because the German verb changes with the number: "steht" for 1,
        // "stehen" from 2 on.
        const QString text = weitere == 1
                                 ? QStringLiteral("1 weitere Venue des Projekts steht nicht im Dispoblatt (Haken «In Dispo "
                                                  "anzeigen» im Reiter «Venues»).")
                                 : QString::number(weitere)
                                       + QStringLiteral(" weitere Venues des Projekts stehen nicht im Dispoblatt (Haken «In "
                                                        "Dispo anzeigen» im Reiter «Venues»).");
        m_koerper->addWidget(absatz(text, Schrift::klein(), QStringLiteral("dispo-orte-ausgeblendet")));
    }
    const QList<VenueEintrag> eintraege = stand.orteImZeitplan();
    // The heading and its explanation appear only together with at least one row.
    if (!eintraege.isEmpty()) {
        auto *titel = textLabel(QStringLiteral("Orte im Zeitplan"), Schrift::titel());
        titel->setContentsMargins(0, 8, 0, 0);
        m_koerper->addWidget(titel);
        m_koerper->addWidget(absatz(QStringLiteral("Einträge an einem anderen Ort als dem Hauptort (alle übrigen folgen dem "
                                                   "Hauptort)."),
                                    Schrift::klein()));
        for (const VenueEintrag &e : eintraege)
            m_koerper->addWidget(eintragZeile(e, stand));
    }
    // Shown after it is filled, so that its content shows with it.
    show();
}

} // namespace quorvel::venues
